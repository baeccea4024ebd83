// A drawing target that keeps its drawing state between calls, as the
// platform's device context does: the selected pen, brush and font, the text
// and background colours, the background mode, the raster operation and the
// mapping stay in force until the next selection, and every operation draws
// with what is selected.
//
// Geometry is given in logical units (diagram units on the view) and turned
// into device pixels through the mapping with its integer rounding, so that
// what is drawn lands on the same pixels the conversions report. Text and
// pictures are placed through the mapping too but drawn in device space, so
// they stay upright although diagram Y grows upward. Strings are the
// program's Windows-1252 bytes.
//
// The same code draws on the view's canvas (a QImage), on a printer page, on
// an SVG generator or on a plain QImage in tests.
//
// Text in a rectangle follows one rule for every caller. The rectangle is
// given as the drawing code has it: left, top, right, bottom in logical
// units, with "top" meaning the rectangle's first vertical coordinate, not
// whichever edge is higher on the screen. Text starts at that top edge and
// its lines run down the screen from there, whichever way the mapping turns
// Y; so a rectangle whose "top" is its lower edge on the screen (as the
// 250 x 50 box of a link label is in the diagram, where Y grows upward) has
// its text hanging below that lower edge. Single-line text centred
// vertically sits midway between the two edges, and single-line text aligned
// at the bottom ends at the "bottom" edge. Horizontally the text lies
// between left and right whichever is the larger. Text in a turned font
// (escapement) is laid out unturned by the same rule and then turned about
// its starting point: the top left corner of the text as laid out, which for
// one line is the left end of the top of that line.
//
// The document's figures (lines, curves, outlines, fills) are drawn
// antialiased; drawing with an inverting raster operation is never
// antialiased, so that drawing the same figure twice restores every pixel.
// draw_set_antialiasing switches antialiasing off for every context, for
// tests that compare pixels on the edges of figures.
//
// A pen wider than one device pixel is always drawn solid, whatever its
// style: only thin pens are dashed or dotted.
//
// On paper every line is at least smallest_printed_line_mm wide (a pen of
// one device pixel is a hairline of 1/1200 inch on a printer, which reads
// or not as the viewer and the printer choose), and every object leaves at
// least a dot smallest_printed_dot_mm across; a thin pen widened so keeps
// its dashes and dots. A hatch stands on the page as far apart, and as
// heavy, as its preview shows it, enlarged as the page enlarges the
// preview: its lines are drawn by the context itself on every device
// other than the screen, since a printer's or PDF's own hatch patterns are
// cells of a few device pixels there, whatever transformation the brush
// asks for.
//
// What the screen shows, the paper shows. A white or yellow line or text
// that shows on the screen against the diagram's dark background would not
// show on a page printed white: on white paper (set_white_paper) everything
// drawn with the pen or as text keeps its colour only where that reads on
// what lies under it on the paper, and elsewhere takes a dark colour of its
// hue that reads there.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formats/big_blocks.h"
#include "platform/colours.h"
#include "platform/kept_lines.h"
#include "platform/mapping.h"

namespace vp {

class PaperGround;  // draw_internal.h
struct MarkPlaces;

// Pen styles, numbered as the platform numbers them.
enum class PenStyle : int32_t { solid = 0, dash = 1, dot = 2, dash_dot = 3, dash_dot_dot = 4, null = 5 };

// The smallest width of a line on paper, and the smallest dot an object
// leaves there, in millimetres (see above).
inline constexpr double smallest_printed_line_mm = 0.2;
inline constexpr double smallest_printed_dot_mm = 0.3;

// A pen: its width is in logical units, 0 meaning one device pixel.
struct Pen {
    PenStyle style = PenStyle::solid;
    int32_t width = 0;
    ColourValue colour = colour_black;
    friend bool operator==(const Pen&, const Pen&) = default;
};

enum class BrushStyle : int32_t { solid = 0, hollow = 1, hatched = 2 };

// Hatch patterns, numbered as the platform numbers them. fdiagonal falls
// from left to right as displayed, bdiagonal rises.
enum class Hatch : int32_t { horizontal = 0, vertical = 1, fdiagonal = 2, bdiagonal = 3, cross = 4, diagcross = 5 };

struct Brush {
    BrushStyle style = BrushStyle::solid;
    Hatch hatch = Hatch::horizontal;  // with BrushStyle::hatched
    ColourValue colour = colour_white;
    // A solid fill that is part of a line or text (an arrowhead, a dot):
    // on white paper it takes the ink a line of its colour takes there.
    bool mark = false;
    friend bool operator==(const Brush&, const Brush&) = default;

