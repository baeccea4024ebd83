// File scrambling (Tools > Encrypt/Decrypt): a scrambled copy of a file,
// made with a key drawn from a password; the same operation with the same
// password gives back the bytes that were scrambled.
//
// The scrambled file is a format of its own: every complete 16-bit
// little-endian word of the file is XORed with the low 16 bits of the key,
// and an odd last byte is copied unchanged. The key is
// scramble_key_start plus the codes (0..255) of the password's characters.
// Nothing marks a scrambled file, and a wrong password is not detected.
// This keeps casual readers out; it is no encryption.
//
// The password and the key are kept nowhere: the dialog's copy is wiped
// when it closes and the program's own copies once the file is written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/command_ids.h"

class QWidget;

namespace vp {

struct FilesContext;
class DialogValues;

inline constexpr int32_t encrypt_browse = 10140;
inline constexpr int32_t encrypt_source = 10142;
inline constexpr int32_t encrypt_dest = 10144;
inline constexpr int32_t encrypt_password = 10146;

// The value the key starts from; every build uses this one, so that each
// restores the files any other scrambled.
inline constexpr int32_t scramble_key_start = 0x56;
inline constexpr size_t scramble_min_password = 7;

// Runs the Encrypt/Decrypt dialog over parent with the current document's
// name as the source; its button writes the scrambled copy. False when no
// document is current (nothing is shown), when the dialog was cancelled and
// when the copy was refused or could not be written.
bool file_encrypt_dialog(FilesContext& p, QWidget* parent);
// The button's work on the dialog's values; the password among them is
// wiped afterwards.
bool file_encrypt_apply(FilesContext& p, DialogValues& values);
// The checks before anything is read, in this order: a source is named and
// exists, a destination is named, it is not the source (nor would its .BAK
// copy be), and the password has at least seven characters. Shows the first
// refusal and answers false. The names are full names.
bool file_encrypt_check(const std::string& source, const std::string& dest, std::string_view password);
// start plus the codes of the password's characters.
int32_t file_encrypt_key(std::string_view password, int32_t start);
// Scrambles the bytes in place with the key.
void file_scramble_bytes(std::string& bytes, int32_t key);
// Writes the scrambled copy of source to dest; an existing dest is kept as
// its ".BAK" copy and replaced whole. A source of fewer than two bytes and
// a source that cannot be read are reported ("Cannot Encrypt/Decrypt %s"), a
// dest that cannot be written as a failed save of dest, with its cause; each
// answers false, nothing written.
bool file_scramble(const std::string& source, const std::string& dest, int32_t key);

// Overwrites the text's characters before emptying it.
void file_wipe(std::string& text);

}  // namespace vp
