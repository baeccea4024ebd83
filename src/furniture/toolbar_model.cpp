/*
 * Keeps the toolbar's buttons, styles, band and palettes as plain data and works out which cell or
 * box lies where. A style is a list of button indices; tbar_set_band turns such a list into band
 * entries and puts the palette right behind them. Hit testing measures from the current style's
 * button count, while the palette's drawing rectangles start at palette_start, so the two agree as
 * long as the band was made from the current style with no index skipped. Pressed and disabled
 * marks are band positions, not button indices.
 */
#include "furniture/toolbar_model.h"

#include <algorithm>

#include "util/format.h"

namespace vp {

namespace {

// A rectangle given by its left, top, right and bottom edges.
QRect ltrb(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

// An index from a list is tested here before it is used as a subscript into tbar_buttons(), whose
// rows run 0..19.
bool names_button(int32_t i) { return i >= 0 && i < tbar_button_count; }

}  // namespace

const std::array<ToolbarButton, tbar_button_count>& tbar_buttons() {
    // Row order matters: tbar_set_band and the window take a button by subscript, so the row at
    // place i has to carry index i.
    static const std::array<ToolbarButton, tbar_button_count> rows = {{
        {0, 11075, 10796, "Close", "Close TextBox, TextWindows"},
        {1, 11063, 10746, "Save", "Save current file"},
        {2, 11007, 10758, "Undo", "Undo previous step"},
        {3, 10969, 10759, "Redo", "Redo an Undo"},
        {4, 11073, 10761, "Cut", "Cut texts, objects, shapes"},
        {5, 11074, 10762, "Copy", "Copy texts, objects, shapes"},
        {6, 11064, 10763, "Paste", "Paste texts, objects, shapes, bitmaps"},
        {7, 11066, 10743, "Home", "Goto Homefile"},
        {8, 11082, 10744, "Back", "Goto previous file"},
        {9, 11069, 10745, "Forward", "Goto next file"},
        {10, 10981, 10893, "Toolbox", "Toggle Toolbox"},
        {11, 10970, 10830, "Connect A-B", "Connect 2 marked objects"},
        {12, 11060, 10783, "Fit ", "Zoom to fit window"},
        {13, 11059, 10790, "Centralize", "Center (0,0) at current level"},
        {14, 11061, 10866, "Analyze", "Open Analyzer"},
        {15, 11076, 10867, "Checklists", "Checklists"},
        {16, 11068, 10868, "Questions", "Generate Questions"},
        {17, 11045, 10870, "Generator", "Generate Ideas"},
        {18, 11062, 10906, "Compute", "Re-compute expressions"},
        {19, 11067, 10908, "Help", "Help Contents"},
    }};
    return rows;
}

const ToolbarButton* tbar_button_by_bitmap(int32_t bitmap) {
    for (const ToolbarButton& b : tbar_buttons())
        if (b.bitmap == bitmap) return &b;
    return nullptr;
}

ToolbarState::ToolbarState() { tbar_reset(*this); }

void tbar_reset(ToolbarState& s) {
    s.styles = {
        {0, {1, 2, 4, 5, 6, 7, 8, 11, 12, 13}, 1, "Standard Vert"},
        {1, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19}, 0, "Standard Horz"},
        {2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 0, "Extended Horz"},
        {3, {0, 1, 7, 8, 9, 10}, 0, "Viewing"},
    };
    s.style = 1;
    s.old_style.reset();
    s.band.clear();
    s.pressed.reset();
    s.disabled.clear();
    s.orientation = 1;
    s.palette = 1;
    // Holds until tbar_set_band computes the start from the length of the band.
    s.palette_start = 99;
    s.colours = default_palette;
    // The table has just lost its user styles, so the next tbar_create has to read them from the
    // settings again.
    s.user_styles_loaded = false;
}

std::string tbar_user_style_key(int32_t n) { return "Toolbar" + std::to_string(n); }

bool tbar_load_user_style(ToolbarState& s, int32_t n, const std::vector<int32_t>& setting) {
    // The size test stands first: the later parts read setting[0] and step two past the beginning,
    // which a shorter list does not have. The second element is not checked, since nothing here
    // reads it.
    const bool good = setting.size() >= 2 && (setting[0] == 0 || setting[0] == 1) &&
                      std::all_of(setting.begin() + 2, setting.end(), names_button);
    const std::vector<int32_t>& list = good ? setting : tbar_default_user_style;
    // User style n is kept under number n + 3, behind the built-in 0..3, so 1..4 become 4..7. An
    // earlier record of that number goes first, so loading twice leaves one record.
    s.styles.erase(std::remove_if(s.styles.begin(), s.styles.end(),
                                  [&](const ToolbarStyle& st) { return st.number == n + 3; }),
                   s.styles.end());
    // The record goes to the end of the table whatever its number; tbar_sort_styles restores
    // number order. From the default list {0, 1, 1, 7, 8, 11, 12, 13} come orientation 0 and
    // buttons 1, 7, 8, 11, 12, 13.
    s.styles.push_back(ToolbarStyle{n + 3, std::vector<int32_t>(list.begin() + 2, list.end()), list[0],
                                    "User defined " + std::to_string(n)});
    return good;
}

std::vector<int32_t> tbar_user_style_setting(const ToolbarState& s, int32_t n) {
    const ToolbarStyle* st = tbar_style(s, n + 3);
    if (!st) return tbar_default_user_style;
    // Mirrors tbar_load_user_style, so a setting it accepted comes back the same, except that the
    // second element is always written as 1.
    std::vector<int32_t> list = {st->orientation, 1};
    list.insert(list.end(), st->buttons.begin(), st->buttons.end());
    return list;
}

// The pointer leads into s.styles: loading, sorting or resetting styles can leave it dangling or
// on another record.
const ToolbarStyle* tbar_style(const ToolbarState& s, int32_t number) {
    for (const ToolbarStyle& st : s.styles)
        if (st.number == number) return &st;
    return nullptr;
}

void tbar_sort_styles(ToolbarState& s) {
    std::stable_sort(s.styles.begin(), s.styles.end(),
                     [](const ToolbarStyle& a, const ToolbarStyle& b) { return a.number < b.number; });
}

void tbar_set_band(ToolbarState& s, const std::vector<int32_t>& buttons) {
    s.band.clear();
    for (int32_t i : buttons)
        if (names_button(i)) s.band.push_back(BandEntry{i, tbar_buttons()[size_t(i)].bitmap});
    // Counts the entries taken, not the indices given: ten valid buttons put the palette at 28 *
    // 10 = 280.
    s.palette_start = tbar_cell * int32_t(s.band.size());
}

std::optional<int32_t> tbar_band_position_of_bitmap(const ToolbarState& s, int32_t bitmap) {
    for (size_t i = 0; i < s.band.size(); ++i)
        if (s.band[i].bitmap == bitmap) return int32_t(i);
    return std::nullopt;
}

void tbar_set_button_disabled(ToolbarState& s, int32_t position, int32_t enabled) {
    auto it = std::find(s.disabled.begin(), s.disabled.end(), position);
    // A position is listed at most once, so one erase is enough. The next test asks for enabled ==
    // 0 first and so does not look at the erased iterator. Values other than 0 and 1 change
    // nothing.
    if (enabled == 1 && it != s.disabled.end()) s.disabled.erase(it);
    if (enabled == 0 && it == s.disabled.end()) s.disabled.push_back(position);
}

// A disabled button looks the same as a pressed one; the window also asks this to refuse a press
// on it.
bool tbar_button_sunken(const ToolbarState& s, int32_t position) {
    if (s.pressed && s.pressed->first == position) return true;
    return std::find(s.disabled.begin(), s.disabled.end(), position) != s.disabled.end();
}

int32_t tbar_style_button_count(const ToolbarState& s) {
    const ToolbarStyle* st = tbar_style(s, s.style);
    return st ? int32_t(st->buttons.size()) : 0;
}

std::optional<ColourValue> tbar_palette_color(const ToolbarState& s, int32_t index) {
    // Tested while still signed: a negative index cast to size_t would become a huge subscript.
    if (index < 0 || index >= palette_size) return std::nullopt;
    return s.colours[size_t(index)];
}

std::optional<int32_t> tbar_colour_index_of(const ToolbarState& s, ColourValue colour) {
    for (int32_t i = 0; i < palette_size; ++i)
        if (s.colours[size_t(i)] == colour) return i;
    return std::nullopt;
}

void tbar_invert(ToolbarState& s) {
    for (ColourValue& c : s.colours) c = invert_colour(c);
}

std::optional<CurrentColour> tbar_document_colour(const ToolbarState& s, int32_t document_index) {
    const std::optional<ColourValue> c = tbar_palette_color(s, document_index);
    if (!c) return std::nullopt;
    return CurrentColour{document_index, int32_t(*c)};
}

namespace {

// Box of Palette 1 or 2 (kind) under the point, the palette starting at base.
ToolbarHit palette_cell(bool left, QPoint p, int32_t kind, int32_t base) {
    if (left) {
        // Two columns 14 wide and rows 12 high, numbered across and then down. With base 280 the
        // point (20, 300) gives col 1, row 1, position 3 and the edges 14, 292, 28, 304. The
        // position is not capped at 15: row 8, behind the boxes, yields 16 and 17, which the
        // window takes as the swatch.
        const int32_t col = p.x() / 14, row = (p.y() - base) / 12;
        return {kind, 2 * row + col, ltrb(14 * col, base + 12 * row, 14 * col + 14, base + 12 * row + 12)};
    }
    // On a lying band the axes swap, and the numbers go down a column of two before moving right,
    // as in tbar_box_rect.
    const int32_t row = p.y() / 14, col = (p.x() - base) / 12;
    return {kind, row + 2 * col, ltrb(base + 12 * col, 14 * row, base + 12 * col + 12, 14 * row + 14)};
}

// Six Hats box at distance d along the band.
ToolbarHit hat_cell(bool left, int32_t d, int32_t base) {
    // Behind the sixth box k goes on to 6 and more; the window takes 6 as the swatch.
    const int32_t k = (d - base) / 12;
    return {3, k, left ? ltrb(0, base + 12 * k, 28, base + 12 * k + 12) : ltrb(base + 12 * k, 0, base + 12 * k + 12, 28)};
}

}  // namespace

ToolbarHit tbar_hit_test(const ToolbarState& s, bool left, QPoint p) {
    const int32_t count = tbar_style_button_count(s);
    const int32_t d = left ? p.y() : p.x();
    // For a button, the distance along the band alone decides. With ten buttons 279 / 28 is 9, the
    // last one, and 280 goes on to the palette.
    if (d / tbar_cell < count) return {0, d / tbar_cell, tbar_button_rect(left, d / tbar_cell)};
    if (s.palette != 3) return palette_cell(left, p, s.palette, tbar_cell * count);
    return hat_cell(left, d, tbar_cell * count);
}

std::optional<ToolbarHit> tbar_cell_at(const ToolbarState& s, bool left, QPoint p, int32_t kind) {
    const int32_t count = tbar_style_button_count(s);
    const int32_t d = left ? p.y() : p.x();
    switch (kind) {
    case 0:
        // Unlike in tbar_hit_test, a point behind the last button is not passed on to the palette.
        if (d / tbar_cell >= count) return std::nullopt;
        return ToolbarHit{0, d / tbar_cell, tbar_button_rect(left, d / tbar_cell)};
    case 1:
    case 2:
        if (s.palette != kind) return std::nullopt;
        return palette_cell(left, p, kind, tbar_cell * count);
    case 3: return hat_cell(left, d, tbar_cell * count);
    default: return std::nullopt;
    }
}

QRect tbar_button_rect(bool left, int32_t position) {
    return left ? ltrb(0, tbar_cell * position, tbar_cell, tbar_cell * position + tbar_cell)
                : ltrb(tbar_cell * position, 0, tbar_cell * position + tbar_cell, tbar_cell);
}

QRect tbar_box_rect(const ToolbarState& s, bool left, int32_t n) {
    const int32_t S = s.palette_start;
    if (left) {
        const int32_t col = n % 2, row = n / 2;
        // One pixel wider and higher than the 14 by 12 cell of palette_cell, so that neighbouring
        // frames share a line.
        return ltrb(14 * col, S + 12 * row, 14 * col + 15, S + 12 * row + 13);
    }
    const int32_t col = n / 2, row = n % 2;
    return ltrb(S + 12 * col, 14 * row, S + 12 * col + 13, 14 * row + 15);
}

QRect tbar_hat_rect(const ToolbarState& s, bool left, int32_t k) {
    const int32_t S = s.palette_start;
    return left ? ltrb(0, S + 12 * k, 27, S + 12 * k + 13) : ltrb(S + 12 * k, 0, S + 12 * k + 13, 28);
}

QRect tbar_swatch_rect(const ToolbarState& s, bool left) {
    // Six hat boxes take 6 * 12 pixels plus the closing frame line, hence 73; sixteen palette
    // boxes stand in eight pairs of 12, hence 96.
    const int32_t at = s.palette_start + (s.palette == 3 ? 73 : 96);
    return left ? ltrb(0, at, 27, at + 15) : ltrb(at, 0, at + 15, 27);
}

std::optional<std::pair<std::string, std::string>> tbar_palette_tip(int32_t kind, int32_t position) {
    if (kind == 3 && position >= 0 && position < 6) {
        const SixHatsColour& h = six_hats_colours[size_t(position)];
        return std::pair{std::string(h.name), std::string(h.description)};
    }
    if ((kind == 1 || kind == 2) && position >= 0 && position < 16) {
        // Palette 2 continues the numbers of Palette 1: kind 2 at position 3 gives 16 + 3, "Color
        // 19".
        const std::string tip = "Color " + std::to_string((kind - 1) * 16 + position);
        return std::pair{tip, util_format("Palette % : %", {kind, tip})};
    }
    return std::nullopt;
}

}  // namespace vp
