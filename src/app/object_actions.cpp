/*
 * Carries out what an object asks for when it is activated. act_perform_object_action first drops
 * calls that a running slideshow or too deep nesting forbids, then run_action picks a handler by
 * the action code. The handlers work on the object's target text, on the object itself, or pass
 * the request on as a menu command. Names of files in a target go through path_from_stored before
 * they are looked up. Some handlers start the actions of further objects, so running_depth is
 * shared by all calls. The text helpers at the end feed the label, clone and program handlers;
 * training cards have their own entry, act_tcard_event.
 */
#include "app/object_actions.h"

#include <QProcess>

#include <tuple>

#include "app/dde_client.h"
#include "app/desktop_service.h"
#include "app/help_access.h"
#include "app/jumps.h"
#include "app/program.h"
#include "app/shell_outside_services.h"
#include "view/label_box_service.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/furniture_service.h"
#include "files/history.h"
#include "files/open.h"
#include "files/text_file_window_service.h"
#include "findwin/find_dialogs.h"
#include "objects/object_cache.h"
#include "objects/object_tables.h"
#include "formats/codec.h"
#include "formats/facts.h"
#include "platform/external_tools.h"
#include "platform/message_box.h"
#include "store/access.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/undo.h"
#include "store/view_service.h"
#include "util/errors.h"
#include "util/lists.h"
#include "util/paths.h"
#include "util/random.h"
#include "util/strings.h"
#include "view/view_events.h"
#include "view/window_readers.h"

