// The one conversion between the program's 8-bit strings (Windows-1252
// bytes, as documents store them) and Qt's Unicode strings, and between the
// names of files as the program holds them, as the operating system takes
// them and as documents and the settings file store them. Every string that
// crosses into Qt, or into the operating system as a file name, goes through
// here.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace vp {

// Windows-1252 bytes to Unicode. Every byte has a character: the five bytes
// the code page leaves unassigned map to the control characters of the same
// number, as the platform's converter does.
QString to_qstring(std::string_view bytes);

// Unicode to Windows-1252 bytes. A character the code page lacks becomes '?'
// (one byte per character, so positions and lengths stay meaningful).
std::string from_qstring(const QString& text);

// Whether the bytes of a text file are UTF-8: they begin with the UTF-8 byte
// order mark, or they are valid UTF-8 and hold a byte above 127 (plain
// ASCII is read as Windows-1252, which it equally is).
bool text_is_utf8(std::string_view bytes);
inline constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

// One Unicode character to its Windows-1252 byte, or -1 when it has none.
int cp1252_byte(char32_t ch);

// The first character of text that Windows-1252 lacks, as "U+XXXX" (line
// and paragraph separators count as the line feeds they stand for); empty
// when the code page holds every character. Where the program keeps text as
// Windows-1252, such a character is refused where it enters, with a note
// naming it, never replaced.
std::string cp1252_missing_char(const QString& text);
// Whether every character of text has its Windows-1252 byte.
inline bool cp1252_holds(const QString& text) { return cp1252_missing_char(text).empty(); }

// One character of UTF-8 bytes: its code point and its length in bytes. A
// byte that begins no valid character (overlong forms, surrogates and
// values beyond Unicode included) stands alone for U+FFFD.
struct Utf8Char {
    char32_t ch = 0;
    size_t size = 1;
};
// The character that begins at byte i (i < bytes.size()).
Utf8Char utf8_char_at(std::string_view bytes, size_t i);

// Text of Qt as UTF-8 bytes, and back.
std::string to_utf8(const QString& text);
QString from_utf8(std::string_view bytes);
// The program's 8-bit text (Windows-1252) as UTF-8.
std::string cp1252_to_utf8(std::string_view bytes);
// The bytes of a plain text file the program writes from UTF-8 text (an
// export): Windows-1252, as ever, when that code page holds every
// character, else the UTF-8 itself, which the text windows open as UTF-8.
std::string text_file_bytes(const std::string& utf8);
// The length of text_file_bytes(utf8), without making them.
size_t text_file_size(std::string_view utf8);
// Whether every byte is ASCII (below 128): the same text in Windows-1252
// and in UTF-8.
bool text_is_ascii(std::string_view bytes);
// The Windows-1252 bytes of a UTF-8 text (its letters composed first, so
// that a letter written with a combining accent is the code page's
// letter), or nothing when the code page lacks one of its characters.
std::optional<std::string> cp1252_of_utf8(std::string_view utf8);

// A copy of S with the ASCII letters A-Z in lower case; every other byte
// stays. Only for comparing names and words without regard to case: a file
// name keeps its own case wherever it is used on the disk.
std::string ascii_lower(std::string_view s);

// ---- file and folder names
// A file or folder name is the operating system's name: the program holds it
// in Unicode, as UTF-8 bytes in a std::string (not as the document's 8-bit
// text), and gives it to the system as Qt does. Only where a document or the
// settings file stores a name is it Windows-1252, where that code page holds
// it (path_to_stored).
QString path_to_qstring(std::string_view path);
std::string path_from_qstring(const QString& path);
// A file name of the program as the operating system expects it.
QByteArray to_native_path(std::string_view path);
// A file name from the operating system as the program holds it.
std::string from_native_path(const QByteArray& native);
// A name as a document or the settings file stores it, as the program holds
// it: bytes that are valid UTF-8 are read as UTF-8 (plain ASCII is the same
// either way), any others as Windows-1252.
std::string path_from_stored(std::string_view stored);
// The name as a document or the settings file stores it: in Windows-1252
// where that code page holds it and its bytes read back as the name, else in
// UTF-8 (which path_from_stored reads as UTF-8), never with "?" in place of
// its characters. Nothing only for a name that reads back as another either
// way (one beginning with a byte-order mark): its caller says that it cannot
// be kept.
std::optional<std::string> path_to_stored(std::string_view path);
// The note for a name that path_to_stored refuses, stored nowhere: what
// could not be stored where ("the settings file"). UTF-8, as the name.
std::string path_not_stored_note(std::string_view path, std::string_view where);

// ---- names on the disk that are not UTF-8
// Qt gives the system every name in UTF-8 and reads every name the system
// gives as UTF-8, whatever the locale: a file whose name on the disk is
// other bytes (Windows-1252 from another system, say) is left out of
// Qt's folder listings and cannot be opened. Whether the bytes of a name
// as the system gives it (the command line, another program, a folder's
// listing) are valid UTF-8, ASCII included.
bool native_name_is_utf8(std::string_view bytes);
// Such a name as the user is shown it: valid UTF-8 as it is, every other
// byte as \xNN.
std::string native_name_shown(std::string_view bytes);
// The note that the file named native (bytes) cannot be opened since its
// name is not valid UTF-8, naming it as native_name_shown does. UTF-8.
std::string path_not_utf8_note(std::string_view native);

}  // namespace vp