    static Brush solid(ColourValue c) { return {BrushStyle::solid, Hatch::horizontal, c}; }
    static Brush solid_mark(ColourValue c) { return {BrushStyle::solid, Hatch::horizontal, c, true}; }
    static Brush hollow() { return {BrushStyle::hollow, Hatch::horizontal, colour_white}; }
    static Brush hatched(Hatch h, ColourValue c) { return {BrushStyle::hatched, h, c}; }
};

// The brush of a pattern number: 1 hollow, 2 solid, 3 horizontal hatch, 4
// vertical hatch, 5 diagonal hatch falling from left to right, 6 diagonal
// hatch rising from left to right, 7 cross hatch, 8 diagonal cross hatch;
// any other number solid.
Brush brush_of_pattern(int32_t pattern, ColourValue colour);

// The Qt pattern that draws a hatch.
Qt::BrushStyle qt_hatch_pattern(Hatch h);
// The Qt pen style of a pen style.
Qt::PenStyle qt_pen_style(PenStyle s);

// A font description. Heights are in logical units: negative, the character
// height (a larger magnitude is a larger font); positive, the height of the
// character cell; 0, a default size. Escapement is the angle of the base
// line in tenths of a degree, counter-clockwise as displayed.
struct FontDesc {
    int32_t height = 0;
    int32_t width = 0;  // average character width; 0 lets the face choose
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 400;  // 100..900, 400 normal, 700 bold; 0 normal
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    std::string face;  // Windows-1252
    friend bool operator==(const FontDesc&, const FontDesc&) = default;
};

// The font of a description at a device height in pixels (the character
// height for a negative logical height).
QFont qt_font(const FontDesc& desc, int device_height);

// The width in pixels of a line of text as the painter lays it out; a line
// far longer than a view shows (a label of megabytes) by the advances of its
// characters, without laying it out.
int text_line_width(const QFontMetrics& metrics, const QString& text);

enum class BackgroundMode : int32_t { transparent = 1, opaque = 2 };

// Raster operations. invert turns every pixel drawn into its inverse whatever
// the colours; xor_pen combines the drawing colour with the pixel by
// exclusive or. Both undo themselves when the same figure is drawn again.
enum class RasterOp : int32_t { copy_pen = 13, invert = 6, xor_pen = 7 };

// Format flags of text in a rectangle, with the platform's values (callers
// pass stored combinations such as 0x850).
namespace text_format {
inline constexpr uint32_t left = 0x0;
inline constexpr uint32_t top = 0x0;
inline constexpr uint32_t center = 0x1;
inline constexpr uint32_t right = 0x2;
inline constexpr uint32_t vcenter = 0x4;        // with single_line only
inline constexpr uint32_t bottom = 0x8;         // with single_line only
inline constexpr uint32_t word_break = 0x10;
inline constexpr uint32_t single_line = 0x20;
inline constexpr uint32_t expand_tabs = 0x40;
inline constexpr uint32_t no_clip = 0x100;
inline constexpr uint32_t calc_rect = 0x400;    // measure only
inline constexpr uint32_t no_prefix = 0x800;    // '&' drawn as it is
}  // namespace text_format

// The metrics of the selected font, in logical units (magnitudes).
struct TextMetrics {
    int32_t height = 0;  // ascent + descent
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internal_leading = 0;
    int32_t external_leading = 0;
    int32_t average_char_width = 0;
};

// Whether figures are drawn antialiased (on unless switched off).
void draw_set_antialiasing(bool on);
bool draw_antialiasing();

// Whether only what lies under lines and texts is drawn (off unless
// switched on): while on, every context draws its figures (rectangles,
// ellipses, polygons...), pictures and the opaque backgrounds of text, but
// no text, line, arc, pixel or mark, for tests that measure how those read
// against what lies under them.
void draw_set_grounds_only(bool on);
bool draw_grounds_only();

// Whether a figure reaching far beyond the device is drawn cut to the device
// (on unless switched off; the device's pixels are those of the whole
// figure, drawn at a fraction of the cost), for tests that compare the two.
void draw_set_cutting_far_figures(bool on);
bool draw_cutting_far_figures();

// Where text drawn in a rectangle lies, in logical units: the corners of the
// laid-out text, turned with the font (first the top left, then top right,
// bottom right and bottom left as the text reads).
struct TextBox {
    Pnt corners[4];
    friend bool operator==(const TextBox&, const TextBox&) = default;
    // Whether a logical point lies on the text (inside the four corners).
    bool contains(Pnt p) const;
};

// Text laid out in a rectangle by the rule above, in device pixels, ready to
// be drawn: the rectangle its lines are drawn in, its Qt flags, the point it
// turns about and by how much, and the rectangle it is clipped to.
struct PlacedText {
    QRect rect;
    int flags = 0;
    QString text;
    QPointF pivot;
    double degrees = 0;  // counter-clockwise as displayed
    std::optional<QRect> clip;
    std::string source;  // the program's bytes of the text
    // The text holds characters beyond the program's bytes (source is then
    // empty): it is laid out by Qt whole, without kept widths.
    bool unicode = false;
};

// What the width of a line of text, measured at one pixel size of a font,
// tells of its width at every pixel size of that font: each character
// advances by a width proportional to the size, give or take a pixel (the
// rounding of its advance), so the line's width per pixel
// of size lies between `low` and `high`. A paint finds with it the objects
// whose labels can reach the canvas at a new scale before it measures any.
struct TextWidthRange {
    float low = 0, high = 0;
    uint32_t chars = 0;
    bool known = false;
    // Keeps the tighter bounds of two measurements of one text in one font.
    void narrow(const TextWidthRange& o);
    // Takes in the widths of another text.
    void join(const TextWidthRange& o);
};

// A font at one scale: the widths and the line height lines of text have
// there, in logical units.
struct TextScale {
    double units_per_pixel = 0;  // logical units a device pixel spans across
    int64_t line = 0;    // the line height, logical units
    int32_t pixels = 0;  // the font's pixel size
    // Widths follow the pixel size (not so for a font stretched to an
    // average character width).
    bool proportional = false;
    // The narrowest and the widest a line of that range is here; nothing
    // when that is unknown. (Inline: a paint asks it of many items.)
    std::optional<std::pair<int64_t, int64_t>> width(const TextWidthRange& r) const {
        if (!r.known || !proportional || pixels <= 0) return std::nullopt;
        const double slack = width_slack(r.chars);
        const double low = std::max(0.0, double(r.low) * pixels - slack);
        const double high = double(r.high) * pixels + slack;
        if (high > double(1 << 29)) return std::nullopt;
        // A size converted to logical units is rounded to the nearest unit.
        return std::pair{std::max<int64_t>(0, int64_t(std::floor(low * units_per_pixel)) - 1),
                         int64_t(std::ceil(high * units_per_pixel)) + 1};
    }
    // The pixels a line's width may differ by from its characters' advances
    // in proportion to the pixel size: a character's advance is rounded to
    // whole pixels (by at most 0.55 of a pixel in the fonts at hand, at every
    // size from 1 to 200 pixels), so one a character, and two for the line.
    static double width_slack(uint32_t chars) { return double(chars) + 2.0; }
};

class DrawContext {
public:
    // A context that paints on device, opening its painter at the first
    // drawing and keeping it open until end(). The device must outlive the
    // context.
    explicit DrawContext(QPaintDevice* device);
    // A context that paints through a painter that the caller has begun (a
    // printer's, a widget's); the caller ends it.
    explicit DrawContext(QPainter& painter);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    // Finishes the drawing on an owned painter, so that the device can be
    // read, resized or shown; the drawing state is kept and the next drawing
    // opens the painter again. Does nothing for a borrowed painter.
    void end();
    bool active() const;

