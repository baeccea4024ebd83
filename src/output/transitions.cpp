/*
 * Turns an effect code into the complete list of rectangles to blacken, so the caller only has to
 * fill them in order. Codes and list positions differ, and the lookups translate between them by
 * way of closing_effects. Chance enters only through the RandomDraw passed in, and each number
 * drawn is clamped to its range before use.
 */
#include "output/transitions.h"

#include <algorithm>

namespace vp {

// The position is not the code: code 10 stands at position 1 and code 1 at position 2.
std::optional<int32_t> slideshow_effect_index(int32_t code) {
    for (size_t i = 0; i < closing_effects.size(); ++i)
        if (closing_effects[i].code == code) return int32_t(i);
    return std::nullopt;
}

std::optional<int32_t> slideshow_effect_code(int32_t index) {
    if (index < 0 || index >= int32_t(closing_effects.size())) return std::nullopt;
    return closing_effects[size_t(index)].code;
}

std::vector<std::string> slideshow_effect_names() {
    std::vector<std::string> names;
    for (const ClosingEffect& e : closing_effects) names.emplace_back(e.name);
    return names;
}

// Draws again as long as "None" comes up, so random must be able to give a position other than 0,
// or the loop does not end.
int32_t slideshow_random_effect(const RandomDraw& random) {
    const int32_t n = int32_t(closing_effects.size());
    for (;;) {
        const int32_t r = std::clamp(random(n), 0, n - 1);
        const int32_t code = closing_effects[size_t(r)].code;
        if (code != effect_none) return code;
    }
}

namespace {

constexpr int32_t s = transition_strip_width;

// Strip k covers the pixel rows 2k and 2k + 1; column does the same across the width.
Strip row(int32_t k, int32_t w) { return {0, s * k, w, s * k + s}; }
Strip column(int32_t k, int32_t h) { return {s * k, 0, s * k + s, h}; }

// "Random Dots": each cell gets a random number 0..999 as text; the cells
// are filled in the order of their texts sorted as text ("10" before "9"),
// cells of equal text in the order they were numbered.
std::vector<Strip> random_dots(int32_t w, int32_t h, const RandomDraw& random) {
    struct Cell {
        int32_t x, y;
        std::string text;
    };
    std::vector<Cell> cells;
    // The inclusive bound adds the cell that covers the remainder: a width of 100 gives columns 0
    // to 3, reaching to 112.
    for (int32_t x = 0; x <= w / transition_cell_size; ++x)
        for (int32_t y = 0; y <= h / transition_cell_size; ++y)
            cells.push_back({x, y, std::to_string(std::clamp(random(1000), 0, 999))});
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.text < b.text; });
    std::vector<Strip> out;
    out.reserve(cells.size());
    for (const Cell& c : cells) {
        const int32_t l = c.x * transition_cell_size, t = c.y * transition_cell_size;
        out.push_back({l, t, l + transition_cell_size, t + transition_cell_size});
    }
    return out;
}

}  // namespace

std::vector<Strip> transition_strips(int32_t code, int32_t w, int32_t h, const RandomDraw& random) {
    // Negative sizes count as 0, which still gives the strips or the cell at index 0.
    w = std::max(w, 0);
    h = std::max(h, 0);
    while (code == effect_random_select) code = slideshow_random_effect(random);
    std::vector<Strip> out;
    switch (code) {
    case 1:
        // The inclusive end covers the last line of an odd height: 101 gives strips 0 to 50, the
        // last from 100 to 102. With an even height that strip lies wholly beyond the area.
        for (int32_t i = 0, n = h / 2; i <= n; ++i) out.push_back(row(i, w));
        break;
    case 2:
        for (int32_t i = 0, n = h / 2; i <= n; ++i) out.push_back(row(n - i, w));
        break;
    case 3:
        for (int32_t i = 0, n = w / 2; i <= n; ++i) out.push_back(column(n - i, h));
        break;
    case 4:
        for (int32_t i = 0, n = w / 2; i <= n; ++i) out.push_back(column(i, h));
        break;
    case 5:
        // Strips come in pairs from both ends and meet at n: with a height of 100, n is 25 and the
        // pairs run 0 and 50, 1 and 49, up to 25 twice.
        for (int32_t i = 0, n = h / 4; i <= n; ++i) {
            out.push_back(row(i, w));
            out.push_back(row(2 * n - i, w));
        }
        break;
    case 6:
        for (int32_t i = 0, n = w / 4; i <= n; ++i) {
            out.push_back(column(i, h));
            out.push_back(column(2 * n - i, h));
        }
        break;
    case 7:
        // Starts in the middle, where the first pair is the same strip twice, and moves outwards.
        for (int32_t i = 0, n = h / 4; i <= n; ++i) {
            out.push_back(row(n - i, w));
            out.push_back(row(n + i, w));
        }
        break;
    case 8:
        for (int32_t i = 0, n = w / 4; i <= n; ++i) {
            out.push_back(column(n - i, h));
            out.push_back(column(n + i, h));
        }
        break;
    case effect_random_dots: out = random_dots(w, h, random); break;
    default: break;
    }
    return out;
}

}  // namespace vp
