// The commands of the view's context menus (objects, links, shapes, the
// background, points and the slide show). The view records what a menu was
// opened on in popup_menu_inst_ before it shows the menu; each command takes
// that record, marks its target and acts. Without a record (a command sent
// again by Repeat, or by another part) a command does nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace vp {

struct Program;

inline constexpr std::string_view step_front_back = "Front/Back";
inline constexpr std::string_view step_paste_label = "Paste Label";
inline constexpr std::string_view step_reverse_link = "Reverse Link";
inline constexpr std::string_view link_exists_note = "A Link already exists";

// Runs context-menu command id; false when id is none of them, or its
// clause failed (no record, no such item), so that the default processing
// runs.
bool app_context_command(Program& p, int32_t id);

// The open-menu record's 16-bit value read back as a signed coordinate.
constexpr int32_t app_word_to_int(uint16_t w) { return w > 32767 ? int32_t(w) - 65536 : int32_t(w); }

// Takes the open-menu record and marks its target: the object alone among
// the objects (shapes and links keep their marks), the link or the shape as
// the only marked item. False when there is no record.
bool app_popup_mark_object(Program& p);
bool app_popup_mark_link(Program& p);
bool app_popup_mark_shape(Program& p);

}  // namespace vp