    // ---- drawing state
    void set_pen(const Pen& pen);
    const Pen& pen() const { return pen_; }
    void set_brush(const Brush& brush);
    const Brush& brush() const { return brush_; }
    void set_font(const FontDesc& font);
    const FontDesc& font() const { return font_; }
    void set_text_colour(ColourValue c);
    ColourValue text_colour() const { return text_colour_; }
    void set_background_colour(ColourValue c);
    ColourValue background_colour() const { return background_colour_; }
    void set_background_mode(BackgroundMode m);
    BackgroundMode background_mode() const { return background_mode_; }
    void set_raster_op(RasterOp op);
    RasterOp raster_op() const { return raster_op_; }
    void set_mapping(const Mapping& m);
    const Mapping& mapping() const { return mapping_; }

    // ---- the paper
    // While the paper is white (a page printed on a white background, and
    // its preview), every line, outline, text, pixel and mark
    // (Brush::solid_mark) is drawn in its own colour where that colour
    // reads on what lies under it on the paper: the paper itself, or the
    // fills and pictures drawn there before it (text on an opaque background
    // lies on that background). Where it does not (a contrast below 3:1) and
    // a darker colour can, it is drawn in a dark colour of its hue that does
    // (black for white and greys): a yellow or white text on the paper
    // prints dark yellow or black, a white text on a dark box stays white,
    // and a line that runs from the paper over a dark fill changes its
    // colour where it crosses the fill's edge. Where no darker colour reads
    // either (the ground is nearly black) it keeps its colour, as it shows
    // on the screen. Fills and pictures keep their colours, so do the
    // inverting raster operations, and the state keeps the colours as
    // selected. Switching it on starts a blank page.
    void set_white_paper(bool on);
    bool white_paper() const { return paper_ != nullptr; }
    // The smallest dot an object leaves where it lies, in device pixels (1
    // unless set): a printed page asks for one its reader sees.
    void set_smallest_dot(int pixels) { smallest_dot_ = std::max(1, pixels); }
    int smallest_dot() const { return smallest_dot_; }
    // The narrowest line drawn, in device pixels (1 unless set): a printed
    // page asks for one every viewer shows. A one-pixel dot (set_pixel) is
    // a square as wide.
    void set_smallest_line(double pixels);
    double smallest_line() const { return smallest_line_; }
    // The device's pixels per millimetre across.
    double device_pixels_per_mm() const;
    // How many times farther apart than on the screen the lines of a hatch
    // stand (1 unless set): a printed page draws its hatches as its preview
    // shows them, enlarged as the page enlarges the preview.
    void set_pattern_scale(double scale);
    double pattern_scale() const { return pattern_scale_; }

