// The stand-in for the objects library's palette: with no toolbar, each
// index has its default colour.
#pragma once

#include <memory>
#include <optional>

#include "fakes/stand_ins/tag.h"
#include "formats/colour_values.h"
#include "objects/palette_service.h"

namespace vp::test {

class DefaultPalette : public PaletteService {
public:
    std::optional<int32_t> tbar_palette_color(int32_t index) override {
        const std::optional<ColourValue> c = default_palette_colour(index);
        if (!c) return std::nullopt;
        return int32_t(*c);
    }
};

VP_STAND_IN(PaletteService, DefaultPalette)

}  // namespace vp::test
