// What the main-menu commands ask of the toolbar's palette: the choice of
// the palette it offers.
#pragma once

#include <cstdint>

namespace vp {

class PaletteMenuService {
public:
    virtual ~PaletteMenuService() = default;
    // Palette 1 (10889), Palette 2 (10890) or Six Hats (10891): checks that
    // item alone, records the palette and repaints the toolbar's palette.
    virtual void tbar_palette_menu(int32_t tag) = 0;
};

}  // namespace vp
