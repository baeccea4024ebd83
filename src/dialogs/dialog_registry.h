// The dialog registry and the control helpers every dialog handler shares.
//
// The dialog service calls dlgs_dialog_opened when it creates a dialog and
// dlgs_dialog_closed when it destroys one. In between the dialog is listed
// in modaldlg_inst_ (modal dialogs, newest last) or modelessdlg_inst_
// (modeless dialogs, newest first) of the global registry, which other
// parts read: to refuse a second copy of a modeless dialog, to behave
// differently while the Print dialog is open, to keep tool tips away from a
// modal dialog. Each dialog also reopens where it was last closed, for the
// rest of the run.
#pragma once

#include <QRect>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/command_ids.h"
#include "util/registry.h"

class QPainter;
class QWidget;

namespace vp {

struct DialogsContext;
struct UtilContext;
class Dialog;

// The registry a dialog is listed in.
inline constexpr int32_t dlgkind_modal = 0;
inline constexpr int32_t dlgkind_modeless = 1;

// ---- the registry

// Hides the tool tip, moves the dialog to the place it was last closed at
// (not the Icon Browser) and lists it: kind 1 at the front of
// modelessdlg_inst_, kind 0 at the end of modaldlg_inst_.
void dlgs_dialog_opened(DialogsContext& p, QWidget* win, int32_t dlg_id, int32_t kind);
// Remembers the dialog's client rectangle (replacing any of either kind for
// the number) and removes every registry record of the number.
void dlgs_dialog_closed(DialogsContext& p, QWidget* win, int32_t dlg_id, int32_t kind);
// The rectangle remembered for the dialog number and kind.
std::optional<QRect> dlgs_saved_rect(const DialogsContext& p, int32_t dlg_id, int32_t kind);

// The windows of the open modeless dialogs with the number, newest first.
std::vector<QWidget*> dlgs_find_modeless(const UtilContext& p, int32_t dlg_id);
// Whether a modeless dialog with the number is open.
bool dlgs_modeless_open(const UtilContext& p, int32_t dlg_id);
// Every open modeless dialog, newest first.
std::vector<DialogInstRec> dlgs_modeless_dialog(const UtilContext& p);
// Sends e_update with an empty rectangle to each open modeless dialog,
// newest first, each one handled before the next receives it. Undo and Redo
// of a parameter change call it.
void dlgs_update_modeless(DialogsContext& p);

// ---- controls

// For each check box from id to last_id: checked when bit (number - first_id)
// of flags is set (bit 0 is the value 1).
void dlgs_set_checks(Dialog& win, int32_t id, int32_t flags, int32_t first_id, int32_t last_id);
// 1 when the button is checked, else 0.
int32_t dlgs_is_checked(const Dialog& win, int32_t ctrl_id);
// on 1 enables the control, 0 disables it.
void dlgs_enable(Dialog& win, int32_t ctrl_id, int32_t on);
std::string dlgs_control_text(const Dialog& win, int32_t ctrl_id);
// The selected position of a list or combo box; nothing when none is.
std::optional<int32_t> dlgs_selected_index(const Dialog& win, int32_t ctrl_id);
// Puts the selected items of the list, or all its items when none is
// selected, on the clipboard as text, joined by CR LF.
void dlgs_copy_list(const Dialog& win, int32_t ctrl_id);
// The text dlgs_copy_list puts on the clipboard.
std::string dlgs_list_text(const Dialog& win, int32_t ctrl_id);
// "Courier New" 9 points, for lists of fixed-width lines.
void dlgs_set_fixed_font(Dialog& win, int32_t ctrl_id);
// The program's Hypertext font, as stored; nothing while the fonts are not
// available.
void dlgs_set_kind3_font(DialogsContext& p, Dialog& win, int32_t ctrl_id);

// ---- sizing (outer rectangles include the window frame)

void dlgs_set_height(QWidget* win, int32_t h);
void dlgs_set_width(QWidget* win, int32_t w);
// Outer height := the control's top in the dialog's client coordinates + margin.
void dlgs_height_to_control(Dialog& win, int32_t ctrl_id, int32_t margin);
// Outer width := the control's left + margin.
void dlgs_width_to_control(Dialog& win, int32_t ctrl_id, int32_t margin);
// Moves the control, size kept, so that its bottom lies at the dialog's
// outer height - margin.
void dlgs_align_bottom(Dialog& win, int32_t ctrl_id, int32_t margin);
// Stretches the control with its dialog: a margin of 0 keeps that edge,
// otherwise the edge goes to (outer size - margin), at least 80.
void dlgs_fit_control(Dialog& win, int32_t ctrl_id, int32_t margin_x, int32_t margin_y);
// Moves the right and bottom edges of the client rectangle by dw and dh.
void dlgs_grow_dialog(QWidget* win, int32_t dw, int32_t dh);
// A control's rectangle in its dialog's client coordinates.
QRect dlgs_control_rect(const Dialog& win, int32_t ctrl_id);

// ---- lists and swatches

// The decimal texts of lo, lo + step, ..., hi. Empty when step is not above
// 0 or hi < lo; when hi - lo is no whole multiple of step, the values are
// counted down from hi and stop before passing lo.
std::vector<std::string> dlgs_number_list(int32_t lo, int32_t hi, int32_t step);
// Fills rect with palette colour index as a rectangle with the painter's
// current pen; false, drawing nothing, for an index outside 0..31. The
// colours are the toolbar's palette, or the palette the program starts with
// while there is no toolbar.
bool dlgs_paint_swatch(DialogsContext& p, int32_t index, QPainter& painter, const QRect& rect);

}  // namespace vp