    // The current position of move_to and line_to, in logical units.
    Pnt current_position() const { return position_; }

    // The device's size in pixels.
    QSize device_size() const;
    // Whether the target can draw with the inverting raster operations. On a
    // target that cannot (a printer, SVG) drawing in those modes draws
    // nothing, since such drawing only shows passing feedback.
    bool supports_raster_ops() const;

    // ---- lines and figures, logical units
    void move_to(int32_t x, int32_t y);
    // A line from the current position up to (not including) the point,
    // which becomes the current position.
    void line_to(int32_t x, int32_t y);
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        move_to(x1, y1);
        line_to(x2, y2);
    }
    void polyline(std::span<const Pnt> points);
    // A closed figure, outlined with the pen and filled with the brush
    // (alternate filling).
    void polygon(std::span<const Pnt> points);
    // Rectangles and ellipses in the rectangle between two corners, outlined
    // with the pen and filled with the brush.
    void rectangle(const Rct& r);
    // Corner ellipses corner_width x corner_height, logical units.
    void round_rect(const Rct& r, int32_t corner_width, int32_t corner_height);
    void ellipse(const Rct& r);
    // Part of the ellipse in r from the radial through start to the radial
    // through end, counter-clockwise as displayed; start and end on one
    // radial give the whole ellipse. arc draws the curve with the pen; pie
    // closes it to the centre and chord with a straight line, both filled
    // with the brush.
    void arc(const Rct& r, Pnt start, Pnt end);
    void pie(const Rct& r, Pnt start, Pnt end);
    void chord(const Rct& r, Pnt start, Pnt end);
    // One device pixel at a logical point, in colour c (raster operation
    // applies).
    void set_pixel(int32_t x, int32_t y, ColourValue c);
    // The rectangle filled with a brush, without outline, the pen and the
    // selected brush unchanged.
    void fill_rect(const Rct& r, const Brush& brush);

    // ---- text
    // Text with the left end of its base line at the point, in the text
    // colour, on the background colour when the background mode is opaque.
    void text_out(int32_t x, int32_t y, std::string_view text);
    // Text in a rectangle with format flags (text_format). With calc_rect
    // nothing is drawn, r becomes the rectangle the text needs (its right and
    // bottom moved) and the answer is the height of the text in logical
    // units. Drawing measures nothing beyond what the drawing itself lays
    // out, and answers 0.
    int32_t draw_text(Rct& r, std::string_view text, uint32_t format);
    int32_t draw_text(const Rct& r, std::string_view text, uint32_t format) {
        Rct copy = r;
        return draw_text(copy, text, format);
    }
    // The same for text that is not the program's (UTF-8, the plain text of
    // a rich text): every character is drawn. Text Windows-1252 holds is
    // drawn as draw_text draws it.
    int32_t draw_utf8_text(Rct& r, std::string_view utf8, uint32_t format);
    int32_t draw_utf8_text(const Rct& r, std::string_view utf8, uint32_t format) {
        Rct copy = r;
        return draw_utf8_text(copy, utf8, format);
    }
    // The text laid out as draw_text lays it out, with the selected font,
    // without drawing it; where it lies; and drawing it so laid out (with
    // the text colour and background in force then).
    PlacedText place_text(const Rct& r, std::string_view text, uint32_t format);
    TextBox text_box(const PlacedText& t);
    void draw_placed_text(const PlacedText& t);
    // The width and height of a line of text in logical units (magnitudes).
    // Widths are kept per font, device size and text, so a text measured
    // once is not laid out again at the same scale.
    Pnt text_extent(std::string_view text);
    // The width range (TextWidthRange) of a line of text in the selected
    // font, from its width here, measured as text_extent measures it.
    TextWidthRange text_width_range(std::string_view text);
    // The selected font at this mapping.
    TextScale text_scale();
    // Keeps the widths, in the selected font, of the lines of plain text that
    // `each` hands to the sink it is given, measuring at once those not kept
    // yet: the first paint of a large diagram asks for tens of thousands of
    // labels. Many new lines are measured on a few threads together, each
    // with its own copy of the font; every width is the one text_extent
    // would measure on its own. When the first lines handed over are all
    // kept already, the rest is taken as kept too and left to be measured
    // (if at all) when asked for. `lines_expected`, when known, is about how
    // many lines `each` hands over.
    using TextSink = std::function<void(std::string_view)>;
    void keep_text_widths(const std::function<void(const TextSink&)>& each, size_t lines_expected = 0);
    // The most threads keep_text_widths measures on (at least 1); tests set
    // 1 to measure everything on the calling thread.
    static void set_measuring_threads(int threads);
    static int measuring_threads();
    // The character height of the selected font in device pixels.
    int device_font_pixels();
    TextMetrics text_metrics();

