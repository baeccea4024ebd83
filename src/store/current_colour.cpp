#include "store/current_colour.h"

#include "formats/colour_values.h"
#include "store/context.h"
#include "store/menu_state.h"
#include "store/params.h"

namespace vp {

std::optional<CurrentColour> doc_find_current_colour(StoreContext& p) {
    if (!p.current_colour) {
        const int32_t index = doc_get_param(p.doc, param_current_colour);
        // Recording the document's colour changes nothing anyone shows: no
        // announcement.
        if (const std::optional<ColourValue> c = default_palette_colour(index))
            p.current_colour = CurrentColour{index, int32_t(*c)};
    }
    return p.current_colour;
}

CurrentColour doc_current_colour(StoreContext& p) {
    if (const std::optional<CurrentColour> c = doc_find_current_colour(p)) return *c;
    // Palette index 0 as the palette shows it: Invert complements it too.
    const ColourValue first = default_palette[0];
    return CurrentColour{0, int32_t(menu_is_checked(p, mid_invert) != 0 ? invert_colour(first) : first)};
}

void doc_set_current_colour(StoreContext& p, std::optional<CurrentColour> colour) {
    if (p.current_colour == colour) return;
    p.current_colour = colour;
    // The document keeps the colour as a save records it, so that choosing
    // another is a change of the document.
    if (colour) doc_set_param(p, param_current_colour, colour->index);
    doc_announce(p, change_tools);
}

}  // namespace vp
