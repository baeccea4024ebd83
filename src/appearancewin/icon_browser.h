// The Icon Browser: picks the current icon from a page of 8 x 8 icons
// filtered by category, and makes, edits and deletes the user's own icons.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace vp {

struct AppearancewinContext;
struct IconRow;

// Runs the browser modally over parent. True when it ends with Insert (the
// chosen icon is then current); after Cancel the icon current at opening is
// current again.
bool icon_choose_dialog(AppearancewinContext& p, QWidget* parent);

// The icons the browser lists under a category filter: the rows carrying
// every bit of mask whose icon is available, in table order.
std::vector<int32_t> icon_visible_list(AppearancewinContext& p, const std::vector<IconRow>& table, uint16_t mask);
// The visible entry a click at (x, y) of the page chooses, or nothing.
std::optional<int32_t> icon_entry_at(int32_t x, int32_t y, int32_t page, int32_t count);

}  // namespace vp