    // How many figures are kept for copying (see draw_kept_figure), for
    // tests and diagnostics.
    size_t kept_figure_count() const { return kept_figures_.size(); }
    // How many texts this context has laid out into lines since it was
    // made: a text drawn by the painter's own layout (broken into lines,
    // several lines, a text it cannot keep), the first drawing of a kept
    // line, the bounds of such a text measured. What a paint costs in text
    // grows with it; tests count it.
    uint64_t texts_laid_out() const { return texts_laid_out_; }

    // ---- pictures
    // The picture stretched into the rectangle between two logical corners;
    // corners given the other way round mirror it.
    void draw_image(const Rct& r, const QImage& image);
    // The picture at its own size in device pixels, its top left corner at a
    // logical point.
    void draw_image_at(int32_t x, int32_t y, const QImage& image);
    // The picture stretched into a rectangle of device pixels.
    void draw_image_device(const QRect& device, const QImage& image);

    // The painter, opened when needed and set to the selected state for
    // figures: for drawing that this class does not cover.
    QPainter& painter();

    // ---- the visible area
    // The device rectangle that drawing can change (the update region of a
    // window); nothing means the whole device. Callers use rect_visible to
    // leave out the drawing of items wholly outside it.
    void set_visible_area(std::optional<QRect> device) {
        visible_ = device;
        visible_logical_.reset();
    }
    const std::optional<QRect>& visible_area() const { return visible_; }
    // A device rectangle known to hold already whatever is drawn wholly
    // inside it, so that nothing there needs drawing (a measure of where
    // the drawing reaches that has measured that much); nothing: none.
    void set_hidden_area(std::optional<QRect> device) {
        hidden_ = device;
        hidden_logical_.reset();
    }
    // Whether the logical rectangle (corners in any order) meets the visible
    // area and does not lie wholly inside the hidden area.
    bool rect_visible(const Rct& r) const;
    // While suppressed, every drawing operation draws nothing, while state
    // selections, measurements and conversions go on as usual: an item
    // outside the visible area is then laid out and recorded without being
    // drawn.
    void set_drawing_suppressed(bool on) { suppressed_ = on; }
    bool drawing_suppressed() const { return suppressed_; }

    // ---- a paint drawn in turns
    // A paint too large to draw at once can be drawn in turns, each a call
    // of the same ordered paint onto the same device: its drawing steps (an
    // item, a fill, a frame) are numbered in drawing order, those that
    // earlier turns drew are passed over, and once the turn has drawn for
    // `budget` (or drawn `steps_most` steps, when not 0) the steps after
    // are passed over too and left to the next turn. A paint calls step()
    // before a drawing step of its own and draws it only when that answers
    // true; a walk over the slots of a table of items numbers its steps by
    // the slots, drawn or not, so that each turn numbers them alike and
    // starts the walk where the last stopped (begin_walk, walk_step).
    // Outside a turn every step is drawn.
    void begin_turn(int64_t steps_done, std::chrono::nanoseconds budget, int64_t steps_most = 0);
    bool step() const {
        if (!turn_) return true;
        return turn_step(turn_->at++);
    }
    // The steps of a walk over `count` slots: from `base` on, of which the
    // first `first` were drawn by earlier turns (all, once this turn has
    // stopped).
    struct TurnWalk {
        int64_t base = 0, first = 0;
    };
    TurnWalk begin_walk(int64_t count) const;
    // Whether the walk's step at slot index i is drawn.
    bool walk_step(const TurnWalk& w, int64_t i) const {
        if (!turn_) return true;
        return turn_step(w.base + i);
    }
    // Ends the turn: how many steps the paint drew in all so far, or
    // nothing when it drew its last step in this turn.
    std::optional<int64_t> end_turn();
    // Whether this turn has stopped drawing: the steps after are the next
    // turn's, and a paint need not walk them.
    bool turn_stopped() const { return turn_ && turn_->stopped; }

