// The status window's handler and the commands it carries out: the areas'
// click commands and the commands of its context menu 10646.
#pragma once

#include <QPoint>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/colours.h"
#include "formats/command_ids.h"
#include "platform/event.h"

namespace vp {

struct FurnitureContext;
class StatusWindow;

inline constexpr int32_t status_help_topic = 146;
inline constexpr std::string_view message_history_file = "message.txt";
inline constexpr std::string_view no_more_message = "No more message";
inline constexpr std::string_view no_clipboard_text = "No text in Clipboard";
// The context menu opens this far above the click.
inline constexpr int32_t status_menu_raise = 160;
// The distance from the message area's right end that "Respond to
// Message" asks about.
inline constexpr int32_t respond_distance = 50;

// The handler: true when the event was handled.
bool win_status_eh(FurnitureContext& p, StatusWindow& w, const Event& e);

// The command of a click on area id (released wherever the pointer is);
// pointer is the pointer's place in the window, for the message area.
void status_button_click(FurnitureContext& p, int32_t id, QPoint pointer);

// Posts a message to the ticker with the "Hint" setting in force
// (furniture/message_queue.h); the message area shows it as the ticker
// reaches it.
bool status_post(FurnitureContext& p, int32_t kind, ColourValue colour, const std::string& text, int32_t ref);

}  // namespace vp
