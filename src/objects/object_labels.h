// The drawing work the object drawing delegates: laying out an object's
// label, the enlarged and shadowed text of the Symbol shape, the depth of a
// Box, the raised-edge highlight, the vertices of regular polygons, finding
// and drawing picture files, drawing icons and the live content some icons
// show over their picture.
#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "objects/object_target.h"
#include "platform/colours.h"
#include "platform/mapping.h"

namespace vp {

struct ObjectsContext;

// Label alignments as the view passes them.
inline constexpr int32_t obj_align_centre = 2;
inline constexpr int32_t obj_align_left = 5;

// The colour of a palette index: 0..31 from the toolbar's palette,
// 100..105 the six extra colours; nothing for any other index.
std::optional<ColourValue> obj_palette_color(const ObjectsContext& p, int32_t index);

// Draws label in r. Mode 0: one line, vertically centred. Mode 1: one line
// when it is narrower than r, else wrapped from a top computed from the line
// height and an estimate of the lines needed. False (nothing drawn) for any
// other mode.
bool obj_draw_label(DrawContext& dc, int32_t mode, const Rct& r, int32_t text_width, int32_t line_height,
                    int32_t alignment, std::string_view label);
// The Symbol's shadow: with no_shadow 0, the label in white (indices 0..3)
// or black, moved right and down by a fifteenth of the height; leaves that
// text colour selected. no_shadow 1 draws nothing; other values fail.
bool obj_draw_label_shadow(int32_t no_shadow, int32_t colour_index, DrawContext& dc, const Rct& r,
                           int32_t alignment, std::string_view label);
// Selects the current font enlarged for an object of that size and answers
// the height it had.
int32_t obj_scale_label_font(DrawContext& dc, int32_t size);
// The depth of a Box; nothing for a fixed value other than 0 or 1.
std::optional<int32_t> obj_box_depth(const ObjectsContext& p, int32_t fixed, std::string_view ext);
// The white highlight on the top and left edges when edge_colour is white.
void obj_draw_protrude_edge(DrawContext& dc, ColourValue edge_colour, const Rct& r);
// The n vertices of a regular polygon, vertex 0 straight above (x, y), then
// counter-clockwise as displayed, followed by acc.
std::vector<Pnt> obj_polygon_points(int32_t n, double step, int32_t radius, int32_t x, int32_t y,
                                    std::vector<Pnt> acc = {});
// The names below are the system's, held as UTF-8 (formats/codec.h); an
// object's text is taken in with path_from_stored.
// The name as it is when it ends in ".bmp" or ".ico" (in any case), else
// "cat.bmp".
std::string obj_picture_file_name(std::string_view name);
// The full path of a picture file: the general file search, then beside the
// current document (switching on the search of the document's folder), else
// "cat.bmp" of the program directory (the user's copy, else the shipped one).
std::string obj_find_picture_file(ObjectsContext& p, const std::string& file);
// The picture stretched into r (logical corners, as given).
void obj_draw_dib(ObjTarget& target, const QImage& picture, const Rct& r);
// The factor that sizes metafile pictures on the target.
double obj_picture_scale(const ObjTarget& target);

// The current icon number, and making another one current (announced as
// gui_current_icon when it differs).
int32_t icon_current(const ObjectsContext& p);
void icon_set_current(ObjectsContext& p, int32_t icon_no);

// The picture of an icon number: built-in pictures below 1000, the user icon
// file "icon<N>.bmp" of the program directory from 1000 on; the picture of
// icon 201 for a number without picture, reported once per number.
QImage obj_icon_picture(ObjectsContext& p, int32_t icon_no);
// The built-in picture drawn in place of "cat.bmp" when neither the program
// directory nor the shipped files hold one.
std::optional<QImage> obj_builtin_cat_picture();
// The square an icon of that size stands in above (x, y).
Rct obj_icon_square(int32_t size, int32_t x, int32_t y);
// Draws the icon in its square above (x, y), highlights the square, selects
// the object's colour as text colour and answers the square.
Rct obj_draw_icon(ObjectsContext& p, ObjTarget& target, int32_t icon_no, int32_t size, int32_t x, int32_t y,
                  int32_t colour_index, ColourValue edge_colour);
// The live content of the calendar (205), clock (203), scale (224) and
// traffic light (929) icons; nothing for other numbers.
void obj_draw_icon_overlay(ObjectsContext& p, int32_t icon_no, ObjTarget& target, const Rct& r, std::string_view ext,
                           uint16_t id);

inline constexpr int32_t icon_fallback = 201;
inline constexpr int32_t icon_clock = 203;
inline constexpr int32_t icon_calendar = 205;
inline constexpr int32_t icon_picture_error = 208;
inline constexpr int32_t icon_scale = 224;
inline constexpr int32_t icon_traffic_light = 929;

}  // namespace vp