    // ---- where the drawing reaches
    // From begin_reach to end_reach every drawing operation joins the
    // device box it covers into one box, also where it draws nothing (off
    // the device, outside the visible area, while drawing is suppressed):
    // a figure with its pen's reach, a text with the lines it is laid out
    // in (within its clip), a picture or a pixel with its rectangle. What
    // is drawn in an inverting raster operation (passing feedback) does not
    // count. end_reach answers the box, nothing when nothing was drawn.
    void begin_reach();
    std::optional<QRectF> end_reach();
    // Joins a device box drawn on through painter() (while reach is taken).
    void reach_device(const QRectF& box) {
        if (reaching_ && raster_op_ == RasterOp::copy_pen) join_reach(box);
    }

    // ---- keeping what is drawn
    // The picture drawn so far with the drawing state, kept to be put back
    // later: a paint that would draw the same again puts it back instead.
    struct Snapshot {
        QImage picture;
        Pen pen;
        Brush brush;
        FontDesc font;
        ColourValue text_colour = colour_black, background_colour = colour_white;
        BackgroundMode background_mode = BackgroundMode::opaque;
        RasterOp raster_op = RasterOp::copy_pen;
        Mapping mapping;
        Pnt position;
    };
    // Takes it into `into`, whose picture's memory is used again when it has
    // the same size and format. False, with nothing taken, on a device that
    // is not an image (a printer, a recording device), through a painter
    // the caller has begun, or on white paper.
    bool snapshot(Snapshot& into);
    // Puts the picture and the drawing state back as they were taken; false,
    // with nothing changed, when the device is no image of that size and
    // format (or is drawn through a borrowed painter), or on white paper.
    bool restore(const Snapshot& s);

    // ---- pacing
    // While a pacer is set, a drawing operation that begins once the interval
    // has passed since the pacer last ran (or since it was set) runs it
    // first: a paint that takes long, as a large diagram on a printer does,
    // lets the program answer in between, by time and not per item. The
    // pacer may process events; it must not draw with this context.
    void set_pacer(std::function<void()> pacer, std::chrono::milliseconds interval);

private:
    // Draws a figure's outline and marks (or a text) that covers the places
    // given, by draw, which sets the painter's state itself: on white paper
    // in the ink that reads there, in two parts (each clipped to its area)
    // where that differs along it.
    enum class Inked { figure, text };
    void draw_inked(Inked what, const MarkPlaces& places, const std::function<void()>& draw);
    // The ink of a mark of colour c over the places on white paper (a dot
    // takes one colour).
    ColourValue mark_ink(ColourValue c, const MarkPlaces& places);
    // Adds a fill just drawn (of the brush, in device space) to the paper's
    // grounds.
    void cover_paper(const QPainterPath& device, const Brush& brush);
    void cover_paper(const QRectF& device, const Brush& brush);
    // The device box and places of text placed to be drawn.
    MarkPlaces text_places(const QRect& bounds, double degrees, QPointF pivot);
    // Draws the opaque background of text alone (while only grounds are
    // drawn), and adds it to the paper's grounds.
    void text_ground(const MarkPlaces& places);
    // Draws text (draw) over the places on the paper, or its ground alone.
    void inked_text(const MarkPlaces& places, const std::function<void()>& draw);
    void pace();
    void begin_if_needed();
    bool can_draw();
    void apply_figure_state();
    void apply_text_state();
    void apply_common_state();
    const QFont& device_font();
    int device_font_height() const;
    QPen qt_pen() const;
    QBrush qt_brush(const Brush& b) const;
    QRectF ellipse_box(const Rct& r) const;
    // How far from its points the pen colours pixels, in device pixels.
    double pen_reach() const;
    // Draws the ellipse of the device box, whose path is given.
    void draw_ellipse(const QRectF& box, const QPainterPath& path);
    void arc_path(const Rct& r, Pnt start, Pnt end, int kind);
    bool antialiased() const;
    double figure_offset() const { return antialiased() ? 0.5 : 0.0; }

