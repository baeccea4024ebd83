/*
 * Shows a document's background settings in a modeless dialog and writes each change to the
 * document as it is made. bg_dialog checks the stored values and opens the dialog; from then on
 * events arrive at background_eh, which passes changes to change_value and OK to accept. At
 * creation the handler has the document hold a set of opening values under the dialog's id. Cancel
 * or the close box puts them back, while OK releases them and so lets the changes stand.
 */
#include "appearancewin/background_dialog.h"

#include <array>

#include "appearance/background.h"
#include "appearancewin/context.h"
#include "appearancewin/icon_browser.h"
#include "dialogs/dialog_registry.h"
#include "files/file_names.h"
#include "objects/object_labels.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "properties/object_dialog.h"
#include "store/held_params.h"
#include "store/params.h"
#include "store/undo.h"
#include "store/view_requests.h"
#include "util/format.h"
#include "view/view_position.h"
#include "view/view_redraw.h"
#include "view/window_readers.h"

namespace vp {

namespace {

enum : int {
    fill_list = 10586,
    colour_list = 10587,
    second_colour_list = 10588,
    bitmap_box = 10585,
    browse_button = 10592,
    level_group = 10581,
    pattern_list = 10589,
    pattern_colour_list = 10590,
    size_list = 10591,
    objects_behind = 10593,
    shapes_behind = 10594,
};

// The document-wide values the dialog holds from its opening: Cancel puts
// them back as they were; the level patterns, the bitmap and the icon keep
// what the dialog gave them.
constexpr std::array<int32_t, 6> restored_keys{param_background_colour, param_pattern_colour,
                                               param_level_pattern_colour, param_shapes_behind_objects,
                                               param_level_pattern_percent, param_background_pattern};

std::vector<std::string> fill_names() { return {fill_kind_names.begin(), fill_kind_names.end()}; }

// The names keep the order of level_pattern_rows, because change_value uses the chosen list
// position as an index into that table.
std::vector<std::string> pattern_names() {
    std::vector<std::string> names;
    for (const LevelPatternRow& r : level_pattern_rows) names.emplace_back(r.name);
    return names;
}

int32_t current_level(AppearancewinContext& p) { return view_get_position(p).level; }

void set_and_show(AppearancewinContext& p, int32_t key, int32_t value) {
    doc_set_param_undo(p, key, value);
}

void choose_fill(AppearancewinContext& p, Dialog& win) {
    const std::optional<int> pos = win.selected_index(fill_list);
    if (!pos) return;
    // The list position is itself the fill kind. It is stored before the Icon Browser opens, so
    // cancelling the browser leaves the repeating icon fill in force with the icon the document
    // already had.
    doc_set_param_undo(p, param_background_pattern, *pos);
    if (*pos == fill_repeating_icon)
        if (icon_choose_dialog(p, app_main_window(p)))
            doc_set_param(p, param_background_icon, icon_current(p));
}

void browse(AppearancewinContext& p, Dialog& win) {
    const std::optional<std::string> chosen = obj_choose_picture(p, &win, 0, path_from_stored(win.text(bitmap_box)));
    if (!chosen || chosen->empty()) return;
    // The name is lower-cased before it is checked and stored: "PAPER.BMP" is kept as "paper.bmp",
    // while "paper.png" brings up the note and leaves both the box and the document as they were.
    const std::string name = ascii_lower(*chosen);
    if (!bg_check_bitmap_name(name)) {
        msgbox_note("Must be bitmap (.bmp)");
        return;
    }
    // The document keeps the name: one it cannot hold is not taken.
    const std::optional<std::string> stored = file_stored_name(name, stored_in_document);
    if (!stored) return;
    win.set_text(bitmap_box, *stored);
    doc_set_value(p, value_background_bitmap, *stored);
}

std::vector<DialogField> background_fields(AppearancewinContext& p, int32_t fill, int32_t pattern_at) {
    // Colours run from 0 to 31, so a colour's list position equals its number.
    const std::vector<std::string> colours = dlgs_number_list(0, 31, 1);
    // Zero selects objects_behind and any other value shapes_behind; change_value writes back just
    // 0 or 1.
    const int32_t sequence = doc_get_param(p.doc, param_shapes_behind_objects);
    return {
        field::listbutton(fill_list, fill_names(), fill),
        field::listbutton(colour_list, colours, doc_get_param(p.doc, param_background_colour)),
        field::listbutton(second_colour_list, colours, doc_get_param(p.doc, param_pattern_colour)),
        field::editstr(bitmap_box, doc_get_value(p.doc, value_background_bitmap)),
        field::listbutton(pattern_list, pattern_names(), pattern_at),
        field::listbutton(pattern_colour_list, colours, doc_get_param(p.doc, param_level_pattern_colour)),
        field::listbutton(size_list, dlgs_number_list(20, 190, 10), doc_get_param(p.doc, param_level_pattern_percent)),
        field::radiobuttongroup(objects_behind, shapes_behind, sequence == 0 ? objects_behind : shapes_behind),
    };
}

// OK: a user bitmap needs its file; otherwise the values stay and the
// dialog closes.
bool accept(AppearancewinContext& p, Dialog& win) {
    // Answering true keeps the dialog open, so the user can still name a file or pick another
    // fill.
    if (win.selected_index(fill_list) == fill_user_bitmap && win.text(bitmap_box).empty()) {
        msgbox_note("Bitmap File must be specified");
        return true;
    }
    // Giving up the held values makes the changes final. The handler releases again at e_destroy,
    // so a second release under the same id has to be harmless.
    doc_release_params(p, dlg_background);
    view_set_focus(p);
    return false;
}

// A value chosen, browsed for or typed: it takes effect at once. False when
// e is none of these.
bool change_value(AppearancewinContext& p, Dialog& win, const Event& e) {
    if (e.is_chosen(fill_list)) {
        choose_fill(p, win);
        return true;
    }
    if (e.is_chosen(pattern_list)) {
        // The level is read when the choice is made, not when the dialog opened, so the pattern
        // goes to the level now in view. The table's code is stored, not the position, and a
        // position past the table changes nothing.
        if (std::optional<int> pos = win.selected_index(pattern_list); pos && *pos < int(level_pattern_rows.size()))
            set_and_show(p, param_level_pattern_key(current_level(p)), level_pattern_rows[size_t(*pos)].code);
        return true;
    }
    // These four lists store the position itself. For the sizes this is a step count, not a
    // percentage: 100 is the entry at position (100 - 20) / 10 = 8, and 8 is what the parameter
    // receives. The list is opened with the same number as its selection, so changing its first
    // entry or step would change the meaning of stored documents.
    for (auto [list, key] : {std::pair{colour_list, param_background_colour},
                             std::pair{second_colour_list, param_pattern_colour},
                             std::pair{pattern_colour_list, param_level_pattern_colour},
                             std::pair{size_list, param_level_pattern_percent}})
        if (e.is_chosen(list)) {
            if (std::optional<int> pos = win.selected_index(list)) set_and_show(p, key, *pos);
            return true;
        }
    if (e.is_clicked(browse_button)) {
        browse(p, win);
        return true;
    }
    if (e.is_edited(bitmap_box)) {
        doc_set_value(p, value_background_bitmap, ascii_lower(win.text(bitmap_box)));
        return true;
    }
    // A click on either button of the pair leads here; the state of shapes_behind alone decides
    // the value.
    if (e.is_clicked(objects_behind) || e.is_clicked(shapes_behind)) {
        const bool shapes_first = win.is_checked(shapes_behind);
        set_and_show(p, param_shapes_behind_objects, shapes_first ? 1 : 0);
        return true;
    }
    return false;
}

bool background_eh(AppearancewinContext& p, Dialog& win, const Event& e) {
    if (e.kind == e_create) {
        win.set_text(level_group, "Lev 1 Pattern");
        // The values are held at creation, before a change made in the dialog can reach the
        // document, so that Cancel has the opening state to return to.
        doc_hold_params(p, dlg_background, restored_keys);
        return true;
    }
    if (e.kind == e_update) {
        // The dialog is modeless, so the user can move to another level while it is open; the
        // caption and the selected pattern follow that level here. On level 3 the caption reads
        // "Lev 3 Pattern".
        const int32_t level = current_level(p);
        win.set_text(level_group, util_format("Lev % Pattern", {level}));
        win.select(pattern_list, level_pattern_position(doc_get_param(p.doc, param_level_pattern_key(level))));
        return false;
    }
    if (e.kind == e_ownerdraw) {
        QPainter* painter = win.owner_painter();
        // Without a painter the answer is false and nothing is drawn.
        return painter && dlgs_paint_swatch(p, e.item, *painter, e.rect);
    }
    // OK is settled before the other controls are looked at, and its answer decides whether the
    // dialog stays open.
    if (e.is_clicked(1)) return accept(p, win);
    if (change_value(p, win, e)) return true;
    // Cancel or the close box: the values at opening come back.
    if (e.is_clicked(2) || e.kind == e_closerequest) doc_put_back_params(p, dlg_background);
    // This also covers a dialog that goes away without OK or Cancel, so no held values stay behind
    // under its id. After Cancel it runs later than the putting back, which still needs them.
    if (e.kind == e_destroy) doc_release_params(p, dlg_background);
    return false;
}

}  // namespace

bool bg_check_bitmap_name(std::string_view name) { return ascii_lower(name).ends_with(".bmp"); }

bool bg_dialog(AppearancewinContext& p, QWidget* parent) {
    if (dlgs_modeless_open(p, dlg_background)) return false;
    const int32_t fill = doc_get_param(p.doc, param_background_pattern);
    // The number is about to become a position in the list of fill names, so it must lie within
    // that list.
    if (fill < 0 || fill >= int32_t(fill_kind_names.size())) return false;
    const int32_t pattern_at = level_pattern_position(doc_get_param(p.doc, param_level_pattern_key(current_level(p))));
    // A negative position means that the table has no row with the level's pattern code.
    if (pattern_at < 0) return false;
    // The handler outlives this call because the dialog is modeless. It keeps a pointer to the
    // context, which therefore has to last as long as the dialog.
    auto handler = [c = &p](Dialog& win, const Event& e) { return background_eh(*c, win, e); };
    return dialog_open_modeless(parent, dlg_background, background_fields(p, fill, pattern_at), handler) != nullptr;
}

}  // namespace vp
