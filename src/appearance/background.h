// The diagram's background: the fill of the whole window (a plain colour,
// a linear blend, five nested-shape blends, a repeating icon or a user
// bitmap) and the pattern drawn under each level's items.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/colours.h"
#include "platform/mapping.h"

namespace vp {

class DrawContext;
struct AppearanceContext;

// The colour of a palette index.
using PaletteColour = std::function<ColourValue(int32_t index)>;

inline constexpr int32_t fill_plain = 0;
inline constexpr int32_t fill_linear_blend = 1;
inline constexpr int32_t fill_repeating_icon = 7;
inline constexpr int32_t fill_user_bitmap = 8;

// The fill kinds by code (the list position equals the code).
inline constexpr std::array<std::string_view, 9> fill_kind_names{
    "Plain",         "Linear blend",   "Rect blend",         "Roundrect blend", "Ellip. blend",
    "circular blend", "Circular blend", "Repeating icon...", "User bitmap"};

// The level patterns in list order: code, name, and whether the figures
// are filled (the world map) or outlines.
struct LevelPatternRow {
    int32_t code;
    std::string_view name;
    bool filled;
};
inline constexpr std::array<LevelPatternRow, 11> level_pattern_rows{{
    {0, "None", false},
    {7, "Tunnel", false},
    {1, "Ellipses", false},
    {14, "Circles", false},
    {2, "Rectangles", false},
    {3, "Single Cross", false},
    {15, "Scale", false},
    {6, "Dotted Grid", false},
    {16, "Stars", false},
    {4, "World Map", true},
    {17, "Invisible", false},
}};
// The list position of a pattern code, -1 for a code without a row.
int32_t level_pattern_position(int32_t code);
// Whether a level pattern is drawn anew at every paint (the stars fall at
// random), so that no picture of it can stand for its next drawing.
bool bg_overlay_varies(int32_t code);

// Paints the fill of kind `fill` over the whole target under the base
// mapping in force: the colours of parameters 1 and 3, the icon of
// parameter 210, the bitmap named by string parameter 23. Unknown kinds
// paint nothing.
void bg_paint(AppearanceContext& p, DrawContext& dc, int32_t fill, const PaletteColour& palette);
// Draws a level's pattern under the level's mapping in force, in the colour
// of parameter 5; codes without a row draw nothing.
void bg_draw_overlay(AppearanceContext& p, DrawContext& dc, int32_t code, const PaletteColour& palette);

// The colour t of the way from a to b, each part rounded.
ColourValue bg_mix(ColourValue a, double wa, ColourValue b, double wb);
// The box of step i (1..9) of the shape blends, in diagram units.
Rct bg_blend_box(int32_t step);
// The figure a shape blend of kind 2..6 draws for a box.
void bg_blend_shape(DrawContext& dc, int32_t kind, const Rct& box);

// The world map: twelve polygons of diagram points.
const std::array<std::span<const Pnt>, 12>& bg_world_map();

}  // namespace vp
