// The drawing target of the object drawing: the drawing context plus what
// the drawing needs to know about the target and the view around it. The
// view fills one for each paint (screen, printer page or metafile).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/draw_context.h"

namespace vp {

enum class ObjTargetKind { view_window, printer, metafile };

struct ObjTarget {
    explicit ObjTarget(DrawContext& context) : dc(context) {}

    DrawContext& dc;
    ObjTargetKind kind = ObjTargetKind::view_window;
    // The view's current level and zoom in percent (the view position; below
    // 1 % after a fit).
    int32_t current_level = 0;
    double zoom_percent = 100;
    // The height of the view window's client area in pixels.
    int32_t client_height = 0;
    // The horizontal resolution in dots per inch of the print set-up's
    // printer, for targets other than the view window.
    int32_t printer_dpi = 600;
    // Draws the eight resize handles around a marked object's rectangle; the
    // drawing helpers supply it. While empty, marked objects show no handles.
    std::function<void(DrawContext&, const Rct&)> draw_resize_handles;
    // False while a paint draws objects whose rectangles it keeps from the
    // last paint: they are drawn without being recorded again.
    bool record = true;
    // Records go before every other record in drawing order, not behind.
    bool record_in_front = false;
    // When not 0, the next object rectangle goes into this slot of objrect:
    // an erased one, between the records around it (ObjectsPatch::between),
    // or the object's own record, laid out again at another scale.
    uint32_t record_slot = 0;
    // The slot of objrect the last rectangle went into.
    uint32_t recorded_slot = 0;
    // The same for the device centre of an object behind the current level
    // (objrect_dp): the slot it goes into when not 0, and the slot it went
    // into (0: none).
    uint32_t centre_slot = 0;
    uint32_t recorded_centre = 0;
    // When set, the rectangle of the next object drawn goes here alone, and
    // into no record.
    std::optional<Rct>* laid_rect = nullptr;
};

// Whether the target is the diagram view window.
inline bool obj_is_view_window(const ObjTarget& t) { return t.kind == ObjTargetKind::view_window; }

}  // namespace vp
