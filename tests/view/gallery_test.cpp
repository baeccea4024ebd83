// The gallery document of every shape, route, line style, label cell and
// free shape, opened and painted by the view; and pictures that cannot be
// shown, reported after the paint rather than in the middle of it.
#include <QCoreApplication>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

#include "files/load.h"
#include "links/label_boxes.h"
#include "objects/object_cache.h"
#include "objects/object_labels.h"
#include "formats/codec.h"
#include "platform/message_box.h"
#include "store/params.h"
#include "test_support.h"
#include "view/context.h"
#include "view/view_factory.h"
#include "view/view_position.h"
#include "view/view_widget.h"

namespace vp::test {
namespace {

std::string gallery_path() { return std::string(VORNPAD_FIXTURES) + "/gallery/gallery.vrn"; }

class Gallery : public ContextTest<ViewContext> {
protected:
    ~Gallery() override { view_destroy(prog()); }
    // The view in a window of the size the gallery is laid out for.
    ViewWidget* show() {
        main.resize(1280, 860);
        prog().registry.suspend_consult.append(ViewFlagRec{});  // keep the document loaded here
        auto* w = dynamic_cast<ViewWidget*>(view_create(prog(), &main));
        w->client()->grab();
        return w;
    }
    QMainWindow main;
};

TEST_F(Gallery, EveryItemOfTheGalleryIsDrawnInsideTheView) {
    ASSERT_TRUE(doc_consult_file(prog(), gallery_path()));
    ASSERT_GT(prog().doc.j.size(), 40u);
    ViewWidget* w = show();
    ASSERT_NE(w, nullptr);
    const Mapping& m = w->draw_context().mapping();
    const QRect client(QPoint(0, 0), w->client_size());

    // Every object with a shape was drawn and recorded, inside the view.
    std::set<int32_t> shapes;
    for (const JRec& o : prog().doc.j.each()) {
        const std::optional<Rct> r = obj_get_rect(prog(), o.id);
        ASSERT_TRUE(r) << o.id_text;
        if (o.size == 0) continue;
        shapes.insert(o.shape);
        EXPECT_TRUE(client.contains(device_rect(m.to_device(*r)))) << o.id_text;
    }
    for (int32_t code : {160, 161, 162, 163, 164, 166, 167, 170, 172, 183, 184, 185, 186, 187, 188})
        EXPECT_TRUE(shapes.count(code)) << code;

    // Every link was drawn; each labelled one shows its text inside the view.
    std::set<int32_t> routes, styles;
    for (const BRec& l : prog().doc.b.each()) {
        const std::optional<LabelPtRec> rec = link_get_drawn_box(prog(), l.from, l.to);
        ASSERT_TRUE(rec) << l.label;
        routes.insert(l.route());
        styles.insert(l.style());
        if (l.label.empty()) continue;
        ASSERT_TRUE(rec->text) << l.label;
        for (const Pnt& c : rec->text->corners) EXPECT_TRUE(client.contains(QPoint(m.to_device(c).x, m.to_device(c).y)))
            << l.label;
    }
    EXPECT_EQ(routes.size(), 12u);
    EXPECT_EQ(styles.size(), 9u);

    // The free shapes lie inside the view too.
    for (const SRec& s : prog().doc.s.each())
        EXPECT_TRUE(client.contains(device_rect(m.to_device(Rct{s.left, s.top, s.right, s.bottom})))) << s.kind;
}

// Four pictures that cannot be shown: the view paints the whole diagram,
// and only then are the four reports shown, one after another; a second
// paint reports nothing again.
TEST_F(Gallery, BadPicturesAreReportedAfterThePaintOncePerFile) {
    QTemporaryDir dir;
    const std::string broken = from_qstring(dir.path()) + "/broken.bmp";
    {
        QFile f(to_qstring(broken));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no picture");
    }
    auto picture = [&](uint16_t id, int32_t x, int32_t shape, const std::string& ext) {
        JRec o;
        o.id = id;
        o.id_text = "P";
        o.level = 1;
        o.x = x;
        o.y = -300;
        o.colour = 11;
        o.shape = shape;
        o.size = 5;
        o.ext = ext;
        prog().doc.j.append(o);
    };
    picture(1, -500, 169, "missing.bmp");
    picture(2, -200, 169, broken);
    picture(3, 100, 169, "missing.wmf");
    picture(4, 400, 9999, "");  // an icon number without a picture
    JRec box;
    box.id = 5;
    box.id_text = "Drawn first";
    box.level = 1;
    box.y = 300;
    box.colour = 4;
    box.shape = 161;
    box.size = 25;
    prog().doc.j.append(box);

    QFile::copy(QString(VORNPAD_DATA_DIR) + "/error.txt", to_qstring(path("error.txt")));
    RecordingMessageBoxes& reports = boxes();
    std::vector<bool> diagram_shown;
    ViewWidget* w = nullptr;
    reports.while_up = [&](const MsgBox&) {
        // The box of the diagram is on the canvas while the report is up.
        const Rct r = obj_get_rect(prog(), 5).value();
        const Rct d = w->draw_context().mapping().to_device(r);
        const QColor fill = w->canvas().image().pixelColor((d.left + d.right) / 2, d.top + 4);
        diagram_shown.push_back(from_qcolor(fill) == obj_palette_color(prog(), 4).value());
    };
    w = show();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(reports.shown.empty()) << "no box during the paint";
    EXPECT_TRUE(obj_get_rect(prog(), 5)) << "the paint went on past the pictures";
    QCoreApplication::processEvents();
    const std::vector<std::string> texts = reports.texts();
    auto reported = [&](const std::string& what) {
        return std::count_if(texts.begin(), texts.end(),
                             [&](const std::string& t) { return t.find(what) != std::string::npos; });
    };
    EXPECT_EQ(reported("Finding missing.bmp"), 1);
    EXPECT_EQ(reported("Cannot display " + broken), 1);
    EXPECT_EQ(reported("Finding missing.wmf"), 1);
    EXPECT_EQ(reported("icon9999"), 1);
    EXPECT_EQ(diagram_shown, std::vector<bool>(texts.size(), true));

    const size_t first = texts.size();
    w->client()->grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.shown.size(), first) << "once per file in a run";
}

// Documents whose items stand at the ends of the coordinate range (curved
// shapes from corner to corner of it, objects at its edges) paint in the
// shown view through its paint event, at the document's zoom and zoomed
// out to the least zoom, each paint to its end.
TEST_F(Gallery, ItemsAtTheEndsOfTheCoordinateRangePaintOnTheScreen) {
    main.resize(640, 480);
    for (const char* name : {"curved_shapes_extreme.vrn", "objects_far_out.vrn"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(doc_consult_file(prog(), std::string(VORNPAD_FIXTURES) + "/documents/" + name));
        prog().registry.suspend_consult.append(ViewFlagRec{});
        auto* w = dynamic_cast<ViewWidget*>(view_create(prog(), &main));
        ASSERT_NE(w, nullptr);
        main.show();
        QCoreApplication::processEvents();
        for (int32_t zoom : {100, 275, 5, 1}) {
            view_scroll_command(prog(), pos_field_zoom, scroll_set, zoom);
            const uint64_t before = prog().view.paints;
            w->invalidate();
            w->client()->repaint();
            EXPECT_GT(prog().view.paints, before) << zoom;
            EXPECT_FALSE(prog().view.paint_failure_reported) << zoom;
        }
        view_destroy(prog());
    }
}

}  // namespace
}  // namespace vp::test
