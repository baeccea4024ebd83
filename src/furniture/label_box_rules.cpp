/*
 * Works out, from its arguments alone, where the label box stands, how far a renamed object moves,
 * how a label splits and whether a link label calls for a formula run.
 */
#include "furniture/label_box_rules.h"

#include <algorithm>
#include <string_view>

#include "util/numbers.h"
#include "util/strings.h"

namespace vp {

QRect textbox_place(const QRect& view, QPoint anchor, int32_t text_width, int32_t min_width, int32_t text_height) {
    const int32_t width = std::clamp(text_width + 10, min_width, textbox_max_width);
    const int32_t left = view.left() + anchor.x() + 10;
    const int32_t top = view.top() + anchor.y() - 20;
    // The view's right edge as an exclusive coordinate, as the box's is.
    const int32_t view_right = view.left() + view.width();
    // In a view from 0 to 500, an anchor at 450 and a width of 80 give left 460 and an end at 540,
    // so the box moves by 40 to 420.
    const int32_t shift = std::max(left + width - view_right, 0);
    return QRect(left - shift, top, width, text_height + 1);
}

bool textbox_keeps_left_edge(int32_t shape) {
    switch (shape) {
    case 160:
    case 161:
    case 167:
    case 170:
    case 172: return true;
    default: return false;
    }
}

int32_t textbox_x_after_rename(int32_t x, int32_t shape, int32_t old_width, int32_t new_width) {
    if (!textbox_keeps_left_edge(shape)) return x;
    // Going from 40 to 45 wide adds 2, going back subtracts 2, so renaming back restores X.
    return x + (new_width - old_width) / 2;
}

char textbox_separator(int32_t index) {
    constexpr std::string_view separators = ";.:/\\|";
    if (index < 0 || index >= int32_t(separators.size())) return separators.front();
    return separators[size_t(index)];
}

TextboxPieces textbox_split(const std::string& text, char separator) {
    // util_split gives the last piece first.
    std::vector<std::string> pieces = util_split(text, separator);
    TextboxPieces out;
    // "a;b;c" arrives as c, b, a: a is the ID text, and c, b remain as children.
    out.id_text = pieces.back();
    pieces.pop_back();
    out.children = std::move(pieces);
    return out;
}

bool textbox_needs_recompute(const std::string& old_label, const std::string& new_label) {
    if (new_label == old_label) return false;
    // The empty test comes first because front() needs a character.
    return new_label.empty() || util_text_to_real(new_label).has_value() || new_label.front() == '=';
}

}  // namespace vp
