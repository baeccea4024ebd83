// Drawing one object of the diagram by its shape code: the outline filled
// with the brush the view selected, thick lines around the label, the label
// alone in an enlarged font, a picture file or an icon; the raised-edge
// highlight, the label, and the record of the rectangle the object occupies
// in the geometry cache (which also draws the handles of a marked object).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "objects/object_target.h"
#include "platform/colours.h"

namespace vp {

struct ObjectsContext;

// What the view hands over for one object.
struct ObjDrawRequest {
    int32_t shape = 0;        // shape code, or icon number from 201 on
    uint16_t id = 0;
    bool marked = false;
    std::string_view label;   // the text shown for the object
    int32_t level = 0;        // the level being drawn
    int32_t x = 0, y = 0;
    int32_t line_height = 0;  // diagram units
    bool fixed_width = false;
    int32_t text_width = 0;   // width of the label in the selected font, diagram units
    int32_t text_height = 0;  // height of a line of it, diagram units
    int32_t alignment = 2;    // 2 centred, 5 left
    int32_t size = 0;
    int32_t colour_index = 0;
    ColourValue edge_colour = colour_white;  // white: raised look; black: flat
    std::string_view ext;     // the object's text; a Picture's file name
    // Level of detail: zoomed far out the label, and further out the 3-D
    // back and the raised edge, are left out (the rectangle is recorded as
    // always).
    bool show_label = true;
    bool show_details = true;
};

// Draws the object with the brush, text colour, background mode and font
// selected on the target and records its rectangle. A shape code that names
// no drawing draws and records nothing. An object whose drawing lies wholly
// outside the target's visible area is recorded without being drawn.
// Answers the box the drawing can reach, or nothing where that is known only
// once drawn (pictures, icons, symbols, fixed widths).
std::optional<Rct> obj_draw(ObjectsContext& p, ObjTarget& target, const ObjDrawRequest& rq);

// How far the drawing of the object reaches beyond its place (x, y) with a
// label of no width and no height, across and up and down, and the width
// its label's lines are counted against (0: it does not wrap). A label of
// width w and height h adds to obj_draw's answer at most one and a half w
// across, and, when it wraps, up to (w / column + 3) times four of the
// larger of h and the line height up and down. Nothing where obj_draw
// answers nothing or the box is known only once drawn.
struct ObjBareReach {
    int32_t x = 0, y = 0;
    int32_t column = 0;
};
std::optional<ObjBareReach> obj_bare_reach(ObjectsContext& p, const ObjDrawRequest& rq);

// Line height of a font size parameter: 2.85 x (10 + size) rounded.
int32_t obj_line_height(int32_t font_size_param);

}  // namespace vp
