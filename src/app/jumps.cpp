/*
 * Turns the text of a jump target into a file name, a level and an ID, and moves the view there,
 * in the current document or after opening another file. The jumps share one parser and one search
 * through the document's object texts; a target without a file part gets a placeholder one in
 * front. The gosub variants first put a record of the place being left on the stack in
 * p.registry.gosub, so that step must come before any move or open. A target that cannot be
 * parsed, found or opened counts as handled and gives true, while a level or ID that cannot be
 * reached gives false.
 */
#include "app/jumps.h"

#include "app/program.h"
#include "files/file_names.h"
#include "files/history.h"
#include "files/open.h"
#include "formats/codec.h"
#include "store/access.h"
#include "store/current_document.h"
#include "store/params.h"
#include "store/shell_service.h"
#include "store/view_requests.h"
#include "util/strings.h"
#include "view/view_position.h"

namespace vp {

namespace {

// The prefix that makes a target of level and ID alone read as one with a
// file part.
constexpr std::string_view level_only_prefix = "dummy.vrn ";
constexpr int32_t action_open_vornfile_code = 6;

// A decimal integer, optionally signed; blanks after the digits allowed.
std::optional<int32_t> whole_integer(std::string_view s) {
    size_t end = s.find_last_not_of(' ');
    if (end == std::string_view::npos) return std::nullopt;
    s = s.substr(0, end + 1);
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return std::nullopt;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + (s[i] - '0');
        // Checked after each digit, so a long run of digits cannot overflow the 64-bit sum. The
        // limit applies before the sign, which makes -2147483648 no integer here.
        if (v > 2147483647) return std::nullopt;
    }
    return int32_t(s[0] == '-' ? -v : v);
}

// Reads what follows the file name: "3" sets only the level, "3 abc" gives level 3 and ID "abc",
// "abc 3" gives level 1 and the whole text as ID. An empty remainder gives level 1 and an empty
// ID.
void split_remainder(std::string_view r, JumpTarget& t) {
    if (const std::optional<int32_t> level = whole_integer(r)) {
        t.level = *level;
        return;
    }
    const size_t blank = r.find(' ');
    if (blank != std::string_view::npos) {
        if (const std::optional<int32_t> level = whole_integer(r.substr(0, blank)); level && blank > 0) {
            t.level = *level;
            t.id = std::string(r.substr(blank + 1));
            return;
        }
    }
    t.level = 1;
    t.id = std::string(r);
}

// Puts a Gosub record for obj_id in front of the stack and shows the
// "Subwindow of:" caption. False when the object or the current document
// is missing (nothing pushed); ended is set when the action just ends.
bool push_gosub(Program& p, uint16_t obj_id, bool& ended) {
    ended = false;
    const std::optional<std::string> label = doc_get_object_text(p.doc, obj_id);
    if (!label) {
        ended = true;
        return false;
    }
    const std::optional<CurrentDocument> cur = file_current_document(p);
    if (!cur) return false;
    // Taken while the view still stands at the place being left; the callers move it only
    // afterwards. The depth is likewise read before the new record becomes the first one.
    const ViewPosition pos = view_get_position(p);
    p.registry.gosub.prepend(GosubRec{obj_id, *label, act_gosub_depth(p), cur->name, pos.x, pos.y});
    file_set_window_title(p, "");
    return true;
}

}  // namespace

std::optional<JumpTarget> act_parse_target(std::string_view text) {
    JumpTarget t;
    if (!text.empty() && text[0] == '"') {
        const std::string_view rest = text.substr(1);
        // A closing quote at the very end means there is no remainder, so level and ID keep their
        // defaults. A lone quote has an empty rest and fails below.
        if (!rest.empty() && rest.back() == '"') {
            t.file = std::string(rest.substr(0, rest.size() - 1));
            return t;
        }
        const size_t close = rest.find('"');
        if (close == std::string_view::npos) return std::nullopt;
        t.file = std::string(rest.substr(0, close));
        const size_t after = close + 2;  // the closing quote and the character after it
        split_remainder(after < rest.size() ? rest.substr(after) : std::string_view(), t);
        return t;
    }
    const size_t dot = text.find('.');
    // The blank is searched from the first dot on, so a name may hold blanks before it: "my
    // file.vrn 2 A" gives "my file.vrn", level 2 and ID "A". Without a dot the whole text is the
    // file name.
    const size_t blank = dot == std::string_view::npos ? dot : text.find(' ', dot);
    if (blank != std::string_view::npos) {
        t.file = std::string(text.substr(0, blank));
        split_remainder(text.substr(blank + 1), t);
        return t;
    }
    t.file = std::string(text);
    return t;
}

bool act_goto_target(Program& p, std::string_view id_part, int32_t level) {
    if (level < level_lowest || level > level_highest) return false;
    if (id_part.empty() || id_part == " ") {
        view_goto_point(p, 0, 0, level);
        return true;
    }
    // The first character of id_part is a separator and is dropped unseen, which is why callers
    // put a blank before the ID. The comparison is exact, and the first object with this ID on
    // this level wins.
    const std::string_view id = id_part.substr(1);
    for (const JRec& o : doc_each_object_text(p.doc)) {
        if (o.id_text != id || o.level != level) continue;
        view_goto_point(p, o.x, o.y, level);
        return true;
    }
    return false;
}

// The newest record is at the front, so its depth plus one is the next depth; an empty stack
// starts at 1.
int32_t act_gosub_depth(const Program& p) {
    const GosubRec* newest = p.registry.gosub.first();
    return newest ? newest->depth + 1 : 1;
}

std::string act_vrn_file_name(std::string_view name) {
    if (file_has_ending(name, ".vrn")) return std::string(name);
    return file_ensure_vrn_extension(name);
}

bool act_open_vornfile(Program& p, const std::string& target) {
    const std::optional<JumpTarget> t = act_parse_target(target);
    if (!t) return true;
    const std::optional<std::string> path = file_find_file(p, act_vrn_file_name(path_from_stored(t->file)));
    if (!path) return true;
    if (file_open_document(p, *path) != OpenResult::opened) return true;
    // Only this step can give false: the file is open, but the level is out of range or has no
    // object with the ID.
    return act_goto_target(p, " " + t->id, t->level);
}

bool act_opensub_vornfile(Program& p, uint16_t obj_id, const std::string& target) {
    bool ended = false;
    if (!push_gosub(p, obj_id, ended)) return ended;
    // Shows the origin of level 1 before the file is opened; the result does not matter here. The
    // place left is already in the record.
    act_goto_target(p, "", 1);
    ShellService* shell = p.services.shell;
    if (shell) return shell->act_perform_object_action(action_open_vornfile_code, obj_id, target);
    return act_open_vornfile(p, target);
}

bool act_goto_level_id(Program& p, const std::string& target) {
    const std::optional<JumpTarget> t = act_parse_target(std::string(level_only_prefix) + target);
    if (!t) return true;
    return act_goto_target(p, " " + t->id, t->level);
}

bool act_gosub_level_id(Program& p, uint16_t obj_id, const std::string& target) {
    const std::optional<JumpTarget> t = act_parse_target(std::string(level_only_prefix) + target);
    if (!t) return true;
    bool ended = false;
    if (!push_gosub(p, obj_id, ended)) return ended;
    // The record stays on the stack even when the target is not found and this gives false.
    return act_goto_target(p, " " + t->id, t->level);
}

}  // namespace vp
