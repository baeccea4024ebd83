// The modeless Print dialog: while it is open the view is a print preview
// (the print scale as zoom, the page frame in its middle, a plain
// background); it chooses orientation, scale, colours, copies and parts,
// and prints. Closing it gives the view back its zoom and inversion.
#pragma once

#include <cstdint>

class QWidget;

namespace vp {

struct OutputwinContext;
class Dialog;
struct Event;

inline constexpr int32_t print_portrait_button = 10311;
inline constexpr int32_t print_landscape_button = 10312;
inline constexpr int32_t print_scale_box = 10318;
inline constexpr int32_t print_invert_check = 10308;
inline constexpr int32_t print_white_check = 10309;
inline constexpr int32_t print_copies_list = 10316;
inline constexpr int32_t print_parts_list = 10320;
inline constexpr int32_t print_fit_button = 10321;
inline constexpr int32_t print_print_button = 10310;
inline constexpr int32_t print_help_button = 10323;
inline constexpr int32_t print_help_topic = 106;
inline constexpr int32_t print_scale_max = 275;

// Opens the dialog after ending a running slide show; false, opening
// nothing, while the Print or the Zoom dialog is open.
bool print_dialog(OutputwinContext& p, QWidget* parent);
bool dlg_print_eh(OutputwinContext& p, Dialog& win, const Event& e);

// A stored scale below 10 fits the view to the frame; any other sets it as
// the zoom.
void print_apply_scale(OutputwinContext& p, int32_t scale);
// The typed scale, when it is a whole number 1 to 275, becomes the zoom;
// anything else says "Must be 1 to 275".
void print_scale_typed(OutputwinContext& p, Dialog& win);
// Keeps the zoom as the print scale and the orientation in the document.
void print_store_settings(OutputwinContext& p, Dialog& win);
// Gives the view back the zoom and inversion it had when the dialog opened.
// Cancelled (Cancel, Esc, the close box), the dialog gives back its place
// too, so that the view is as it was: the fit at opening and a Ctrl drag
// moved it for the preview only. OK and Print keep the place the preview
// came to, where the next opening at the kept scale shows the same frame.
void print_restore_view(OutputwinContext& p, Dialog& win, bool cancelled = false);
// Sets the printer's orientation.
void print_set_orientation(OutputwinContext& p, bool landscape);

}  // namespace vp
