/*
 * Carries out the menu commands and user events of a rich text window. rich_menu_command tries a
 * command in a fixed order: repeat, the context menu's translation, the editor's native messages,
 * own_command and at last the main window. Repeated and translated commands are delivered to the
 * window again under their real id instead of being run in place. rich_request answers the user
 * events, among them the colour event own_command sends. The last command is kept in
 * p.registry.prev_cmd, outside the window.
 */
#include "textwin/rich_commands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScreen>

#include "files/file_dialogs.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "furniture/toolbar_model.h"
#include "interaction/child_objects.h"
#include "platform/choosers.h"
#include "platform/message_box.h"
#include "store/current_colour.h"
#include "store/current_document.h"
#include "store/menu_state.h"
#include "textwin/context.h"
#include "textwin/rich_dialogs.h"
#include "textwin/rich_events.h"
#include "textwin/rich_files.h"
#include "textwin/rich_find.h"
#include "textwin/rich_format.h"
#include "textwin/rich_open.h"
#include "textwin/rich_window.h"
#include "textwin/text_windows.h"
#include "util/lists.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/tool_tip.h"
#include "view/view_redraw.h"
#include "view/window_readers.h"

namespace vp {

namespace {

int screen_dpi_x(QWidget& w) {
    if (QScreen* s = w.screen()) return int(s->logicalDotsPerInchX());
    // A widget without a screen is taken to have 96 dots per inch.
    return 96;
}

// Replaces the selection by plain text, as one edit the editor can undo.
void replace_selection(QTextEdit& control, const std::string& text) {
    if (control.isReadOnly()) return;
    // textCursor returns a copy: insertText replaces the text selected in it, and setTextCursor
    // then makes it the editor's own, with the caret behind the new text.
    QTextCursor c = control.textCursor();
    c.insertText(to_qstring(text));
    control.setTextCursor(c);
}

// Each early return leaves the file and the title untouched: no current document, a cancelled
// chooser, or a refusal to replace an existing file.
void save_as(TextwinContext& p, RichWindow& w) {
    const std::optional<CurrentDocument> doc = file_current_document(p);
    if (!doc) return;
    FileChoice choice;
    choice.kind = FileChoice::Kind::save;
    choice.title = "Save as Filename:";
    choice.initial_name = "*.rtf";
    choice.filters = {{"Richtext file", "*.rtf"}};
    choice.directory = path_from_qstring(QFileInfo(path_to_qstring(doc->name)).absolutePath());
    const std::optional<std::string> chosen = file_choosers(p).choose_file(choice);
    if (!chosen) return;
    // The name keeps its case: file names are case-sensitive here.
    const std::string name = choosers_add_extension(*chosen, "*.rtf");
    if (file_exists(name) &&
        msgbox_ask_utf8(choice.title, "File " + name + " already exists. Replace it?", MsgIcon::question,
                        MsgButtons::yes_no, 1) != msg_answer_yes)
        return;
    // The window takes the new name only once its file has been written: a
    // refused or failed name is never written later, when the window closes.
    if (rich_save_file(p, w, name)) w.set_file_title(name);
}

void save(TextwinContext& p, RichWindow& w) {
    const std::string title = w.title();
    // The title doubles as the file name. Only its end is compared, so a directory in front makes
    // no difference, and a text still called untitled.rtf asks for a name first.
    if (title.ends_with("untitled.rtf")) save_as(p, w);
    else rich_save_file(p, w, title);
}

// The case is changed on the QString rather than on single bytes, so letters beyond ASCII change
// too, and the text can grow: "ß" in upper case is "SS".
void change_case(RichWindow& w, bool upper) {
    const RichSelection sel = rich_get_selection(w.control());
    const QString text = to_qstring(sel.text);
    replace_selection(w.control(), from_qstring(upper ? text.toUpper() : text.toLower()));
}

// Works on the selected text alone, so a selection that starts or ends inside a line sorts that
// part of the line as if it were whole.
void sort_lines(RichWindow& w) {
    const RichSelection sel = rich_get_selection(w.control());
    const std::vector<std::string> sorted = util_sort_strings(util_split(sel.text, '\n'));
    replace_selection(w.control(), util_join(sorted, "", "\n"));
}

void choose_font(TextwinContext& p, RichWindow& w) {
    RichEdit& control = w.control();
    const std::optional<QFont> font = file_choosers(p).choose_font(rich_selection_font(control));
    if (!font) return;
    rich_apply_font(control, *font, screen_dpi_x(control));
}

// The window's own commands; false when the command goes on to the main
// window.
bool own_command(TextwinContext& p, RichWindow& w, int32_t id) {
    RichEdit& control = w.control();
    // True means that the command was taken, not that something changed: a cancelled dialog
    // returns true as well.
    switch (id) {
    case mid_new: app_send_menu_command(p, mid_richtext_editor); return true;
    case mid_save: save(p, w); return true;
    case mid_save_as: save_as(p, w); return true;
    case mid_select_texts: control.selectAll(); return true;
    case mid_find_text: rich_find_text_dialog(p, control); return true;
    case mid_find_next: rich_find_next(p, control); return true;
    case mid_replace_text: msgbox_note("Function not available"); return true;
    case mid_upper_case: change_case(w, true); return true;
    case mid_lower_case: change_case(w, false); return true;
    case mid_sort: sort_lines(w); return true;
    case mid_rich_recolor: {
        const int32_t index = doc_current_colour(p).index;
        // Goes out as an event with the palette index as its parameter, which rich_request passes
        // to colour_selection.
        w.deliver(Event::user(rich_ev_colour, index));
        return true;
    }
    case mid_rich_font: choose_font(p, w); return true;
    case mid_rich_paragraph: rich_format_dialog(p, control); return true;
    default: break;
    }
    if (const std::optional<int32_t> alignment = rich_alignment_of_command(id)) {
        // Only the alignment is filled in, and the mask names it as the one part to set.
        RtfParagraphFormat f;
        f.alignment = *alignment;
        rich_set_paraformat(control, f, rtf_para_alignment);
        return true;
    }
    if (const std::optional<RichStyle> style = rich_style_of_command(id)) {
        rich_set_charformat(control, rich_charformat(style->mask, style->effects));
        return true;
    }
    return false;
}

// The selection takes the palette colour and is left with the caret at its
// end.
bool colour_selection(TextwinContext& p, RichWindow& w, int64_t index) {
    const std::optional<ColourValue> colour = tbar_palette_color(p.toolbar, int32_t(index));
    // An index without a palette colour changes nothing but still counts as answered.
    if (!colour) return true;
    RichEdit& control = w.control();
    rich_set_charformat(control, rich_charformat(rich_cfm_colour, 0, 0, 0, *colour));
    QTextCursor c = control.textCursor();
    // Moving the position without keeping the anchor drops the selection, so this has to follow
    // the colouring, which works on the selection.
    c.setPosition(c.selectionEnd());
    control.setTextCursor(c);
    w.activateWindow();
    control.setFocus();
    return true;
}

// The selected lines become child objects of the window's object; the
// windows then close, this one giving its remaining text back.
bool promote(TextwinContext& p, RichWindow& w) {
    const TextWindowRec* rec = tw_record_of(p, &w);
    const RichSelection sel = rich_get_selection(w.control());
    // Nothing is created for an empty selection, for a window without a record or for an object id
    // of 0.
    if (sel.start == sel.end || !rec || rec->object_id == 0) return false;
    const uint16_t parent = rec->object_id;
    seq_create_children(p, parent, util_split(sel.text, '\n'));
    // Waiting events are handled now, but keys and clicks stay queued, so the user cannot change
    // the selection before the editor gets its message.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    rich_send_edit_message(w.control(), 771);
    // Comes last because it closes the windows, this one among them; w and its record are not used
    // afterwards.
    app_send_menu_command(p, mid_close_windows);
    return true;
}

}  // namespace

bool rich_menu_command(TextwinContext& p, RichWindow& w, const Event& e) {
    const int32_t id = e.menu_id;
    // 1. The recorder.
    p.services.tool_tip->tip_resume();
    if (id != mid_repeat) {
        // Cleared first, so the list holds one record. Repeat itself is left out, or it would find
        // only itself to repeat.
        p.registry.prev_cmd.clear();
        p.registry.prev_cmd.append(PrevCmdRec{id});
    }
    // 2. Repeat runs the last command again in this window.
    if (id == mid_repeat)
        if (const std::optional<int32_t> last = app_prev_command(p)) {
            // The copy keeps the rest of the event and takes the old id. With no command recorded,
            // repeat passes the steps below and goes to the main window.
            Event again = e;
            again.menu_id = *last;
            return w.deliver(again);
        }
    // 3. The context menu's items stand for main-menu commands.
    if (const std::optional<int32_t> main_id = rich_main_command_of_popup(id)) {
        // Step 1 has recorded the context menu's id; when the translated command comes through
        // here it records its own, so a later repeat finds the main-menu id. The translation must
        // not lead back to the same id, or the delivery would go round without end.
        Event again = e;
        again.menu_id = *main_id;
        return w.deliver(again);
    }
    // 4. The Edit commands the editor carries out itself.
    if (const std::optional<int32_t> message = rich_native_of_command(id)) {
        // As in promote, waiting events go first and user input stays queued until the editor has
        // its message.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        rich_send_edit_message(w.control(), *message);
        rich_set_focused(p, rich_mode_visible, w);
        return true;
    }
    // 5 - 19. The window's own commands.
    if (id != mid_repeat && own_command(p, w, id)) return true;
    // 20. Everything else is the main window's.
    app_send_menu_command(p, id);
    // The command counts as handled here, whatever the main window makes of it.
    return true;
}

bool rich_request(TextwinContext& p, RichWindow& w, const Event& e) {
    switch (e.user_code) {
    case rich_ev_initmenu:
        // The general menu state comes first, so that what rich_update_menu sets for this editor
        // is applied after it.
        menu_apply_to_window(p, &w);
        rich_update_menu(p, w.control());
        return true;
    case rich_ev_colour: return colour_selection(p, w, e.user_param);
    case rich_ev_promote: return promote(p, w);
    default: return false;
    }
}

}  // namespace vp
