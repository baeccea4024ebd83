// Colour values and the program's colour table.
//
// A colour value is the platform's 0x00BBGGRR word: red + 256 x green +
// 65536 x blue, each component 0..255. Documents store palette indices; the
// toolbar's palette turns them into colour values. This file holds the one
// table of the palette's 32 colours as the program starts with them, and the
// six colours of the "Six Hats" palette, which the toolbar model seeds its
// tables from. It needs no Qt, so the store reads it too; the conversions to
// and from QColor are in platform/colours.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vp {

using ColourValue = uint32_t;

constexpr ColourValue rgb_value(int red, int green, int blue) {
    return ColourValue(red & 0xFF) | (ColourValue(green & 0xFF) << 8) | (ColourValue(blue & 0xFF) << 16);
}
constexpr int colour_red(ColourValue c) { return int(c & 0xFF); }
constexpr int colour_green(ColourValue c) { return int((c >> 8) & 0xFF); }
constexpr int colour_blue(ColourValue c) { return int((c >> 16) & 0xFF); }

// The complementary colour: every component becomes 255 minus itself.
constexpr ColourValue invert_colour(ColourValue c) { return 0xFFFFFFu - (c & 0xFFFFFFu); }

inline constexpr ColourValue colour_black = 0x000000;
inline constexpr ColourValue colour_white = 0xFFFFFF;

inline constexpr int palette_size = 32;

// The palette as the program starts with it. Palette 1 shows the indices
// 0..15, Palette 2 the indices 16..31.
inline constexpr std::array<ColourValue, palette_size> default_palette = {
    rgb_value(0, 0, 0),        // 0 black
    rgb_value(0, 0, 128),      // 1
    rgb_value(0, 0, 255),      // 2 blue
    rgb_value(0, 128, 0),      // 3
    rgb_value(255, 0, 0),      // 4 red
    rgb_value(128, 0, 0),      // 5
    rgb_value(128, 0, 255),    // 6
    rgb_value(255, 0, 255),    // 7
    rgb_value(0, 128, 128),    // 8
    rgb_value(128, 128, 0),    // 9
    rgb_value(128, 128, 128),  // 10
    rgb_value(192, 192, 192),  // 11
    rgb_value(0, 255, 0),      // 12
    rgb_value(0, 255, 255),    // 13
    rgb_value(255, 255, 0),    // 14
    rgb_value(255, 255, 255),  // 15 white
    rgb_value(63, 63, 63),     // 16
    rgb_value(80, 0, 160),     // 17
    rgb_value(0, 95, 128),     // 18
    rgb_value(0, 63, 63),      // 19
    rgb_value(255, 64, 64),    // 20
    rgb_value(160, 0, 0),      // 21
    rgb_value(0, 127, 255),    // 22
    rgb_value(255, 0, 127),    // 23
    rgb_value(127, 127, 255),  // 24
    rgb_value(127, 63, 0),     // 25
    rgb_value(194, 194, 58),   // 26
    rgb_value(255, 127, 63),   // 27
    rgb_value(128, 255, 0),    // 28
    rgb_value(127, 255, 255),  // 29
    rgb_value(0, 255, 127),    // 30
    rgb_value(255, 255, 127),  // 31
};

// The "Six Hats" palette: its own ids, never inverted. Name is the tool-tip
// text, description the status-line text.
struct SixHatsColour {
    int32_t id;
    ColourValue colour;
    std::string_view name;
    std::string_view description;
};

inline constexpr std::array<SixHatsColour, 6> six_hats_colours = {{
    {100, rgb_value(0, 0, 255), "Controlling", "Control, summarize, manage"},
    {101, rgb_value(255, 255, 0), "Constructive", "Constructive, optimistic, strong pts"},
    {102, rgb_value(255, 0, 0), "Emotional", "Emotional, feeling, intuition"},
    {103, rgb_value(0, 255, 0), "Creative", "Creative, new, speculate, alternative"},
    {104, rgb_value(255, 255, 255), "Factual", "Objective, facts and figures"},
    {105, rgb_value(0, 0, 0), "Negative", "Negative, cautious, anticip. problems"},
}};

// The colour of a palette index in the starting palette; nothing outside
// 0..31 (the Six Hats ids are not palette indices).
constexpr std::optional<ColourValue> default_palette_colour(int32_t index) {
    if (index < 0 || index >= palette_size) return std::nullopt;
    return default_palette[size_t(index)];
}

}  // namespace vp
