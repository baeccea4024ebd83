// Slide shows: the Slideshow Settings dialog (the document's opening sound
// and closing effect, and the switch of all effects for the run), the
// closing transition drawn over the view when a document is left, and the
// opening sound of the document loaded. Effects are off at every start.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "output/transitions.h"

class QWidget;

namespace vp {

struct OutputwinContext;
class Dialog;
class DrawContext;
struct Event;

inline constexpr int32_t slideshow_sound_field = 10151;
inline constexpr int32_t slideshow_browse_button = 10152;
inline constexpr int32_t slideshow_effect_list = 10149;
inline constexpr int32_t slideshow_disable_check = 10153;

// Runs the modal dialog; true when OK stored the settings in the document.
bool slideshow_settings_dialog(OutputwinContext& p, QWidget* parent);
bool dlg_slideshow_eh(OutputwinContext& p, Dialog& win, const Event& e);

bool slideshow_effects_on(const OutputwinContext& p);
void slideshow_toggle_effects(OutputwinContext& p);

// Fills the strips of the transition of code black, one after the other,
// over a device area w x h (origin top left, Y down).
// drawn, when given, is told after each strip.
void bg_draw_transition(DrawContext& dc, int32_t code, int32_t w, int32_t h, const RandomDraw& random,
                        const std::function<void(const Strip&)>& drawn = {});
// The closing transition of the document being left, on the view's canvas,
// each strip shown as it is drawn; nothing for code 0, with effects off or
// without a view.
void bg_closing_effect(OutputwinContext& p, int32_t code);
// Plays the opening sound while effects are on; nothing for an empty name.
void slideshow_opening_sound(OutputwinContext& p, const std::string& name);

}  // namespace vp
