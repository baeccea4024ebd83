// The toolbar's data: its twenty buttons, the eight styles (four built in,
// four the user defines and the settings keep as "Toolbar1".."Toolbar4"),
// the band shown now with its pressed and disabled marks, the 32-colour
// palette with Invert, the Six Hats colours and the palette shown (the
// current drawing colour is the store's, store/current_colour.h); and the geometry of the band: which button cell
// or palette box lies under a point of the toolbar window.
//
// Everything here takes the toolbar's state as a parameter; the window
// (furniture/toolbar_window.h) paints it and handles the mouse.
#pragma once

#include <QRect>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/colours.h"
#include "store/current_colour.h"

namespace vp {

inline constexpr int32_t tbar_button_count = 20;
inline constexpr int32_t tbar_cell = 28;
// Bitmaps of the buttons whose enabled state follows the menu.
inline constexpr int32_t tbar_bitmap_save = 11063;
inline constexpr int32_t tbar_bitmap_back = 11082;
inline constexpr int32_t tbar_bitmap_forward = 11069;

// but_(Index, BitmapResId, MenuCommand, Label, Tip).
struct ToolbarButton {
    int32_t index;
    int32_t bitmap;
    int32_t command;
    const char* label;
    const char* tip;
};
const std::array<ToolbarButton, tbar_button_count>& tbar_buttons();
// The button with this bitmap; nullptr when none.
const ToolbarButton* tbar_button_by_bitmap(int32_t bitmap);

// style_(StyleNo, ButtonCount, ButtonList, Orientation, Name).
struct ToolbarStyle {
    int32_t number = 0;
    std::vector<int32_t> buttons;
    int32_t orientation = 0;  // 0 top, 1 left
    std::string name;
};

// butseq_(Position, ButtonIndex, BitmapResId).
struct BandEntry {
    int32_t button = 0;
    int32_t bitmap = 0;
};

struct ToolbarState {
    ToolbarState();
    std::vector<ToolbarStyle> styles;  // in table order
    int32_t style = 1;                 // style0_
    std::optional<int32_t> old_style;  // old_style_if_cancel_
    std::vector<BandEntry> band;       // by position
    std::optional<std::pair<int32_t, QRect>> pressed;
    std::vector<int32_t> disabled;     // band positions
    int32_t orientation = 1;           // orient0_: 1 left, 0 top, 2 none
    int32_t palette = 1;               // 1 Palette 1, 2 Palette 2, 3 Six Hats
    int32_t palette_start = 99;
    std::array<ColourValue, palette_size> colours{};
    bool user_styles_loaded = false;
};

// The built-in styles 0..3 and a fresh palette.
void tbar_reset(ToolbarState& s);

// The key of user style n (1..4): "Toolbar" and the digit.
std::string tbar_user_style_key(int32_t n);
// The setting a missing user style reads as.
inline const std::vector<int32_t> tbar_default_user_style = {0, 1, 1, 7, 8, 11, 12, 13};
// Adds user style n from its setting list [Orientation, 1, Button...]. A
// list shorter than two, an orientation outside 0..1 or an index that
// names no button is not taken: the default list is used instead. Answers
// whether the setting was taken as it stood.
bool tbar_load_user_style(ToolbarState& s, int32_t n, const std::vector<int32_t>& setting);
// The setting list of user style n.
std::vector<int32_t> tbar_user_style_setting(const ToolbarState& s, int32_t n);
const ToolbarStyle* tbar_style(const ToolbarState& s, int32_t number);
// Puts the style table in number order.
void tbar_sort_styles(ToolbarState& s);

// Makes the list the band (indices that name no button are skipped) and
// sets the palette start behind it.
void tbar_set_band(ToolbarState& s, const std::vector<int32_t>& buttons);
// The first band position that shows the button with this bitmap.
std::optional<int32_t> tbar_band_position_of_bitmap(const ToolbarState& s, int32_t bitmap);
void tbar_set_button_disabled(ToolbarState& s, int32_t position, int32_t enabled);
bool tbar_button_sunken(const ToolbarState& s, int32_t position);
// The button count of the current style (0 without its record).
int32_t tbar_style_button_count(const ToolbarState& s);

// The value of a palette index; nothing outside 0..31.
std::optional<ColourValue> tbar_palette_color(const ToolbarState& s, int32_t index);
// The first palette index holding the colour value.
std::optional<int32_t> tbar_colour_index_of(const ToolbarState& s, ColourValue colour);
// Complements every palette colour (the current colour, kept by the store,
// keeps its value).
void tbar_invert(ToolbarState& s);
// The document's colour index with its value in this palette, as the current
// colour takes it when a document is loaded; nothing when the index has no
// palette entry.
std::optional<CurrentColour> tbar_document_colour(const ToolbarState& s, int32_t document_index);

// What lies under a point: Kind 0 a button cell, 1 or 2 a box of Palette 1
// or 2, 3 a Six Hats box; Position the band or palette position.
struct ToolbarHit {
    int32_t kind = 0;
    int32_t position = 0;
    QRect rect;
    friend bool operator==(const ToolbarHit&, const ToolbarHit&) = default;
};
// left: the band stands on the left. Always gives a result.
ToolbarHit tbar_hit_test(const ToolbarState& s, bool left, QPoint point);
// The cell of the given kind under the point; nothing when there is none.
std::optional<ToolbarHit> tbar_cell_at(const ToolbarState& s, bool left, QPoint point, int32_t kind);

// Drawing geometry: the button cell, palette box n (0..15), Six Hats box k
// (0..5) and the current-colour swatch, as drawn.
QRect tbar_button_rect(bool left, int32_t position);
QRect tbar_box_rect(const ToolbarState& s, bool left, int32_t n);
QRect tbar_hat_rect(const ToolbarState& s, bool left, int32_t k);
QRect tbar_swatch_rect(const ToolbarState& s, bool left);

// The tip over a palette box: tip text and status text; nothing over the
// swatch and the empty band after it.
std::optional<std::pair<std::string, std::string>> tbar_palette_tip(int32_t kind, int32_t position);

}  // namespace vp
