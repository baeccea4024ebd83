// What the dialog services ask of the toolbar's palette.
#pragma once

#include <cstdint>
#include <optional>

namespace vp {

class PaletteService {
public:
    virtual ~PaletteService() = default;
    // The colour value 0x00BBGGRR of palette index 0..31; nothing for any
    // other index.
    virtual std::optional<int32_t> tbar_palette_color(int32_t index) = 0;
};

}  // namespace vp