    QPaintDevice* device_ = nullptr;
    std::unique_ptr<QPainter> owned_;
    QPainter* painter_ = nullptr;

    Pen pen_;
    Brush brush_ = Brush::solid(colour_white);
    FontDesc font_;
    ColourValue text_colour_ = colour_black;
    ColourValue background_colour_ = colour_white;
    BackgroundMode background_mode_ = BackgroundMode::opaque;
    RasterOp raster_op_ = RasterOp::copy_pen;
    // While the paper is white: what lies on it.
    std::unique_ptr<PaperGround> paper_;
    // On white paper: the colours the pen, the mark brush and the text of
    // the last drawing took instead of their own (own), kept while they
    // stay the same, so that the painter's state is set again only when an
    // ink changes.
    struct Ink {
        ColourValue own, drawn;
        friend bool operator==(const Ink&, const Ink&) = default;
    };
    static ColourValue inked(const std::optional<Ink>& ink, ColourValue own) {
        return ink && ink->own == own ? ink->drawn : own;
    }
    std::optional<Ink> pen_ink_, brush_ink_, text_ink_;
    int smallest_dot_ = 1;
    double smallest_line_ = 1;
    // While reach is taken: the device box drawn so far.
    bool reaching_ = false;
    std::optional<QRectF> reach_;
    double pattern_scale_ = 1;
    Mapping mapping_;
    Pnt position_;

    // What the painter holds now.
    enum class Held { nothing, figure, text };
    Held held_ = Held::nothing;
    bool common_dirty_ = true;
    std::optional<QRect> visible_;
    // The visible area in logical units under the current mapping, grown by
    // two pixels so that the rounding of conversions never leaves out an
    // item that reaches into it.
    mutable std::optional<Rct> visible_logical_;
    std::optional<QRect> hidden_;
    // The hidden area in logical units, shrunk by two pixels: an item that
    // reaches out of it by a rounding is drawn.
    mutable std::optional<Rct> hidden_logical_;
    bool suppressed_ = false;
    // The turn under way: the steps earlier turns drew, the steps numbered
    // so far, the most this turn draws and how many it drew, and the step
    // at which it stopped drawing. Counting steps changes no drawing: the
    // paints that walk tables through a const context count them too.
    struct Turn {
        int64_t done = 0, at = 0, most = 0, drawn = 0;
        std::optional<int64_t> stopped;
        std::chrono::steady_clock::time_point until;
    };
    mutable std::optional<Turn> turn_;
    bool turn_step(int64_t step) const;
    std::function<void()> pacer_;
    std::chrono::steady_clock::duration pace_interval_{};
    std::chrono::steady_clock::time_point paced_at_;
    uint32_t operations_since_pace_ = 0;
    // Whether the owned painter clips to the whole device (see
    // begin_if_needed).
    bool device_clip_ = false;

