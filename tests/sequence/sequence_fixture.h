// A sequence test: the sequence subsystem installed over a recording view
// window, with the view's commands that run it, and helpers that add
// objects, links and the rectangles a paint would have recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "interaction/context.h"
#include "interaction/view_command_handlers.h"
#include "objects/objects_state.h"
#include "sequence/context.h"
#include "sequence/sequence_services.h"
#include "store/access.h"
#include "store/lookups.h"
#include "view/view_fixture.h"
#include "object_builder.h"

namespace vp::test {

class SequenceTest : public ViewTestOn<InteractionContext> {
protected:
    std::shared_ptr<void> commands_ = view_install_commands(prog());
    std::shared_ptr<void> installed_ = seq_install(prog());

    JRec& object(uint16_t id, int32_t x, int32_t y, int32_t level = 1) {
        return prog().doc.j.append(test::object(id).at(x, y).level(level));
    }
    void link(uint16_t from, uint16_t to, int32_t style = 0) {
        BRec b;
        b.from = from;
        b.to = to;
        b.route_style = style;
        prog().doc.b.append(b);
    }
    // The rectangle the last paint drew the object in, width w, height 60.
    void drawn(uint16_t id, int32_t w = 100) {
        const JRec* o = doc_first_object(prog().doc, id);
        prog().objects.objrect.append(ObjRectRec{id, o->level, o->x - w / 2, o->y + 30, o->x + w / 2, o->y - 30});
    }
    Pnt at(uint16_t id) {
        const JRec* o = doc_first_object(prog().doc, id);
        return o ? Pnt{o->x, o->y} : Pnt{INT32_MIN, INT32_MIN};
    }
    std::vector<uint16_t> object_order() {
        std::vector<uint16_t> ids;
        for (const JRec& j : prog().doc.j.each()) ids.push_back(j.id);
        return ids;
    }
    // The object ids in sequence order (entry 1 first).
    std::vector<uint16_t> sequence() {
        std::vector<uint16_t> ids;
        for (const ObjSeqRec& e : prog().doc.obj_seq.each())
            if (e.seq_no > 0) ids.insert(ids.begin(), e.id);
        return ids;
    }
    std::vector<std::pair<uint16_t, uint16_t>> temporary_links() {
        std::vector<std::pair<uint16_t, uint16_t>> out;
        for (const BRec& b : prog().doc.b.each())
            if (b.is_sequence_link()) out.push_back({b.from, b.to});
        return out;
    }
};

}  // namespace vp::test
