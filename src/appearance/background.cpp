/*
 * Paints the diagram's background in two separate passes: bg_paint fills the whole target, and
 * bg_draw_overlay draws a level's pattern over it. Both read their settings from the document's
 * parameters and turn palette indexes into colours through the caller's function. Blends and
 * patterns are drawn in logical units with y growing upwards, while tiled pictures are laid in
 * device pixels. Each drawing sets the pen and brush it needs on the shared context and leaves
 * them set.
 */
#include "appearance/background.h"

#include "appearance/context.h"
#include "appearance/icon_library.h"
#include "files/file_names.h"
#include "formats/codec.h"
#include "platform/draw_context.h"
#include "store/params.h"
#include "util/random.h"

namespace vp {

namespace {

// The whole target in the logical units of the mapping in force.
Rct client_area(const DrawContext& dc) {
    const QSize size = dc.device_size();
    return dc.mapping().to_logical(Rct{0, 0, size.width(), size.height()});
}

void clear(DrawContext& dc, ColourValue c) { dc.fill_rect(client_area(dc), Brush::solid(c)); }

int32_t rounded(double v) { return int32_t(std::lround(v)); }

void linear_blend(DrawContext& dc, ColourValue c1, ColourValue c3) {
    clear(dc, c1);
    const Rct all = client_area(dc);
    const double height = double(all.top) - double(all.bottom);
    // Thirty bands run from the pattern colour at the top towards the background colour at the
    // bottom. With a top of 600 and a bottom of -600 a band is 40 units high: the first covers 600
    // to 545, the second starts at 560.
    const double band = height * 0.0333333;
    for (int i = 0; i < 30; ++i) {
        const double t = i * 0.0333333;
        const ColourValue c = bg_mix(c1, t, c3, 1 - t);
        const double top = all.top - i * band;
        // The 15 extra units reach under the next band, which paints over them, so rounding cannot
        // leave a gap between two bands.
        const double bottom = top - band - 15;
        dc.fill_rect(Rct{all.left, rounded(top), all.right, rounded(bottom)}, Brush::solid(c));
    }
}

void shape_blend(DrawContext& dc, int32_t kind, ColourValue c1, ColourValue c3) {
    clear(dc, c1);
    // Without a null pen each nested figure would get an outline.
    dc.set_pen(Pen{PenStyle::null, 0, c1});
    // The figures shrink from step to step, so they must be drawn in this order: a larger one
    // drawn later would hide those inside it. The pattern colour's share grows from 10 to 90 per
    // cent.
    for (int32_t i = 1; i <= 9; ++i) {
        const double t = i * 0.1;
        dc.set_brush(Brush::solid(bg_mix(c1, 1 - t, c3, t)));
        bg_blend_shape(dc, kind, bg_blend_box(i));
    }
}

// The picture at its own size from the target's top left corner, column
// by column, until it covers the target; the tiles follow neither zoom nor
// scrolling.
void tile(DrawContext& dc, const QImage& picture) {
    const int w = picture.width(), h = picture.height();
    // icon_bitmap can answer an empty picture; a step of zero would keep the loops below from ever
    // ending.
    if (w <= 0 || h <= 0) return;
    const QSize size = dc.device_size();
    for (int x = 0; x < size.width(); x += w)
        for (int y = 0; y < size.height(); y += h) dc.draw_image_device(QRect(x, y, w, h), picture);
}

void user_bitmap(AppearanceContext& p, DrawContext& dc) {
    // The document stores the name; it is taken in as the program holds names.
    const std::string name = path_from_stored(doc_get_value(p.doc, value_background_bitmap));
    if (name.empty()) return;
    // A name that is not found and a file that cannot be read both leave this empty and end in the
    // same report.
    std::optional<QImage> picture;
    if (const std::optional<std::string> found = file_find_file(p, name)) picture = icon_read_user_file(*found);
    if (!picture) {
        // Reported once per name and run: a report at every repaint would
        // come back with each repaint its own box causes.
        icon_report_once(p, "Cannot display %s", name);
        return;
    }
    tile(dc, *picture);
}

}  // namespace

// The list order is not the order of the codes: code 7 is at position 1, code 4 at position 9, and
// code 5 has no row.
int32_t level_pattern_position(int32_t code) {
    for (size_t i = 0; i < level_pattern_rows.size(); ++i)
        if (level_pattern_rows[i].code == code) return int32_t(i);
    return -1;
}

bool bg_overlay_varies(int32_t code) { return code == level_pattern_stars; }

// The weights are used as given and should add up to 1, or a part may leave the range 0 to 255.
// Parts of 200 and 100 with weights 0.9 and 0.1 give 190.
ColourValue bg_mix(ColourValue a, double wa, ColourValue b, double wb) {
    return rgb_value(rounded(colour_red(a) * wa + colour_red(b) * wb), rounded(colour_green(a) * wa + colour_green(b) * wb),
                     rounded(colour_blue(a) * wa + colour_blue(b) * wb));
}

// Step 1 gives -800 to 800 across and 600 to -600 down, step 9 gives -240 to 240 and 200 to -200.
// From step 13 on the sides would change places.
Rct bg_blend_box(int32_t i) { return Rct{70 * i - 870, 650 - 50 * i, 870 - 70 * i, 50 * i - 650}; }

void bg_blend_shape(DrawContext& dc, int32_t kind, const Rct& b) {
    switch (kind) {
        case 2: dc.rectangle(b); return;
        case 3: {
            const int32_t corner = (b.top - b.bottom) / 7;
            dc.round_rect(b, corner, corner);
            return;
        }
        case 4: dc.ellipse(b); return;
        case 5: {
            // This circle takes the height of the box as its diameter and so stays inside it:
            // radius 600 at step 1.
            const int32_t h = (b.top - b.bottom) / 2, cx = (b.left + b.right) / 2;
            dc.ellipse(Rct{cx - h, b.top, cx + h, b.bottom});
            return;
        }
        case 6: {
            // This one takes the width instead and reaches past the box above and below: radius
            // 800 at step 1, where the box ends at 600.
            const int32_t h = (b.right - b.left) / 2, cy = (b.top + b.bottom) / 2;
            dc.ellipse(Rct{b.left, cy - h, b.right, cy + h});
            return;
        }
        default: return;
    }
}

void bg_paint(AppearanceContext& p, DrawContext& dc, int32_t fill, const PaletteColour& palette) {
    const ColourValue c1 = palette(doc_get_param(p.doc, param_background_colour));
    const ColourValue c3 = palette(doc_get_param(p.doc, param_pattern_colour));
    if (fill == fill_plain) return clear(dc, c1);
    if (fill == fill_linear_blend) return linear_blend(dc, c1, c3);
    // Codes 2 to 6 are passed on unchanged as the kind of figure that bg_blend_shape draws.
    if (fill >= 2 && fill <= 6) return shape_blend(dc, fill, c1, c3);
    if (fill == fill_repeating_icon) return tile(dc, icon_bitmap(p, doc_get_param(p.doc, param_background_icon)));
    if (fill == fill_user_bitmap) return user_bitmap(p, dc);
}

void bg_draw_overlay(AppearanceContext& p, DrawContext& dc, int32_t code, const PaletteColour& palette) {
    const int32_t at = level_pattern_position(code);
    // The position is used as an index below, so a code without a row has to stop here.
    if (code == 0 || at < 0) return;
    const ColourValue c = palette(doc_get_param(p.doc, param_level_pattern_colour));
    dc.set_pen(Pen{PenStyle::solid, 0, c});
    dc.set_brush(level_pattern_rows[size_t(at)].filled ? Brush::solid(c) : Brush::hollow());
    const auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        dc.move_to(x1, y1);
        dc.line_to(x2, y2);
    };
    const auto cross = [&] {
        line(-4000, 0, 4000, 0);
        line(0, -4000, 0, 4000);
    };
    switch (code) {
        case level_pattern_tunnel:
            dc.rectangle(Rct{-600, 450, 600, -450});
            // The lines go on along the diagonals from the centre: each corner times six, 600, 450
            // to 3600, 2700.
            line(-600, 450, -3600, 2700);
            line(600, 450, 3600, 2700);
            line(600, -450, 3600, -2700);
            line(-600, -450, -3600, -2700);
            return;
        case level_pattern_ellipses:
        case level_pattern_rectangles:
            for (int32_t k = 4; k >= 1; --k) {
                const Rct r{-200 * k, 150 * k, 200 * k, -150 * k};
                if (code == level_pattern_ellipses) dc.ellipse(r);
                else dc.rectangle(r);
            }
            return;
        case level_pattern_circles:
            for (int32_t k = 4; k >= 1; --k) dc.ellipse(Rct{-200 * k, 200 * k, 200 * k, -200 * k});
            return;
        case level_pattern_single_cross: cross(); return;
        case level_pattern_scale:
            cross();
            for (int32_t x = -4000; x <= 4000; x += 200) line(x, -20, x, 20);
            for (int32_t y = -4000; y <= 4000; y += 200) line(-20, y, 20, y);
            return;
        case level_pattern_dotted_grid:
            for (int32_t x = -1500; x <= 1500; x += 100)
                for (int32_t y = -1000; y <= 1000; y += 100) dc.set_pixel(x, y, c);
            return;
        case level_pattern_stars:
            for (int i = 0; i < 50; ++i) {
                // Doubling makes each coordinate even, so two stars of 2 by 2 points either
                // coincide or do not touch the same point.
                const int32_t x = 2 * util_random(500) - 500;
                const int32_t y = 2 * util_random(500) - 500;
                dc.set_pixel(x, y, c);
                dc.set_pixel(x + 1, y, c);
                dc.set_pixel(x, y + 1, c);
                dc.set_pixel(x + 1, y + 1, c);
            }
            return;
        case level_pattern_world_map:
            for (std::span<const Pnt> polygon : bg_world_map()) dc.polygon(polygon);
            return;
        default: return;  // None and Invisible draw nothing
    }
}

}  // namespace vp
