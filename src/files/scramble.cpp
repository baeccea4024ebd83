/*
 * Makes a scrambled copy of a file from a dialog's source, destination and password. While the
 * dialog is open, its event handler turns away passwords it cannot turn into bytes and fills in a
 * browsed source name. Once it closes with button 1, the typed names are made absolute and
 * checked, the password is summed into a key, and the source is read, XORed in memory and written
 * to the destination. Both ways out of the dialog wipe the password held in its returned values.
 */
#include "files/scramble.h"

#include <QLineEdit>

#include <algorithm>

#include "files/context.h"
#include "files/file_dialogs.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "formats/codec.h"
#include "platform/dialogs.h"
#include "formats/facts.h"
#include "platform/message_box.h"
#include "formats/whole_file.h"
#include "util/errors.h"

namespace vp {

namespace {

// The texts with %s are formats that dlgs_error_utf8 fills with a file name; the others go to
// msgbox_error as they stand.
constexpr std::string_view no_source = "No Source File";
constexpr std::string_view missing_source_format = "Soucre file %s not exists";
constexpr std::string_view no_dest = "No Destination File";
constexpr std::string_view same_file = "Source and Dest must be different";
constexpr std::string_view bak_is_source = "Source and Dest.BAK must be different";
constexpr std::string_view short_password = "Password < 7 chars";
constexpr std::string_view failed_format = "Cannot Encrypt/Decrypt %s";
constexpr std::string_view foreign_password =
    "The password may hold only characters of the Western European character set (Windows-1252)";

// Whether every character of the typed password has its one byte: a
// character the code page lacks would become "?", so that different
// passwords would scramble alike.
bool password_has_bytes(const Dialog& d) {
    // A missing control, or one that is no line edit, passes: there is no typed text to judge.
    const auto* edit = qobject_cast<const QLineEdit*>(d.control(encrypt_password));
    if (!edit) return true;
    // UCS-4 gives one code per character, so one outside the basic plane is tested whole and not
    // as two surrogate halves. An empty password passes here; its length is left to
    // file_encrypt_check.
    const QList<uint> codes = edit->text().toUcs4();
    return std::all_of(codes.begin(), codes.end(), [](uint c) { return cp1252_byte(char32_t(c)) >= 0; });
}

bool dlg_encrypt_eh(FilesContext& p, Dialog& d, const Event& e) {
    if (e.is_clicked(1) && !password_has_bytes(d)) {
        // Refused before the dialog closes, so that the password can be
        // typed again.
        msgbox_error(foreign_password);
        d.control(encrypt_password)->setFocus();
        return true;
    }
    if (e.is_clicked(encrypt_browse)) {
        FileChoice choice;
        choice.kind = FileChoice::Kind::open;
        choice.title = "Select:";
        choice.initial_name = "*.vrn";
        choice.filters = {{"Vorn Files", "*.vrn"}, {"Other Files", "*.*"}};
        choice.directory = file_directory_of(p, to_utf8(d.unicode_text(encrypt_source))).value_or(std::string());
        std::optional<std::string> chosen = file_choosers(p).choose_file(choice);
        // A cancelled choice leaves the source field as it was.
        if (!chosen) return false;
        d.set_unicode_text(encrypt_source, path_to_qstring(*chosen));
        return true;
    }
    if (e.kind == e_destroy) {
        // The values have been read: the password leaves the dialog.
        d.set_text(encrypt_password, "");
        return true;
    }
    return false;
}

// Points into values itself, so that a wipe through it reaches the stored text and not a copy.
// Null when no field has the id.
std::string* field_text(DialogValues& values, int id) {
    for (DialogField& f : values.fields)
        if (f.id == id) return &f.text;
    return nullptr;
}

}  // namespace

void file_wipe(std::string& text) {
    // Writes through volatile may not be optimised away, as plain writes just before clear() could
    // be.
    volatile char* c = text.data();
    for (size_t i = 0; i < text.size(); ++i) c[i] = 0;
    text.clear();
}

int32_t file_encrypt_key(std::string_view password, int32_t start) {
    int32_t key = start;
    // Without the cast, a byte such as 0xE9 would add -23 instead of 233 where char is signed.
    // From 86, "abcdefg" adds 700 and gives 786 (0x312).
    for (char c : password) key += static_cast<unsigned char>(c);
    return key;
}

void file_scramble_bytes(std::string& bytes, int32_t key) {
    // Key 0x312 gives low 0x12 for even offsets and high 0x03 for odd ones: bytes 41 42 43 become
    // 53 41 43, the last having no partner.
    const char low = char(key & 0xff);
    const char high = char((key >> 8) & 0xff);
    const size_t words = bytes.size() / 2;
    for (size_t i = 0; i < words; ++i) {
        bytes[2 * i] = char(bytes[2 * i] ^ low);
        bytes[2 * i + 1] = char(bytes[2 * i + 1] ^ high);
    }
}

bool file_encrypt_check(const std::string& source, const std::string& dest, std::string_view password) {
    if (source.empty()) {
        msgbox_error(no_source);
        return false;
    }
    if (!file_exists(source)) {
        dlgs_error_utf8(missing_source_format, source, 0);
        return false;
    }
    if (dest.empty()) {
        msgbox_error(no_dest);
        return false;
    }
    // One file under two spellings (a link, "dir/../a.vrn") is one file.
    if (file_same_file(source, dest)) {
        msgbox_error(same_file);
        return false;
    }
    // Replacing dest moves it to its .BAK copy first, which must not be the
    // source the copy is made from.
    if (file_exists(dest) && file_same_file(file_bak_name(dest), source)) {
        msgbox_error(bak_is_source);
        return false;
    }
    // Exactly seven bytes are enough.
    if (password.size() < scramble_min_password) {
        msgbox_error(short_password);
        return false;
    }
    return true;
}

bool file_scramble(const std::string& source, const std::string& dest, int32_t key) {
    std::string bytes;
    try {
        bytes = read_whole_file(file_normalize_name(source));
    } catch (const FactError&) {
        // An unreadable source is left empty, so that it shares the report for a source too short
        // to hold one word.
        bytes.clear();
    }
    if (bytes.size() < 2) {
        dlgs_error_utf8(failed_format, source, 0);
        return false;
    }
    file_scramble_bytes(bytes, key);
    try {
        file_write_whole_bytes(dest, bytes);
    } catch (const FactError& e) {
        // The report names the file that was not written, and why.
        dlgs_file_error("Saving %s", dest, e);
        return false;
    }
    return true;
}

bool file_encrypt_apply(FilesContext& p, DialogValues& values) {
    std::string* password = field_text(values, encrypt_password);
    std::string none;
    // Without a password field the empty text fails the length check, so nothing is scrambled.
    if (!password) password = &none;
    // A name typed without a folder lies beside the source, or beside the
    // current document.
    const std::string typed_source = values.text(encrypt_source);
    const std::string typed_dest = values.text(encrypt_dest);
    const std::string dir = file_directory_of(p, typed_source).value_or(std::string());
    // Empty names stay empty, so that file_encrypt_check can report them as not given.
    const std::string source = typed_source.empty() ? typed_source : file_make_absolute(dir, typed_source);
    const std::string dest = typed_dest.empty() ? typed_dest : file_make_absolute(dir, typed_dest);
    bool ok = file_encrypt_check(source, dest, *password);
    if (ok) {
        ok = file_scramble(source, dest, file_encrypt_key(*password, scramble_key_start));
    }
    // Reached after success, a refused check and a failed write alike.
    file_wipe(*password);
    return ok;
}

bool file_encrypt_dialog(FilesContext& p, QWidget* parent) {
    std::optional<CurrentDocument> cur = file_current_document(p);
    if (!cur) return false;
    // The two names are the system's: the fields take every character.
    std::vector<DialogField> fields = {
        field::editstr_unicode(encrypt_source, cur->name),
        field::editstr_unicode(encrypt_dest, ""),
        field::editstr(encrypt_password, ""),
    };
    ModalResult r = dialog_run_modal(parent, dlg_encrypt, std::move(fields),
                                     [&p](Dialog& d, const Event& e) { return dlg_encrypt_eh(p, d, e); });
    // Any other ending never reaches file_encrypt_apply, so the password is wiped here.
    if (r.button != 1) {
        if (std::string* password = field_text(r.values, encrypt_password)) file_wipe(*password);
        return false;
    }
    return file_encrypt_apply(p, r.values);
}

}  // namespace vp
