// The mapping between logical units (diagram units on the view, a printer
// page or an SVG target) and device pixels, and the pure computations that
// set it up for the view window and for a printer page.
//
// The mapping is anisotropic: a window origin and extent in logical units
// are paired with a viewport origin and extent in device pixels,
//
//     device x = (x - window_org.x) * viewport_ext.x / window_ext.x + viewport_org.x
//
// and the same for y. Products are formed in wide integers and the quotient
// is rounded to the nearest integer, halves away from zero, so conversions
// agree to the pixel wherever they are made (painting, hit testing, mouse
// handling, redraw requests). A negative extent mirrors an axis: the view
// uses one to make Y grow upward.
#pragma once

#include <QRect>
#include <QTransform>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "formats/rounding.h"

namespace vp {

// A point, or a size, of two integers.
struct Pnt {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Pnt&, const Pnt&) = default;
};

// A rectangle of two corners, kept as given: left may exceed right and top
// may lie below bottom. In diagram units top is normally the larger Y.
struct Rct {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const Rct&, const Rct&) = default;
};

// The box that holds both boxes (each with its corners in either order),
// with top the greater Y, as in diagram units.
inline Rct union_box(const Rct& a, const Rct& b) {
    return Rct{std::min({a.left, a.right, b.left, b.right}), std::max({a.top, a.bottom, b.top, b.bottom}),
               std::max({a.left, a.right, b.left, b.right}), std::min({a.top, a.bottom, b.top, b.bottom})};
}

// ---- the mapping value

struct Mapping {
    Pnt window_org{0, 0};
    Pnt window_ext{1, 1};
    Pnt viewport_org{0, 0};
    Pnt viewport_ext{1, 1};

    friend bool operator==(const Mapping&, const Mapping&) = default;

    // Logical to device. An axis whose window extent is 0 maps every value
    // onto the viewport origin.
    int32_t x_to_device(int32_t x) const;
    int32_t y_to_device(int32_t y) const;
    Pnt to_device(Pnt p) const { return {x_to_device(p.x), y_to_device(p.y)}; }
    // Both corners converted, in the order given (not normalised).
    Rct to_device(const Rct& r) const;
    // A distance along each axis, signed (a mirrored axis gives a negative
    // size).
    Pnt size_to_device(Pnt s) const;

    // Device to logical. An axis whose viewport extent is 0 maps every value
    // onto the window origin.
    int32_t x_to_logical(int32_t x) const;
    int32_t y_to_logical(int32_t y) const;
    Pnt to_logical(Pnt p) const { return {x_to_logical(p.x), y_to_logical(p.y)}; }
    Rct to_logical(const Rct& r) const;
    Pnt size_to_logical(Pnt s) const;

    // Device pixels per logical unit along each axis (signed); 0 for an axis
    // with a zero window extent.
    double x_scale() const;
    double y_scale() const;

    // The same mapping as a transformation from logical to device
    // coordinates (without the integer rounding), for targets that take a
    // transformation.
    QTransform transform() const;

    // The mapping in which logical units are device pixels.
    static Mapping identity() { return {}; }
};

// The device rectangle of two device corners, normalised (left <= right,
// top <= bottom), as a Qt rectangle whose right and bottom edges are the
// larger coordinates minus one: the pixels from the smaller corner up to but
// not including the larger one, as the platform fills rectangles. Corners
// are taken no farther out than device_rect_reach pixels, far beyond any
// device.
inline constexpr int32_t device_rect_reach = 1 << 29;
QRect device_rect(const Rct& device_corners);

// ---- the view window's mapping

// The drawing of one level of the view: the reduction of its zoom and its
// shift, from the Level dialog's settings and the level's depth behind the
// base level.
struct LevelShift {
    int32_t reduction = 0;  // zoom points
    int32_t offset_x = 0;   // units of the lower-level offset settings
    int32_t offset_y = 0;
    friend bool operator==(const LevelShift&, const LevelShift&) = default;
};

// The reduction and offsets of a level `depth` levels behind the base level:
// with f the square root of the depth, reduction 5 * (reduce_step + 5) * f
// and offsets offset_x * f, offset_y * f, each rounded. Depth 0 (the base
// level, or a negative depth) gives no reduction and no offset.
LevelShift level_shift(int32_t reduce_step, int32_t offset_x, int32_t offset_y, int32_t depth);

