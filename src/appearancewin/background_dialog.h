// The Background dialog: the fill kind and its two colours, the user
// bitmap, the current level's pattern, the pattern colour, the level size
// and the draw sequence, each written to the document and shown at once.
#pragma once

#include <string_view>

class QWidget;

namespace vp {

struct AppearancewinContext;

// Opens the modeless dialog; false, opening nothing, while one is open or
// when the document's fill kind or the current level's pattern is unknown.
bool bg_dialog(AppearancewinContext& p, QWidget* parent);
// Whether a chosen file name is a bitmap's: ends in ".bmp", case not counting.
bool bg_check_bitmap_name(std::string_view name);

}  // namespace vp
