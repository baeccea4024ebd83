// The slide-show closing effects and the transitions that blacken the view
// when a document is left: two-pixel strips sweeping across it, or 28-pixel
// cells in random order. The geometry is in device pixels of the view's
// client area (origin top left, Y down); drawing is the caller's.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vp {

// The closing effects in the order of the Slideshow Settings list.
struct ClosingEffect {
    int32_t code;
    const char* name;
};
inline constexpr std::array<ClosingEffect, 11> closing_effects{{
    {0, "None"},
    {10, "Random Select"},
    {1, "Downwards"},
    {2, "Upwards"},
    {3, "Towards Left"},
    {4, "Towards Right"},
    {5, "Contract Vert"},
    {6, "Contract Horz"},
    {7, "Expand Vert"},
    {8, "Expand Horz"},
    {9, "Random Dots"},
}};
inline constexpr int32_t effect_none = 0;
inline constexpr int32_t effect_random_dots = 9;
inline constexpr int32_t effect_random_select = 10;

// The list position of an effect code; nothing for a code without a row.
std::optional<int32_t> slideshow_effect_index(int32_t code);
// The code at a list position; nothing outside the list.
std::optional<int32_t> slideshow_effect_code(int32_t index);
std::vector<std::string> slideshow_effect_names();

// Draws uniformly from 0..n-1.
using RandomDraw = std::function<int32_t(int32_t)>;

// A random effect code other than "None" (it may be "Random Select").
int32_t slideshow_random_effect(const RandomDraw& random);

// A rectangle filled black, right and bottom edges exclusive.
struct Strip {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Strip&, const Strip&) = default;
};

// Every strip or cell a transition fills, in drawing order, over a client
// area of width w and height h. "Random Select" first draws a drawn effect
// code; "None" and unknown codes fill nothing. The last strip may reach one
// strip beyond the area.
std::vector<Strip> transition_strips(int32_t code, int32_t w, int32_t h, const RandomDraw& random);

inline constexpr int32_t transition_strip_width = 2;
inline constexpr int32_t transition_cell_size = 28;

}  // namespace vp
