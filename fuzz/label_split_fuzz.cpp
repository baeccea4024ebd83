// Fuzz target: any text pasted into the label box of a new object in the
// running program, each input on a new document. The text splits at the ID
// separator into the object's ID text and its children, which are made,
// linked from it and laid out; the pieces put together again give the
// text, and the document that results writes and reads back to the same
// text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "furniture/label_box.h"
#include "furniture/label_box_rules.h"
#include "interaction/mark_operations.h"
#include "platform/clipboard.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "running_program.h"
#include "store/document.h"
#include "store/object_defaults.h"
#include "view/window_readers.h"

namespace {

// The pieces joined again: the ID text first, then the children in reading
// order (they come last piece first).
std::string joined(const vp::TextboxPieces& pieces, char separator) {
    std::string out = pieces.id_text;
    for (auto it = pieces.children.rbegin(); it != pieces.children.rend(); ++it) out += separator + *it;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every input starts on a new document of the one running program.
    vp::fuzz::RunningProgram& r = vp::fuzz::running();
    r.new_document();
    const vp::fuzz::InputScope input_scope("label_split_fuzz", [&r] { return r.lasting(); });
    if (size == 0) return 0;
    // The first byte chooses the separator (indexes beyond the six give the
    // semicolon); at most 64 pieces, so that one input stays quick.
    const char separator = vp::textbox_separator(int32_t(data[0] % 8) - 1);
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (std::count(text.begin(), text.end(), separator) > 63) return 0;
    const vp::TextboxPieces pieces = vp::textbox_split(text, separator);
    // Carriage returns at a piece's end are dropped; everything else stays.
    const std::string rebuilt = joined(pieces, separator);
    auto strip = [separator](std::string s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\r') {
                size_t j = i;
                while (j < s.size() && s[j] == '\r') ++j;
                if (j == s.size() || s[j] == separator) {
                    i = j - 1;
                    continue;
                }
            }
            out += s[i];
        }
        return out;
    };
    if (strip(text) != rebuilt) std::abort();

    // The box of a new object, made as a click of the object tool makes it,
    // takes the text from the clipboard as Paste takes it, and keeps it as
    // Enter does, split at the program's own separator.
    vp::Program& p = r.program();
    r.paint();
    vp::mark_create_object_at(p, vp::obj_get_defaults(p).label, 0, 0, "", 1);
    const vp::LabelBoxWindow* box = vp::textbox_window(p);
    if (!box || !vp::clip_set_text(text)) std::abort();
    vp::app_send_menu_command(p, vp::mid_paste);
    if (box->text() != text) std::abort();
    r.paint();
    vp::app_send_menu_command(p, vp::mid_centralize);
    if (vp::textbox_window(p)) std::abort();
    const std::string once = p.doc.to_text();
    vp::Document back;
    back.read_text(once);
    if (back.to_text() != once) std::abort();
    return 0;
}
