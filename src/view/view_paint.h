// The mapping from diagram units to a paint target and the paint pipeline:
// the background, then the levels shown from the deepest to the base level,
// each smaller and shifted the deeper it lies, each with its overlay and
// its items in the order the document sets. The items are drawn by the
// installed LevelRenderer.
#pragma once

#include <QSize>

#include <cstdint>
#include <optional>

#include "platform/mapping.h"
#include "view/print_setup_service.h"

namespace vp {

struct ViewContext;
class DrawContext;

// Paint target kinds.
inline constexpr int32_t paint_window = 1;
inline constexpr int32_t paint_printer = -1;

// The overlay pattern that hides a level altogether.
inline constexpr int32_t level_pattern_hidden = 17;

// A paint of the window that may be drawn in turns (DrawContext::
// begin_turn): the steps earlier turns of the same paint drew (0: a paint
// anew), and, after the paint, how many steps it has drawn in all when it
// left the rest to a next turn (nothing when it is done).
struct PaintTurn {
    int64_t steps_done = 0;
    std::optional<int64_t> steps_drawn;
};

// One target of a paint: the view window or a printer page.
struct PaintTarget {
    DrawContext& dc;
    int32_t kind = paint_window;
    QSize size;  // the client area or the page, in pixels
    // When set, the paint measures where the drawing of the current level
    // reaches and puts that box here, in diagram units (nothing when it
    // draws nothing there); the window's paint then draws everything, not
    // only what meets its canvas.
    std::optional<Rct>* reach = nullptr;
    // When set, the window's paint of the print preview over the records of
    // the last paint may be drawn in turns.
    PaintTurn* turn = nullptr;
};

// Where a printer page shows the print area: an enlargement (1, 2 or 3)
// and the page point (fractions of its width and height from the top left)
// on which the centre of the print area lies. The window passes zeros.
struct PagePlacement {
    int32_t scale = 0;
    double page_x = 0.0;
    double page_y = 0.0;
};

// Sets the mapping of the target for a level drawn with a reduction of its
// zoom and a shift. False for a kind other than 1 and -1, and for a printer
// page without a print area.
bool view_setup_mapping(ViewContext& p, PaintTarget& target, const LevelShift& shift, const PagePlacement& place);

// The mapping of the view window's base level at the view's place and zoom
// as they are now, which its next paint sets, on a client area of that size.
Mapping view_window_mapping(ViewContext& p, QSize client);

// The base level of a paint: the current level, or the level fixed by the
// "display from level" parameter.
int32_t view_base_level(const ViewContext& p);

// While one of these is alive a paint of the diagram is under way (view_paint
// makes one; a print job holds one from its first page to its end). Such a
// paint may let events run while it draws; the view window's own paint
// meanwhile shows its picture as it is and paints when the other is over,
// so that the two never work on the paint's records at once.
class DiagramPaintScope {
public:
    explicit DiagramPaintScope(ViewContext& p);
    ~DiagramPaintScope();
    DiagramPaintScope(const DiagramPaintScope&) = delete;
    DiagramPaintScope& operator=(const DiagramPaintScope&) = delete;

private:
    int32_t& count_;
};

// The character height in device pixels of the diagram's object font on a
// printer page of the given size and placement, at the preview's scale;
// nothing without a print area.
std::optional<int32_t> view_printed_font_pixels(ViewContext& p, QSize page, const PagePlacement& place);

// Paints the whole diagram into the target. Leaves the base level's mapping
// in force, also when the base level itself is hidden. False, with nothing
// drawn, for an unknown kind.
bool view_paint(ViewContext& p, PaintTarget& target, const PagePlacement& place = {});

// The box, in the view's diagram units, that everything drawn of the
// current level reaches (its objects with their labels, texts and shadows,
// its links with their labels and arrowheads, its shapes and points): on
// the view window (kind paint_window) at the view's place and zoom, or on
// the printed page of the open print preview (kind paint_printer). A paint
// measures it on a device of one pixel; the view repaints after. Nothing
// where nothing is drawn, or without a page.
std::optional<Rct> view_drawn_extent(ViewContext& p, int32_t kind);
// Whether everything drawn of the current level on that target lies inside
// the box (the view's diagram units, left, top, right, bottom), measured as
// view_drawn_extent measures it: over the records of the last window paint
// only what can reach beyond the box is drawn.
bool view_drawn_inside(ViewContext& p, int32_t kind, const Rct& box);

// Draws the items of one level with the mapping in force: shapes before or
// after the links and objects as parameter 59 says, then the points, the
// Gosub frames and the print-area outline.
void view_draw_level(ViewContext& p, PaintTarget& target, int32_t level);

// The choices of the open Print dialog and the printer's page while the view
// is a print preview; nothing otherwise.
std::optional<PrintPageSetup> view_print_preview(const ViewContext& p);
// The background colour the view shows: white in a print preview with
// "White Background" ticked, else the document's background colour.
int32_t view_background_colour(const ViewContext& p);

// Palette indices chosen against the background colour: the toolbar's
// drawing colour unless it is the background's, and white or black.
int32_t view_drawing_colour(ViewContext& p);
int32_t view_contrast_colour(const ViewContext& p);

// The print area shown on the view while the Print dialog is open.
struct PageMapping {
    Rct area;  // in the view's diagram units; all zero when there is none
    int32_t columns = 1;
    int32_t rows = 1;
    friend bool operator==(const PageMapping&, const PageMapping&) = default;
};
// With mode 1, the Print dialog open and a printer page: draws the frame of
// the print area and its parts on the view and answers it in the view's
// diagram units. Otherwise draws nothing and answers (0, 0, 0, 0, 1, 1).
// The window's paint calls it: the frame is part of the window's picture,
// which a preview drawn in turns draws once, as one paint does.
PageMapping draw_page_mapping(ViewContext& p, int32_t mode);
// The same print area at the view's place and zoom as they are now, which
// the window's next paint draws; drawing nothing (the printer's mapping and
// the fit read it).
PageMapping view_page_mapping(ViewContext& p);

}  // namespace vp
