// A fixture for the item dialogs: the context of the dialogs of objects,
// links and shapes with a registered view window and the dialog services
// wired as the program wires them, a small document, and its saved bytes.
#pragma once

#include <QFile>

#include <string>

#include "dialogs/dialogs_fixture.h"
#include "files/save.h"
#include "properties/context.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "view/view_fixture.h"
#include "object_builder.h"

namespace vp::test {

class PropertiesTest : public ViewTestOn<PropertiesContext> {
protected:
    PropertiesTest() = default;

    void add_object(uint16_t id, const std::string& label, int32_t x = 0, int32_t y = 0) {
        object(id).label(label).at(x, y).shape(161).size(15).add_to(prog().doc);  // 161: a box
    }
    void add_link(uint16_t from, uint16_t to, int32_t flags = 1, int32_t route_style = 0, uint32_t colour_pos = 0) {
        BRec b;
        b.from = from;
        b.to = to;
        b.flags = flags;
        b.route_style = route_style;
        b.colour_label_pos = colour_pos;
        b.label = "leads to";
        prog().doc.b.append(b);
    }
    void add_shape(uint16_t id, int32_t kind = 1, int32_t fill_pen = 0, Rct r = {0, 100, 50, 0}) {
        SRec s;
        s.id = id;
        s.kind = kind;
        s.level = 1;
        s.curve_colour = 3;
        s.fill_pen = fill_pen;
        s.left = r.left;
        s.top = r.top;
        s.right = r.right;
        s.bottom = r.bottom;
        prog().doc.s.append(s);
    }
    void mark_object(uint16_t id) { prog().registry.marked_obj.append(MarkedIdRec{id}); }
    void mark_link(uint16_t from, uint16_t to) { prog().registry.marked_link.append(MarkedLinkRec{from, to}); }
    void mark_shape(uint16_t id) { prog().registry.marked_shape.append(MarkedIdRec{id}); }
    bool nothing_marked() {
        return prog().registry.marked_obj.empty() && prog().registry.marked_link.empty() &&
               prog().registry.marked_shape.empty();
    }

    // The document as its file would hold it.
    std::string saved_bytes() {
        const std::string name = path("saved.vrn");
        const bool changed = file_document_changed(prog());
        doc_save(prog(), name);
        if (changed) file_mark_document_changed(prog());
        QFile f(to_qstring(name));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll().toStdString();
    }

    DialogsWiring wiring_{prog()};
};

}  // namespace vp::test