    // One line of text as drawn: its width in device pixels, its text
    // converted for drawing and the box its ink covers around its drawing
    // point (the left end of its base line). Made when the line is first
    // drawn: most of a large diagram's labels never are.
    struct KeptText {
        int width = 0;
        QString text;
        std::optional<QRect> ink;
        // The line laid out for drawing, made when first drawn.
        std::unique_ptr<QTextLayout> layout;
    };
    // The lines of text kept for one font at one device size, with their
    // widths in device pixels.
    struct FontWidths {
        // The description (unturned) and device sizes the font was made for.
        FontDesc desc;
        int height_asked = 0;
        int width_asked = 0;
        QFont font;
        int height = 0;  // the line height in pixels
        int ascent = 0;
        KeptLines<KeptText> lines;
        std::deque<KeptText> drawn;  // what the lines drawn need, in the order drawn
        explicit FontWidths(std::pmr::memory_resource* memory) : lines(memory) {}
    };
    using KeptLine = KeptLines<KeptText>::Line;
    FontWidths& font_widths();
    // The kept line of the text in the selected font, measured now if it is
    // not kept yet. The reference stands until another line is kept.
    KeptLine& kept_text(std::string_view text);
    // The kept line with its text converted for drawing (taken from
    // `converted` when given).
    KeptText& drawn_text(std::string_view text, const QString* converted = nullptr);
    // Measures the widths of the font's kept lines from number `first` on,
    // on several threads when there are many.
    void measure_kept(FontWidths& fw, size_t first);
    // Drops every kept line of text of every font, and their memory.
    void drop_kept_lines();
    // The kept width of one line of text in device pixels.
    int device_text_width(std::string_view text);
    QRect text_bounds(const PlacedText& t);
    PlacedText place(const Rct& r, std::string source, QString text, bool unicode, uint32_t format);
    // Measures (calc_rect) or draws placed text, as draw_text does.
    int32_t measure_or_draw(Rct& r, const PlacedText& t, uint32_t format);
    // Draws one plain line of text in a rectangle without laying out more
    // than the kept text; false when the text or format needs the general
    // way.
    bool draw_plain_line(const Rct& r, std::string_view text, uint32_t format);
    // Draws one plain line of kept text in a device rectangle, aligned by
    // Qt flags, as the painter draws text in a rectangle.
    void draw_kept_line(KeptText& kept, const QRect& rect, int flags);
    // Whether the painter draws straight onto pixels (a raster image at a
    // device-pixel ratio of one, without a transformation): there figures
    // whose edges fall on whole pixels can be filled rather than stroked.
    bool on_whole_pixels();
    bool clipped() const;
    // Draws a smooth polygon (closed) or polyline of device points from the
    // pixels kept when the same figure was drawn over the same colour, or
    // draws it and keeps its pixels; false when the figure or what lies
    // below it is not one that can be kept.
    bool draw_kept_figure(const QPolygonF& device, bool closed);
    // Draws a filled figure whose device box is box by the painter's one
    // call for it (draw); a tall hatched one as its fill in bands of rows
    // and then its outline; a hatched one whose hatch the context draws
    // (own_hatch) as the lines of its hatch within its area, then its
    // outline.
    void draw_figure(const QRectF& box, const std::function<void()>& draw,
                     const std::function<QPainterPath()>& area);
    // The device pixels a pen of the width in force covers across: at
    // least one, and at least the smallest line.
    double pen_pixels() const;
    void join_reach(const QRectF& box);
    // While reach is taken, joins a figure's device box, grown by the
    // pen's reach where the pen draws.
    void reach_figure(const QRectF& box) {
        if (reaching_ && raster_op_ == RasterOp::copy_pen) reach_figure_box(box);
    }
    void reach_figure_box(const QRectF& box);
    // The device box of placed text as drawn: its lines, turned with it,
    // within its clip.
    QRectF placed_text_box(const PlacedText& t);
    // Whether the painter's brush is a hatch that the context draws as
    // lines itself: one enlarged for a page, or on a device that is not the
    // screen's kind (a printer, PDF, SVG).
    bool own_hatch() const;
    // The lines of the painter's hatch brush within the device area, spaced
    // and as wide as the hatch's cell enlarged by the pattern scale.
    void draw_hatch(const QPainterPath& area);
    // Whether a figure whose device points lie in box reaches so far beyond
    // the device that the painter would take long to draw it whole (see
    // draw_cut_figure). Known only where the painter draws straight onto
    // pixels; elsewhere false.
    bool huge_figure(const QRectF& box);
    // Draws a huge figure, the device path of a closed (filled and
    // outlined) or open (outlined) figure, cut to the device and a margin
    // around it.
    void draw_cut_figure(const QPainterPath& path, bool closed);
    // Whether a figure whose device points (or text whose device box) lie
    // in box, drawn with the pen in force (or with the given room around
    // it), lies wholly off the device, so that drawing it would leave every
    // pixel as it is. Known only where the painter draws straight onto
    // pixels; elsewhere false.
    bool off_device(const QRectF& box);
    bool off_device(const QRectF& box, int room);
    // Whether one plain line of kept text aligned in a device rectangle lies
    // wholly off the device.
    bool line_off_device(int width, const QRect& rect, int flags);
    // Whether unturned text that the painter lays out in lines lies wholly
    // off the device, or outside its clip, wherever its lines fall.
    bool lines_off_device(const PlacedText& t);
    // Figures drawn over one colour, and their pixels.
    using FigureKey = std::vector<int32_t>;
    struct FigureKeyHash {
        size_t operator()(const FigureKey& k) const;
    };
    std::unordered_map<FigureKey, QImage, FigureKeyHash> kept_figures_;
    int64_t kept_pixels_ = 0;
    // The memory of the texts of the kept lines, given back all at once when
    // they all go: a large diagram keeps tens of thousands of labels, and an
    // arena that grows by chunks of up to megabytes (mapped for huge pages)
    // is touched with a fault per 2 MB.
    std::pmr::monotonic_buffer_resource kept_memory_{large_array_resource()};
    std::vector<std::unique_ptr<FontWidths>> widths_;
    FontWidths* current_widths_ = nullptr;
    size_t widths_count_ = 0;
    size_t layouts_count_ = 0;
    uint64_t texts_laid_out_ = 0;
};

}  // namespace vp