// What the view's mapping depends on.
struct ScreenMappingInput {
    int32_t client_width = 0;   // client area in pixels
    int32_t client_height = 0;
    int32_t scroll_x = 0;       // scroll offsets, in 1/640 of the screen width
    int32_t scroll_y = 0;
    int32_t zoom = 10000;       // the view's zoom in hundredths of a percent
    int32_t reduction = 0;      // zoom points less for a lower level
    int32_t offset_x = 0;       // shift of a lower level
    int32_t offset_y = 0;
    bool slideshow = false;     // a running slide show draws 15 points smaller
    int32_t screen_width = 640; // width of the screen in pixels
};

// The least zoom, in percent, at which the view draws a lower level or a
// slide show; a view zoomed out further draws every level at its own zoom.
inline constexpr int32_t screen_min_level_percent = 5;

// Whether a level drawn with this reduction moves when the view scrolls: a
// level reduced by 100 zoom points or more stands still, however far the
// view is scrolled.
inline bool screen_mapping_follows_scroll(int32_t reduction) { return reduction < 100; }

// The view window's mapping for one level. At 100 % with zero offsets the
// diagram origin lies at the client centre and 1600 units span the client
// height, Y upward; no level is drawn below 5 %, or below the view's zoom
// when that is smaller. A zoom of whole percent gives the same mapping as
// the same zoom counted in whole percent.
Mapping screen_mapping(const ScreenMappingInput& in);

// ---- a printer page's mapping

struct PrinterMappingInput {
    Rct print_area;             // in diagram units of the view, top above bottom
    int32_t columns = 1;        // parts across and down
    int32_t rows = 1;
    int32_t reduction = 0;      // zoom points less for a lower level
    int32_t offset_x = 0;       // shift of a lower level
    int32_t offset_y = 0;
    int32_t scale = 1;          // enlargement 1, 2 or 3
    double page_x = 0.5;        // the page point (fractions of its width and
    double page_y = 0.5;        // height from its top left) under the area's centre
    int32_t page_width = 0;     // printer page in pixels
    int32_t page_height = 0;
    int32_t zoom = 10000;       // the view's zoom in hundredths of a percent
};

// The least zoom, in percent of the base level, at which a lower level is
// printed: a reduction of 100 or more draws it this small rather than
// collapsing it to nothing.
inline constexpr int32_t printer_min_level_percent = 5;

// The mapping of one printer page: the part of the print area chosen by
// page_x and page_y, enlarged by scale, fills the page, Y upward. Nothing
// when the page has no size or the print area is empty.
std::optional<Mapping> printer_mapping(const PrinterMappingInput& in);

// ---- the print-area frame shown on the view

// The reference page the frame's area is measured on, and its scale.
inline constexpr int32_t reference_page_width = 3369;
inline constexpr int32_t reference_page_height = 2323;
inline constexpr double reference_page_scale = 0.0675;
inline constexpr int32_t page_frame_extent = 500;

// The frame of one printed page in the frame's own units (500 units span the
// view's client height, origin at the client centre): as wide and high as
// the printer's page in proportion, with the area of the reference page.
// Nothing when the printer page has no size.
std::optional<Rct> page_frame(int32_t page_width, int32_t page_height);

// The frame for a choice of the Print dialog's "Parts" list: 1 ("2x1")
// doubles its width about the centre and gives two columns, 2 ("1x2")
// doubles its height and gives two rows; every other choice keeps the frame
// and one column and row.
struct PageParts {
    Rct frame;
    int32_t columns = 1;
    int32_t rows = 1;
    friend bool operator==(const PageParts&, const PageParts&) = default;
};
PageParts page_parts(int32_t position, const Rct& frame);

// The mapping in which the frame is drawn on the view: the view's own
// mapping with window extent 500 x 500 and the viewport origin at the
// client centre (client_right div 2, client_bottom div 2).
Mapping page_frame_mapping(const Mapping& view, int32_t client_right, int32_t client_bottom);

// The frame's corners in the view's diagram units: each corner to device
// pixels under the frame's mapping, then back under the view's.
Rct page_area_in_view(const Mapping& view, int32_t client_right, int32_t client_bottom, const Rct& frame);

}  // namespace vp
