/*
 * Keeps the view's offsets, level and zoom in a single record and turns scroll, zoom and jump
 * commands into changes of it. view_scroll_command picks the path by code: a zoom step, a thumb
 * move, a direct set or a fixed displacement. Each path stores through view_pos_store, which
 * checks the range, replaces the record and announces level and zoom changes. Thumb moves and
 * displacements then go on to view_pos_apply, which scrolls the window's pixels where it can and
 * otherwise repaints it whole. The record must exist before any of this is called, since it is
 * read without a check.
 */
#include "view/view_position.h"

#include "platform/mapping.h"
#include "store/menu_state.h"
#include "store/notifier.h"
#include "store/params.h"
#include "view/context.h"
#include "view/view_events.h"
#include "view/view_redraw.h"
#include "view/view_window.h"

namespace vp {

namespace {

bool between(int32_t v, int32_t lo, int32_t hi) { return lo <= v && v <= hi; }

PosRec current(const ViewContext& p) { return *p.view.pos.first(); }

// The list is emptied first so that it holds one record again; current() reads the first and would
// otherwise still see the old one.
void replace(ViewContext& p, const PosRec& r) {
    p.view.pos.clear();
    p.view.pos.append(r);
}

// Does nothing while there is no view window, and nothing for level or zoom, which have no
// scrollbar here.
void set_thumb(ViewContext& p, int32_t field, int32_t value) {
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return;
    if (field == pos_field_x) w->set_scroll_thumb(false, value);
    if (field == pos_field_y) w->set_scroll_thumb(true, value);
}

struct ZoomRatio {
    int32_t code, num, den;
};
constexpr ZoomRatio zoom_ratio_table[] = {{scroll_zoom_out, 10, 11}, {scroll_zoom_in, 11, 10}};

// Scales the offsets by the same ratio as the zoom. Zooming out from 10000 (100 %) with x at 220
// gives zoom 9091 and x 200. The code must be one in the table, as the caller ensures, because the
// ratio is used without a null check.
bool zoom_step(ViewContext& p, int32_t code) {
    const ZoomRatio* ratio = nullptr;
    for (const ZoomRatio& r : zoom_ratio_table)
        if (r.code == code) ratio = &r;
    const PosRec pos = current(p);
    const int32_t z = mul_div_round(pos.zoom, ratio->num, ratio->den);
    const int32_t x = mul_div_round(pos.x, ratio->num, ratio->den);
    const int32_t y = mul_div_round(pos.y, ratio->num, ratio->den);
    // Checked before anything is stored, so a refused step leaves offsets and zoom as they were.
    if (!between(x, pos_offset_min, pos_offset_max) || !between(y, pos_offset_min, pos_offset_max)) return false;
    // Zooming out stops at 1 %; a view that a fit took below it zooms in
    // from where it is.
    if (z > pos_zoom_max || (z < pos_zoom_min && z <= pos.zoom)) return true;
    view_pos_store(p, pos_field_x, x);
    view_pos_store(p, pos_field_y, y);
    set_thumb(p, pos_field_x, x);
    set_thumb(p, pos_field_y, y);
    // Stored after the offsets, so whoever hears gui_zoom already finds the matching x and y in
    // the record.
    view_pos_store(p, pos_field_zoom, z);
    view_invalidate(p);
    return true;
}

}  // namespace

std::optional<int32_t> pos_displacement(int32_t code) {
    switch (code) {
    case scroll_line_back: return 80;
    case scroll_line_forward: return -80;
    case scroll_page_back: return 300;
    case scroll_page_forward: return -300;
    case scroll_step_back: return 1;
    case scroll_step_forward: return -1;
    default: return std::nullopt;
    }
}

ViewPosition view_get_position(const ViewContext& p) {
    const PosRec r = current(p);
    return ViewPosition{r.x, r.y, r.level, zoom_whole_percent(r.zoom), r.zoom};
}

std::optional<int32_t> view_pos_field(const ViewContext& p, int32_t field) {
    const PosRec r = current(p);
    switch (field) {
    case pos_field_x: return r.x;
    case pos_field_y: return r.y;
    case pos_field_level: return r.level;
    case pos_field_zoom: return r.zoom;
    default: return std::nullopt;
    }
}

// Out of range, an offset or level is refused with false. A zoom is ignored but still answers
// true, so true does not prove that the zoom changed.
bool view_pos_store(ViewContext& p, int32_t field, int32_t value) {
    PosRec r = current(p);
    switch (field) {
    case pos_field_x:
        if (!between(value, pos_offset_min, pos_offset_max)) return false;
        r.x = value;
        replace(p, r);
        return true;
    case pos_field_y:
        if (!between(value, pos_offset_min, pos_offset_max)) return false;
        r.y = value;
        replace(p, r);
        return true;
    case pos_field_level:
        if (!between(value, pos_level_min, pos_level_max)) return false;
        r.level = value;
        replace(p, r);
        gui_announce(p, gui_view_level, value);
        return true;
    case pos_field_zoom:
        if (!between(value, pos_zoom_fit_min, pos_zoom_max)) return true;
        r.zoom = value;
        replace(p, r);
        // The document keeps its zoom as a save records it, so that zooming
        // is a change of the document and zooming back is none.
        doc_set_param(p, param_zoom_percent, zoom_whole_percent(value));
        gui_announce(p, gui_zoom, value);
        return true;
    default: return false;
    }
}

// One hit is enough to rule out scrolling by pixels in view_pos_apply. The last test finds an open
// Print dialog, during which the window's paint also draws the frame of the print area.
bool view_pos_repaint_whole(const ViewContext& p) {
    const int32_t fill = doc_get_param(p.doc, param_background_pattern);
    if (fill == 1 || fill == 7 || fill == 8) return true;
    if (doc_get_param(p.doc, param_lower_levels_count) > 0) return true;
    if (menu_is_checked(p, mid_toolbox)) return true;
    if (!p.registry.gosub.empty()) return true;
    return p.registry.modelessdlg_inst.first([](const DialogInstRec& r) { return r.dlg_id == dlg_print; }) != nullptr;
}

// Here delta is the old value minus the new one. A value the store refuses leaves the window
// untouched and still answers true.
bool view_pos_apply(ViewContext& p, int32_t field, int32_t delta, int32_t new_value) {
    if (!view_pos_store(p, field, new_value)) return true;
    if (view_pos_repaint_whole(p)) {
        view_invalidate(p);
        set_thumb(p, field, new_value);
        return true;
    }
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return true;
    // Displacements are meant for a screen 640 pixels wide and grow with the real width: 80
    // becomes 160 on a screen of 1280. The width also scales vertical moves, so both directions
    // step alike.
    const int32_t d = mul_div_round(delta, w->screen_width(), 640);
    const int32_t width = w->client_size().width();
    const int32_t height = w->client_size().height();
    int32_t dx = 0, dy = 0;
    // Stays the whole client area for a field other than x and y, which is then redrawn without
    // scrolling.
    Rct strip{0, 0, width, height};
    if (field == pos_field_x) {
        dx = d;
        strip = d >= 0 ? Rct{0, 0, d / 2, height} : Rct{width + d / 2, 0, width, height};
    } else if (field == pos_field_y) {
        dy = d;
        strip = d >= 0 ? Rct{0, 0, width, d / 2} : Rct{0, height + d / 2, width, height};
    }
    w->invalidate_rect(QRect(strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top));
    if (dx != 0 || dy != 0) w->scroll_pixels(dx, dy);
    set_thumb(p, field, new_value);
    return true;
}

bool view_scroll_command(ViewContext& p, int32_t field, int32_t code, int32_t value) {
    if (code == scroll_none) return true;
    if (field == pos_field_zoom && (code == scroll_zoom_out || code == scroll_zoom_in)) return zoom_step(p, code);
    if (code == scroll_thumb_position || code == scroll_thumb_track) {
        // Read before the store overwrites it, as the delta needs the old value.
        const std::optional<int32_t> old = view_pos_field(p, field);
        if (!old) return false;
        if (!view_pos_store(p, field, value)) return false;
        return view_pos_apply(p, field, int32_t(int64_t(*old) - value), value);
    }
    if (code == scroll_set) {
        if (field == pos_field_zoom) {
            // The command gives whole percents and the record keeps hundredths, so 150 is stored
            // as 15000. The range is tested in percents before the product is narrowed to 32 bits.
            const int64_t zoom = int64_t(value) * 100;
            if (between(value, pos_zoom_min / 100, pos_zoom_max / 100)) view_pos_store(p, field, int32_t(zoom));
            view_invalidate(p);
            return true;
        }
        if (!view_pos_store(p, field, value)) return false;
        view_invalidate(p);
        return true;
    }
    if (std::optional<int32_t> delta = pos_displacement(code)) {
        const std::optional<int32_t> old = view_pos_field(p, field);
        if (!old) return true;
        // Subtracted in 64 bits so that it cannot overflow. From x = 100, a line back (80) leads
        // to 20 and a line forward (-80) to 180.
        const int64_t next = int64_t(*old) - *delta;
        if (next < INT32_MIN || next > INT32_MAX) return true;
        return view_pos_apply(p, field, *delta, int32_t(next));
    }
    return true;
}

bool view_set_position(ViewContext& p, int32_t level, int32_t x, int32_t y) {
    // All three are checked first, so a bad level cannot leave the offsets half moved. The level
    // goes last, through scroll_set, whose one repaint covers the new offsets too.
    if (!between(x, pos_offset_min, pos_offset_max) || !between(y, pos_offset_min, pos_offset_max) ||
        !between(level, pos_level_min, pos_level_max))
        return false;
    view_pos_store(p, pos_field_x, x);
    view_pos_store(p, pos_field_y, y);
    return view_scroll_command(p, pos_field_level, scroll_set, level);
}

// The ranges are the limits view_pos_store enforces, so an offset stored through it fits the bar.
void view_setup_scrollbars(ViewContext& p, ViewWindow& window) {
    if (!menu_is_checked(p, mid_scrollbars)) return;
    window.set_scroll_range(false, pos_offset_min, pos_offset_max);
    window.set_scroll_range(true, pos_offset_min, pos_offset_max);
    const ViewPosition pos = view_get_position(p);
    window.set_scroll_thumb(false, pos.x);
    window.set_scroll_thumb(true, pos.y);
}

}  // namespace vp
