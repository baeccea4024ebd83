// The frames of a program that paints with the view's own renderer: what a
// paint shows and records, and the comparison with a paint made afresh
// (every record emptied first), which every paint that keeps records or
// pixels of the one before must equal.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "links/label_boxes.h"
#include "marking/marked_items.h"
#include "objects/object_cache.h"
#include "platform/canvas.h"
#include "store/access.h"
#include "store/lookups.h"
#include "store/params.h"
#include "store/undo.h"
#include "test_support.h"
#include "view/context.h"
#include "view/diagram_renderer.h"
#include "view/view_paint.h"

namespace vp::test {

struct Frame {
    QImage image;
    std::vector<ObjRectRec> rects;
    std::vector<ObjRectDpRec> centres;
    std::vector<LabelPtRec> links;
};

class PaintFrames : public ContextTest<ViewContext> {
protected:
    PaintFrames() {
        prog().services.renderer = &renderer;
        doc_set_param(prog(), param_opaque_labels, 0);
    }

    // A paint, and its pixels with the records as a reader reads them.
    Frame paint() {
        paint_only();
        std::vector<ObjRectRec> rects;
        for (const ObjRectRec& r : obj_drawn_on_level(prog())) rects.push_back(r);
        return Frame{canvas.image().copy(), std::move(rects), prog().objects.objrect_dp.to_vector(),
                     link_drawn_geometry(prog())};
    }
    void paint_only() {
        PaintTarget target{canvas.context(), paint_window, canvas.size()};
        view_paint(prog(), target);
    }
    // A paint that lays everything out again, the reference.
    Frame paint_afresh() {
        renderer.clear_caches();
        return paint();
    }

    DiagramRenderer renderer{prog()};
    Canvas canvas{QSize(640, 480)};
};

// How many records of objects and links were laid out at a scale other
// than the last paint's.
inline size_t records_of_other_scales(const ViewContext& p) {
    size_t n = 0;
    for (const ObjRectRec& r : p.objects.objrect.each()) n += r.scale != p.objects.scale;
    for (const LabelPtRec& r : p.links.label_pt.each()) n += r.scale != p.objects.scale;
    return n;
}

// How many laid-out objects can reach a device area of that size under the
// mapping (every level at that scale): those whose drawing, a dropped
// text's column with it, reaches it, or may reach anywhere. A paint that
// keeps the records draws no others.
inline size_t objects_reaching(const ViewContext& p, const Mapping& m, QSize size) {
    const Rct c = m.to_logical(Rct{-3, -3, size.width() + 3, size.height() + 3});
    const auto meets = [&](const Rct& r) {
        return std::max(r.left, r.right) >= std::min(c.left, c.right) &&
               std::min(r.left, r.right) <= std::max(c.left, c.right) &&
               std::max(r.top, r.bottom) >= std::min(c.top, c.bottom) &&
               std::min(r.top, r.bottom) <= std::max(c.top, c.bottom);
    };
    size_t n = 0;
    for (const auto& [level, laid] : p.objects.laid_out)
        for (const LaidOutObject& o : laid.objects.each()) n += !o.bounded || meets(o.reach);
    return n;
}

// The first record that differs, by its place in drawing order.
template <class R>
void expect_same_records(const std::vector<R>& got, const std::vector<R>& want, const char* what) {
    EXPECT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        if (!(got[i] == want[i])) {
            ADD_FAILURE() << what << " record " << i << " differs from a paint made afresh";
            return;
        }
}

inline void expect_same(const Frame& got, const Frame& want) {
    expect_same_records(got.rects, want.rects, "object rectangle");
    expect_same_records(got.centres, want.centres, "device centre");
    expect_same_records(got.links, want.links, "link box");
    EXPECT_TRUE(got.image == want.image) << "the pixels differ from a paint made afresh";
}

inline JRec object(ViewContext& p, uint16_t id) { return *doc_first_object(p.doc, id); }

// The object stored again as change makes it, as a writer without an undo
// step stores it.
inline void store_changed(ViewContext& p, uint16_t id, const std::function<void(JRec&)>& change) {
    JRec o = object(p, id);
    change(o);
    doc_set_object(p, o);
}

// The objects moved as a drag drops them, with the undo step.
inline void move_marked(ViewContext& p, std::initializer_list<uint16_t> ids, int32_t dx, int32_t dy) {
    p.registry.marked_obj.clear();
    for (uint16_t id : ids) p.registry.marked_obj.append({id});
    UndoStep step(p);
    mark_move_marked(p, dx, dy);
    step.commit(std::string(step_name_move_object));
    p.registry.marked_obj.clear();
}

}  // namespace vp::test
