/*
 * Works out the new text field of an object whose action or text is being changed, carrying the
 * old text over into its new form where the action calls for it. obj_convert_text decides; it
 * changes no object itself and hands back either the field to store or nothing, which means the
 * change is to be dropped. The move into a text file writes to disk before the result is returned,
 * so the caller gets the file name only once the text has been written.
 */
#include "properties/object_text.h"

#include "files/file_io.h"
#include "objects/object_tables.h"
#include "formats/codec.h"
#include "formats/facts.h"
#include "platform/message_box.h"
#include "platform/rtf.h"
#include "properties/context.h"
#include "store/current_document.h"
#include "util/errors.h"
#include "util/paths.h"
#include "util/strings.h"

namespace vp {
namespace {

constexpr size_t question_length = 20;

std::string replace_all(const std::string& s, char c, std::string_view with) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        if (ch == c) out += with;
        else out.push_back(ch);
    }
    return out;
}

// Appends the old text to the text file (creating it when missing); false
// after a reported failure.
bool move_text_to_file(PropertiesContext& p, const std::string& name, const std::string& text) {
    const std::string path = obj_text_file_path(p, name);
    std::string contents;
    if (file_exists(path)) {
        std::optional<std::string> read = file_read_text_file(path);
        // Stopping here keeps a file that exists but cannot be read from being overwritten with
        // the old text alone.
        if (!read) return false;
        contents = std::move(*read);
    }
    contents += text;
    try {
        file_write_whole_text(path, contents);
    } catch (const FactError& e) {
        dlgs_file_error("Saving %s", path, e);
        return false;
    }
    return true;
}

}  // namespace

std::string obj_hypertext_as_rich(const std::string& text) {
    const std::string body = replace_all(replace_all(text, '\n', "\\par "), '\t', "\\tab ");
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil MS Sans Serif;}}\r\n\\pard\\plain\\f0 " + body +
           "\r\n\\par }\r\n";
}

std::string obj_contents_changed_question(const std::string& old_text) {
    // substr accepts a text shorter than 20 characters, so the dots follow short texts too. "Call
    // Bob", a line feed and "about the budget" give "Call Bob about the b... to be changed?".
    return replace_all(old_text.substr(0, question_length), '\n', " ") + "... to be changed?";
}

std::string obj_rich_plain_text(const std::string& rich) { return rtf_plain_text(rich); }

std::string obj_text_file_path(PropertiesContext& p, const std::string& name) {
    const std::string n = file_normalize_name(name);
    if (file_is_absolute(n)) return n;
    // The two parts are joined as they are, so dir has to end with a separator.
    if (const std::optional<CurrentDocument> doc = file_current_document(p)) return doc->dir + n;
    return file_program_dir_path(p, n);
}

std::optional<std::string> obj_convert_text(PropertiesContext& p, int32_t old_action, int32_t new_action,
                                            const std::string& old_text, const std::string& ext) {
    if (old_action == action_open_hypertext && new_action == action_open_textfile) {
        // Ext is the document's text: the name in it is taken in as the
        // program holds names.
        if (!move_text_to_file(p, path_from_stored(ext), old_text)) return std::nullopt;
        return ext;
    }
    if (old_action == action_open_hypertext && new_action == action_open_richtext)
        return obj_hypertext_as_rich(old_text);
    if (old_action == action_open_richtext && new_action == action_open_hypertext)
        return obj_rich_plain_text(old_text);
    if (ext.empty()) return old_text;
    if (old_text.empty() || old_text == "\n" || old_text == "\n\n") return ext;
    if (ext == old_text) return old_text;
    const int answer = msgbox_ask(obj_contents_changed_title, obj_contents_changed_question(old_text),
                                  MsgIcon::question, MsgButtons::yes_no_cancel);
    // No and Cancel end alike: both return nothing, and the caller cannot tell them apart.
    if (answer != msg_answer_yes) return std::nullopt;
    return ext;
}

}  // namespace vp