namespace vp {

namespace {

// The text windows' kinds.
constexpr int32_t tw_object_text = 1;
constexpr int32_t tw_text_file = 3;
constexpr int32_t tw_program_file = 6;
constexpr int32_t object_label_box = 1;

// Nesting depth of the actions running now.
int32_t running_depth = 0;

// Counts one running action for as long as it lives. The destructor lowers the count on an early
// return or an exception too; a count left raised would in time make act_perform_object_action
// drop further actions.
struct DepthGuard {
    DepthGuard() { ++running_depth; }
    ~DepthGuard() { --running_depth; }
};

// The sample documents the training cards open, and the commands they run.
constexpr CardDocument card_documents[] = {
    {101, "link.vrn"},    {102, "shape.vrn"},    {103, "action.vrn"},    {104, "worldmap.vrn"},
    {105, "icon.vrn"},    {106, "plot.vrn"},     {107, "entity.vrn"},    {108, "navigate.vrn"},
    {109, "sequence.vrn"}, {110, "analyzer.vrn"}, {111, "hypertxt.vrn"},  {112, "newname.vrn"},
    {113, "simpsent.vrn"}, {114, "spreadsh.vrn"}, {115, "compute.vrn"},   {116, "writing0.vrn"},
};
constexpr CardCommand card_commands[] = {{200, 999}};

// clone_(Text): the saved text of another document's object, read back.
struct CloneRec {
    // Must stay the same as the name clone_from_file puts before the bracket when it builds the
    // fact to read.
    static constexpr std::string_view fact_name = "clone_";
    std::string text;
    auto fields() { return std::tie(text); }
    auto fields() const { return std::tie(text); }
};

// The actions that still run while a slideshow is on: moves between documents and levels. A new
// action code is held back during a slideshow until it is listed here.
bool runs_in_slideshow(int32_t code) {
    switch (code) {
    case action_open_vornfile:
    case action_open_homefile:
    case action_back:
    case action_goto_level_id:
    case action_level_down:
    case action_level_up:
    case action_gosub_level_id:
    case action_opensub_vornfile: return true;
    default: return false;
    }
}

// The program fills the slot when it is made (the Qt desktop, or a test's
// stand-in).
DesktopService& desktop(Program& p) { return *p.services.desktop; }

QWidget* action_main_window(Program& p) { return app_main_window(p); }

// Call this before the new window is opened, since the command is sent to close windows and the
// new one should not be among them.
void close_windows_unless_multi(Program& p) {
    if (menu_is_checked(p, mid_multi_windows) != 1) app_send_menu_command(p, mid_close_windows);
}

bool open_text_window(Program& p, uint16_t obj, const std::string& file, int32_t kind) {
    p.services.text_file_windows->tw_open(obj, file, kind);
    return true;
}

// ---- opening files

// Hands the found file or address to the desktop; a refusal, at once or
// when the desktop's program fails later, is reported with the target as
// the object named it.
void open_with_desktop(Program& p, const std::string& path, const std::string& target) {
    // The target is captured by value, because the desktop may call this after the function has
    // returned and its reference parameter is gone.
    const auto report = [target] { dlgs_error(opening_file_error, target, 10031); };
    if (!desktop(p).desktop_open(path, report)) report();
}

// The targets are the objects' texts, the document's 8-bit text: the names
// of files in them are taken in as the program holds names
// (path_from_stored), IDs and keywords stay as they are.
bool open_file(Program& p, const std::string& target) {
    // A file that is not found still counts as a handled action, so the caller sees true;
    // play_file answers false in the same case.
    const std::optional<std::string> path = file_find_file(p, path_from_stored(target));
    if (!path) return true;
    open_with_desktop(p, *path, target);
    return true;
}

bool open_hypertext(Program& p, uint16_t obj) {
    const std::optional<JRec> o = doc_get_object(p.doc, obj);
    // A picture has no text to show in a window. The test comes before the closing of windows, so
    // the note leaves open windows as they are.
    if (obj && o && o->shape == obj_shape_picture) {
        msgbox_note(picture_contents_note);
        return true;
    }
    close_windows_unless_multi(p);
    return open_text_window(p, obj, "", tw_object_text);
}

bool open_richtext(Program& p, uint16_t obj) {
    close_windows_unless_multi(p);
    const std::optional<std::string> label = doc_get_object_text(p.doc, obj);
    if (!label) return false;
    p.services.text_file_windows->rich_open(obj, *label, 0);
    return true;
}

bool open_text_file(Program& p, const std::string& target, bool program_file) {
    // Only the file part is used here. The target notes.txt 3 Idea opens notes.txt; the level 3
    // and the ID Idea are ignored.
    const std::optional<JumpTarget> t = act_parse_target(target);
    if (!t) return true;
    const std::optional<std::string> path = file_find_file(p, path_from_stored(t->file));
    if (!path) return true;
    // Reached only once the file is found, so a failed search closes nothing. A program file opens
    // beside the windows already there.
    if (!program_file) close_windows_unless_multi(p);
    return open_text_window(p, 0, *path, program_file ? tw_program_file : tw_text_file);
}

// Help files of other programs are not read here: a file named by the
// target opens with the desktop's program for it.
bool open_help_file(Program& p, const std::string& target) {
    // A target that does not contain .hlp is taken as a keyword of the program's own help.
    if (target.find(".hlp") == std::string::npos) {
        help_show_keyword(p, target);
        return true;
    }
    const std::optional<JumpTarget> t = act_parse_target(target);
    // With an ID present the target holds more than a name, so the file part is split off:
    // guide.hlp 1 Printing gives guide.hlp. Otherwise the whole target is the name, which also
    // covers a text that cannot be parsed.
    const std::string file = t && !t->id.empty() ? t->file : target;
    if (const std::optional<std::string> path = file_find_file(p, path_from_stored(file)))
        open_with_desktop(p, *path, target);
    return true;
}

// ---- sounds and programs

bool play_file(Program& p, const std::string& target) {
    // The test for an empty target is needed because find reports an empty text at position 0 of
    // any string, which would pass it off as a system sound.
    if (!target.empty() && system_sound_names.find(target) != std::string_view::npos) {
        desktop(p).desktop_play(target);
        return true;
    }
    const size_t dot = target.find('.');
    // For clip.avi fullscreen the dot is at 4 and the next blank at 8, so the first 8 characters,
    // clip.avi, are played. This branch hands the name over without searching for the file.
    if (dot != std::string::npos && target.find(' ', dot) != std::string::npos) {
        // A medium followed by words of a media command: the medium alone is
        // played; the words ("fullscreen" and the like) are not commands here.
        desktop(p).desktop_play(path_from_stored(target.substr(0, target.find(' ', dot))));
        return true;
    }
    const std::optional<std::string> path = file_find_file(p, path_from_stored(target));
    if (!path) return false;
    desktop(p).desktop_play(*path);
    return true;
}

bool run_program(Program& p, const std::string& target) {
    std::vector<std::string> words = act_split_command(target);
    if (words.empty()) return true;
    // A copy, not a reference: the erase below moves the arguments down over the first word.
    const std::string program = words.front();
    words.erase(words.begin());
    // A program that cannot be started is named, so that the user can see
    // what the object's target asks for.
    if (!desktop(p).desktop_run(program, words)) msgbox_error_utf8(tool_missing_text(program));
    return true;
}

// ---- objects

bool activate_cluster(Program& p, uint16_t obj) {
    // The targets are collected before the first action runs, because an action may change the
    // document and its links while they are being walked.
    std::vector<uint16_t> targets;
    for (const BRec& b : doc_each_link_target(p.doc, obj)) targets.push_back(b.to);
    for (uint16_t to : targets) doc_run_object_action(p, to);
    return true;
}

bool show_links(Program& p, uint16_t obj) {
    // The dialog is not told which object is meant, so the object is marked first. An object
    // already marked gets no second record, and the mark stays afterwards.
    if (!doc_is_marked_object(p.registry, obj))
        p.registry.marked_obj.append(MarkedIdRec{obj});
    findlink_dialog(p, action_main_window(p));
    return true;
}

bool change_id(Program& p, uint16_t obj) {
    obj_set_marked(p, obj);
    return p.services.label_box->textbox_open(action_main_window(p), object_label_box, obj, 0, false);
}

// Looks in another document's file for the object with the same label as obj and shows its saved
// text in a text window. The text goes through a temporary file, so obj itself is not changed.
// Each failure ends in a message and still answers true.
bool clone_from_file(Program& p, uint16_t obj, const std::string& target) {
    auto not_found = [&] {
        dlgs_error(clone_not_found_error, target, 0);
        return true;
    };
    const std::optional<std::string> path = file_find_file(p, act_vrn_file_name(path_from_stored(target)));
    if (!path) return not_found();
    const std::optional<std::string> text = file_read_text_file(*path);
    const std::optional<std::string> label = doc_get_object_text(p.doc, obj);
    if (!text || !label || label->empty()) return not_found();
    const std::optional<std::string> saved = act_find_saved_text(*text, *label);
    if (!saved) return not_found();
    std::optional<std::string> clone;
    try {
        // The text found is still written as it stands in the file. Wrapped as a one-field fact,
        // it is turned back into plain text by the fact reader; a text the reader rejects counts
        // as not found.
        FactSection<CloneRec>::read_text("clone_(\"" + *saved + "\")", [&](CloneRec r) { clone = std::move(r.text); });
    } catch (const FactError&) {
        return not_found();
    }
    if (!clone) return not_found();
    std::string temp;
    try {
        temp = file_temp_file_name(p);
    } catch (const FactError&) {
        msgbox_error("Unable to open Tempfile");
        return true;
    }
    try {
        file_write_whole_text(temp, *clone);
    } catch (const FactError& e) {
        dlgs_file_error("Saving %s", temp, e);
        return true;
    }
    open_text_window(p, 0, temp, tw_text_file);
    return true;
}

// ---- labels from a list

bool set_label(Program& p, uint16_t obj, const std::string& label) {
    std::optional<JRec> o = doc_get_object(p.doc, obj);
    if (!o) return false;
    o->id_text = label;
    doc_set_object(p, *o);
    // Answers whether the last paint drew the object.
    return obj_get_rect(p, obj).has_value();
}

// select_id and spin both get their lines here. The order matters to act_match_line, which takes
// the first line that fits.
std::vector<std::string> lines_of(std::string text) {
    return util_reverse(util_split(text, '\n'));
}

bool select_id(Program& p, uint16_t obj) {
    const std::optional<std::string> content = doc_get_object_content(p, obj);
    if (!content) return true;
    const std::vector<std::string> lines = lines_of(act_list_text(p, *content));
    const std::optional<std::string> typed = desktop(p).desktop_choose(action_main_window(p), std::string(select_id_title), lines);
    if (!typed) return true;
    // The label becomes the matching line as the list spells it, not as it was typed. Text that
    // fits no line gives an empty label.
    return set_label(p, obj, act_match_line(lines, *typed));
}

bool spin(Program& p, uint16_t obj) {
    const std::optional<std::string> ext = doc_get_object_ext(p.doc, obj);
    if (!ext) return true;
    // Line breaks at the end are cut off so that the random choice cannot land on an empty last
    // line.
    std::string list = act_list_text(p, *ext);
    while (!list.empty() && list.back() == '\n') list.pop_back();
    const std::vector<std::string> lines = lines_of(list);
    // This blank label is what the object gets when there are fewer than two lines to choose from.
    std::string chosen = "   ";
    if (lines.size() < 2) msgbox_note(spin_one_line_note);
    else chosen = util_nth_string(util_random(int32_t(lines.size())) + 1, lines);
    return set_label(p, obj, chosen);
}

// The toggled text and the values it sets off are one undo step, with the
// object marked while the step is taken.
bool toggle(Program& p, uint16_t obj) {
    // Remembered so that a mark the user had set survives; only a mark added here is removed at
    // the end.
    const bool marked = doc_is_marked_object(p.registry, obj);
    if (!marked) p.registry.marked_obj.append(MarkedIdRec{obj});
    {
        UndoStep step(p);
        doc_keep_formula_values(p);
        doc_forget_formula(p.doc, obj);
        std::optional<JRec> o = doc_get_object(p.doc, obj);
        if (o) {
            o->ext = act_toggle_text(o->ext);
            doc_set_object(p, *o);
        }
        // Runs before the commit, so that the values recomputed from the new text fall into the
        // same undo step.
        app_send_menu_command(p, mid_recompute);
        step.commit("Toggle 0/1");
    }
    if (!marked) p.registry.marked_obj.remove_all_with_key(obj, [](const MarkedIdRec&) { return true; });
    return true;
}

bool zoom(Program& p, int32_t code) {
    if (ViewService* v = p.services.view) v->view_scroll_command(pos_field_zoom, code, 0);
    return true;
}

bool send(Program& p, int32_t id) {
    app_send_menu_command(p, id);
    return true;
}

// The answer is the handler's own; a code not listed does nothing and counts as handled.
bool run_action(Program& p, int32_t code, uint16_t obj, const std::string& target) {
    switch (code) {
    case action_open_hypertext: return open_hypertext(p, obj);
    case action_open_textfile: return open_text_file(p, target, false);
    case 2:
    case 3:
    case 4:
    case action_open_file: return open_file(p, target);
    case action_open_vornfile: return act_open_vornfile(p, target);
    case action_clone_fr_file: return clone_from_file(p, obj, target);
    case action_run_program: return run_program(p, target);
    case action_level_down: return send(p, mid_down_level);
    case action_level_up: return send(p, mid_up_level);
    case action_goto_level_id: return act_goto_level_id(p, target);
    case action_open_homefile: return send(p, mid_home);
    case action_activate_id: {
        const std::optional<JRec> o = doc_find_object_by_text(p.doc, target);
        // A target that names no object is passed over quietly. Otherwise that object's action
        // starts while this one is still counted as running.
        return o ? doc_run_object_action(p, o->id) : true;
    }
    case action_activate_cluster: return activate_cluster(p, obj);
    case action_zoom_in: return zoom(p, scroll_zoom_in);
    case action_zoom_out: return zoom(p, scroll_zoom_out);
    case action_open_checklist:
        p.services.checklist->clist_open_file(target);
        return true;
    case action_end_program: return send(p, mid_exit);
    case action_show_links: return show_links(p, obj);
    case action_back: return send(p, mid_back);
    case action_play_file: return play_file(p, target);
    case action_gosub_level_id: return act_gosub_level_id(p, obj, target);
    case action_close: return send(p, mid_close_windows);
    case action_analyze: return send(p, mid_analyzer);
    case action_dde_open_file:
    case action_dde_execute:
    case action_dde_request: return act_dde_action(p, code, target);
    case action_select_id: return select_id(p, obj);
    case action_generate_ideas: return send(p, mid_generator);
    case action_toggle_0_1: return toggle(p, obj);
    case action_compute: return send(p, mid_recompute);
    case action_spin: return spin(p, obj);
    case action_open_helpfile: return open_help_file(p, target);
    case action_open_program: return open_text_file(p, target, true);
    case action_opensub_vornfile: return act_opensub_vornfile(p, obj, target);
    case action_change_id: return change_id(p, obj);
    case action_open_richtext: return open_richtext(p, obj);
    default: return true;
    }
}

}  // namespace

bool act_perform_object_action(Program& p, int32_t code, uint16_t obj_id, const std::string& target) {
    // A blocked action answers true, as if it had been done, so the caller does not treat it as a
    // failure.
    if (menu_is_checked(p, mid_start_slideshow) == 1 && !runs_in_slideshow(code)) return true;
    // Stops objects that activate each other in a circle. The test comes before the guard, so a
    // dropped call leaves the count alone.
    if (running_depth >= action_max_depth) return true;
    DepthGuard guard;
    return run_action(p, code, obj_id, target);
}

std::span<const CardDocument> act_card_documents() { return card_documents; }
std::span<const CardCommand> act_card_commands() { return card_commands; }

// Cards 100 to 199 open a sample document, cards 200 to 299 send a command. Card 103 opens
// action.vrn from the program's folder and card 200 sends command 999; card 150 is in no table and
// does nothing. False only when a document failed to open.
bool act_tcard_event(Program& p, int64_t card) {
    if (card >= 100 && card <= 199) {
        for (const CardDocument& d : card_documents) {
            if (d.card != card) continue;
            return file_open_document(p, file_program_dir_path(p, d.file)) != OpenResult::failed;
        }
    }
    if (card >= 200 && card <= 299) {
        for (const CardCommand& c : card_commands)
            if (c.card == card) app_send_menu_command(p, c.command);
    }
    return true;
}

// Only the exact text =1 turns into =0; anything else, an empty text included, becomes =1.
std::string act_toggle_text(std::string_view text) { return text == "=1" ? "=0" : "=1"; }

std::string act_list_text(Program& p, const std::string& text) {
    const size_t dot = text.find('.');
    // Only a text under 40 characters with at most three characters after its first dot is tried
    // as a file name. For names.txt that is 9 - 5 - 1 = 3, so the file is looked for; colors.list
    // has four and is the list itself. A file that is missing or unreadable also leaves the text
    // as the list.
    if (text.size() >= 40 || dot == std::string::npos || text.size() - dot - 1 > 3) return text;
    const std::optional<std::string> path = file_find_file(p, path_from_stored(text));
    if (!path) return text;
    return file_read_text_file(*path).value_or(text);
}

// A whole match wins over a beginning, even one further up: with the lines Redwood and Red, typing
// red gives Red. An empty typed text fits the beginning of any line, so it gives the first line
// unless the list has an empty one.
std::string act_match_line(const std::vector<std::string>& lines, const std::string& typed) {
    const std::string t = ascii_lower(typed);
    for (const std::string& l : lines)
        if (ascii_lower(l) == t) return l;
    for (const std::string& l : lines)
        if (ascii_lower(l).starts_with(t)) return l;
    return std::string();
}

std::optional<std::string> act_find_saved_text(std::string_view file_text, std::string_view id_text) {
    const std::string pattern = ",\"" + std::string(id_text) + "\",";
    const size_t at = file_text.find(pattern);
    if (at == std::string_view::npos) return std::nullopt;
    // Starts at the label's opening quote, past the comma, so that the search for the next quoted
    // field cannot find the label itself. In 7,"Idea",3,"some text") the rest begins at "Idea",
    // open is 8 and close is 19, which gives the 9 characters of some text.
    const std::string_view rest = file_text.substr(at + 1);
    const size_t open = rest.find(",\"");
    const size_t close = rest.find("\")");
    // The last test keeps the length below from going under zero, which would wrap round to a huge
    // unsigned number.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open + 2) return std::nullopt;
    return std::string(rest.substr(open + 2, close - open - 2));
}

// Blanks separate the words and double quotes hold one together: "my tool" -v a.txt gives my tool,
// -v and a.txt. A blank target gives no words, which run_program checks before it takes the first.
std::vector<std::string> act_split_command(const std::string& target) {
    std::vector<std::string> words;
    for (const QString& w : QProcess::splitCommand(path_to_qstring(path_from_stored(target))))
        words.push_back(path_from_qstring(w));
    return words;
}

}  // namespace vp
