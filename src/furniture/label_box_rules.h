// The rules of the in-place label box that need no window: where the box
// stands beside its anchor, how a renamed object's X follows its label,
// the separator that splits an object label into children, and when a new
// link label makes the formulas run again.
#pragma once

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

namespace vp {

inline constexpr int32_t textbox_mode_object = 1;
inline constexpr int32_t textbox_mode_link = 2;
// The widest a box grows, in pixels.
inline constexpr int32_t textbox_max_width = 300;
// The narrowest box of an object label and of a link label.
inline constexpr int32_t textbox_min_width_object = 80;
inline constexpr int32_t textbox_min_width_link = 60;

// The box's rectangle in the coordinates of the view's parent: view is the
// view's rectangle there, anchor the anchor point in the view's pixels,
// text_width the width of the current text, text_height its line height.
// The box is as wide as the text and 10 more, at least min_width and at
// most 300; it stands 10 right of and 20 above the anchor, one pixel higher
// than a line; one that would pass the view's right edge moves left by the
// overflow, never right and never up or down.
QRect textbox_place(const QRect& view, QPoint anchor, int32_t text_width, int32_t min_width, int32_t text_height);

// Whether an object of this shape is drawn from its left edge, so that its
// X follows half the change of its label's width (bar, box, the two line
// shapes and symbol).
bool textbox_keeps_left_edge(int32_t shape);
// The X of an object renamed from a label old_width wide to one new_width
// wide (the half change truncated toward zero).
int32_t textbox_x_after_rename(int32_t x, int32_t shape, int32_t old_width, int32_t new_width);

// The separator of index 0..5 of the ID separation setting (";.:/\|"); the
// semicolon for an index outside.
char textbox_separator(int32_t index);

// An object label split at the separator: the first piece is the ID text,
// the others (the last piece first) become children.
struct TextboxPieces {
    std::string id_text;
    std::vector<std::string> children;
};
TextboxPieces textbox_split(const std::string& text, char separator);

// Whether a link label changed from old_label to new_label makes the
// formulas run again: it changed, and it is empty, reads as a number or
// begins with "=".
bool textbox_needs_recompute(const std::string& old_label, const std::string& new_label);

}  // namespace vp
