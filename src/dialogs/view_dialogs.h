// Five small dialogs that set how the diagram is shown and computed.
//
// Zoom (modeless) and Level (modal) apply every change at once while the
// user watches, keep the values they may change from the moment they open,
// and put them back on Cancel without undo steps; only Level's sub-window
// level waits for OK. Until then what they set is theirs: the document's
// parameters they change are held (store/held_params.h), so that neither
// the changed flag nor a save takes them. Compute and Snap change their parameters at OK. Clear
// Level acts at once on either of its two buttons and closes.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/command_ids.h"
#include "platform/dialogs.h"

class QWidget;

namespace vp {

struct DialogsContext;

// Cancels the open Zoom, Level, Compute, Snap, Background and Print
// dialogs, as their Cancel buttons do: what they show and put back on
// Cancel was read from the document that is open now, and what they set
// live (the zoom, the preview, the levels shown, the background) is theirs
// until OK, never counted as a change nor saved. They close when the
// document goes, before another one is loaded. The Checklist and Questions
// dialogs close there too, through their Close and Cancel, which store what
// the user ticked in them.
void dlgs_cancel_document_dialogs(DialogsContext& p);

// The open Checklist and Questions dialogs store what the user ticked in
// them and stay open: the check marks are written out, the question
// categories and subject go into the document. Where the document is asked
// about this comes first, so that the question counts them.
void dlgs_store_ticked_dialogs(DialogsContext& p);

// ---- Zoom

inline constexpr int32_t zoom_min_percent = 1;
inline constexpr int32_t zoom_max_percent = 275;
inline constexpr const char* zoom_range_message = "Must be 1 to 275";

// Opens the Zoom dialog; false, opening nothing, while it or the Print
// dialog is open.
bool dlgs_zoom_dialog(DialogsContext& p, QWidget* parent);
bool dlg_zoom_eh(DialogsContext& p, Dialog& win, const Event& e);
// Applies the text typed into the zoom box, or reports that it is out of
// range and changes nothing.
void dlgs_zoom_typed(DialogsContext& p, Dialog& win);

// ---- Level

// Runs the Level dialog; true after OK.
bool dlgs_level_dialog(DialogsContext& p, QWidget* parent);
bool dlg_level_eh(DialogsContext& p, Dialog& win, const Event& e);
// The OK step: only the sub-window level is taken from the values; the
// others were applied while the dialog was open.
void dlgs_level_apply(DialogsContext& p, const DialogValues& values);
// The Cancel step: puts back the level saved at opening and the
// parameters the dialog holds, without undo steps. Always answers false, so that the dialog closes.
bool dlgs_level_reset(DialogsContext& p);
// 10599 for display-from 0, else 10600.
int32_t dlgs_level_radio(int32_t display_from);
// The position in the fixed-level list for a display-from value.
int32_t dlgs_level_index(int32_t display_from);
bool dlgs_list_equal(const std::vector<int32_t>& a, const std::vector<int32_t>& b);

// ---- Compute


// Runs the Compute dialog; true when OK applied the settings.
bool dlgs_compute_dialog(DialogsContext& p, QWidget* parent);
bool dlg_compute_eh(Dialog& win, const Event& e);
bool dlgs_compute_apply(DialogsContext& p, const DialogValues& values);

// ---- Clear Level

// Runs the Clear Level dialog; true when it closes.
bool dlgs_clear_level_dialog(DialogsContext& p, QWidget* parent);
bool dlg_clear_level_eh(DialogsContext& p, Dialog& win, const Event& e);
bool dlgs_clear_level_result(int button, const DialogValues& values);

// ---- Snap

inline constexpr const char* gravity_off_message = "Gravity is now Off";

// Runs the Snap dialog; true after OK.
bool dlgs_snap_dialog(DialogsContext& p, QWidget* parent);
bool dlg_snap_eh(DialogsContext& p, Dialog& win, const Event& e);
void dlgs_snap_apply(DialogsContext& p, const DialogValues& values);

}  // namespace vp
