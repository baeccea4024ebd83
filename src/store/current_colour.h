// The current drawing colour: the palette index that new items, points and
// recoloured items take, with its colour value 0x00BBGGRR. It is kept beside
// the document so that every layer reads it directly; the toolbar shows it
// and changes it (a colour picked, a document loaded), and each change is
// announced as change_tools.
#pragma once

#include <cstdint>
#include <optional>

namespace vp {

struct StoreContext;

struct CurrentColour {
    int32_t index = 0;
    int32_t colour = 0;
    friend bool operator==(const CurrentColour&, const CurrentColour&) = default;
};

// The current colour; when none is recorded, the document's current-colour
// parameter gives the index (with its colour in the starting palette) and it
// is recorded. Nothing when that index names no palette colour.
std::optional<CurrentColour> doc_find_current_colour(StoreContext& p);
// The current colour as above; when there is none, palette index 0 with its
// colour as the palette shows it (complemented while Invert is on).
CurrentColour doc_current_colour(StoreContext& p);
// Records the current colour (nothing: none is recorded, so the next read
// takes the document's again) and announces change_tools when it differs.
void doc_set_current_colour(StoreContext& p, std::optional<CurrentColour> colour);

}  // namespace vp
