/*
 * Draws small diagrams into images and checks two results: the colours at chosen places and the
 * rectangles that drawing records for the objects. The tests add objects to the document, draw a
 * level, and only then ask for its rectangles, since those come from the drawing. Places are given
 * in diagram units with y growing upwards, so a rectangle's top is larger than its bottom. The
 * shape tests share one fixture that draws a whole grid of objects, while the others set up their
 * own document, target and drawing surface. The helper tests call the functions for depth, polygon
 * points, names and fonts directly.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <map>

#include "objects/context.h"
#include "objects/object_draw.h"
#include "objects/object_labels.h"
#include "objects/object_tables.h"
#include "formats/codec.h"
#include "platform/dib_files.h"
#include "render_support.h"
#include "store/params.h"
#include "test_support.h"

namespace vp {
namespace {

const QColor white(Qt::white);
const QColor black(Qt::black);
const QColor red(255, 0, 0);  // palette index 4

// One object of every shape code on one level, red (palette 4) on white,
// size 15, in a grid of 600 units.
class AllShapes : public test::ContextTest<ObjectsContext> {
protected:
    // Runs before each test of the fixture, so every test has its own document and its own
    // picture.
    void SetUp() override {
        // The place in this list decides the place in the grid, seven to a row. Code 169 has index
        // 8, so its centre is (300 + 600, 350 + 600) = (900, 950).
        const int32_t codes[] = {161, 160, 162, 163, 164, 166, 167, 168, 169, 170, 172,
                                 183, 184, 185, 186, 187, 188, 225};
        int i = 0;
        for (int32_t code : codes) {
            const int32_t x = 300 + 600 * (i % 7), y = 350 + 600 * (i / 7);
            // The 400 characters give the Box a depth of 20 units, which the outline test relies
            // on. The text of 169 names something that is no picture.
            std::string ext = code == obj_shape_box ? std::string(400, 'x') : (code == 169 ? "notes.txt" : "");
            // The code serves as the object's id too, which lets rect find an object by its shape
            // code.
            prog().doc.j.append(test::make_object(uint16_t(code), code, x, y, "Ab", 4, 15, 0, ext));
            pos[code] = {x, y};
            ++i;
        }
        out = test::render_level(prog(), 0);
        // For looking at the grid by eye: when the variable is set, the picture is saved under the
        // file name it holds.
        if (qEnvironmentVariableIsSet("VORNPAD_SAVE_RENDER")) out.image.save(qEnvironmentVariable("VORNPAD_SAVE_RENDER"));
    }
    // A missing record fails the test but gives an empty rectangle, so the remaining checks still
    // run.
    Rct rect(int32_t code) {
        auto r = obj_get_rect(prog(), uint16_t(code));
        EXPECT_TRUE(r) << code;
        return r.value_or(Rct{});
    }
    // The centre of each object by shape code, filled in SetUp.
    std::map<int32_t, Pnt> pos;
    test::Rendered out;
};

TEST_F(AllShapes, OutlinesFillAndRecords) {
    // Square, r = 120: filled inside, black right and bottom edges.
    {
        const Pnt c = pos[166];
        EXPECT_EQ(rect(166), (Rct{c.x - 120, c.y + 120, c.x + 120, c.y - 120}));
        // The fill is sampled away from the centre because the label stands there.
        EXPECT_EQ(out.at(c.x + 60, c.y - 60), red);
        EXPECT_EQ(out.at(c.x + 150, c.y), white);
        EXPECT_TRUE(out.near(c.x + 120, c.y - 60, black));
        EXPECT_TRUE(out.near(c.x + 60, c.y - 120, black));
        EXPECT_TRUE(out.near(c.x - 120, c.y + 60, white));  // the raised edge
    }
    // Circle, r = 130.
    {
        const Pnt c = pos[164];
        EXPECT_EQ(rect(164), (Rct{c.x - 130, c.y + 130, c.x + 130, c.y - 130}));
        EXPECT_EQ(out.at(c.x, c.y - 80), red);
        // (100, 100) lies about 141 from the centre: outside the radius of 130 but inside the
        // recorded square, so a square fill would fail here.
        EXPECT_EQ(out.at(c.x + 100, c.y + 100), white);
        EXPECT_TRUE(out.near(c.x + 130, c.y, black));
        EXPECT_TRUE(out.near(c.x, c.y - 130, black));
    }
    // Ellipse, a = 180, b = 90.
    {
        const Pnt c = pos[162];
        EXPECT_EQ(rect(162), (Rct{c.x - 180, c.y + 90, c.x + 180, c.y - 90}));
        EXPECT_EQ(out.at(c.x + 120, c.y - 20), red);
        // Also inside the record but outside the curve: (150/180)² + (70/90)² is about 1.3, more
        // than 1.
        EXPECT_EQ(out.at(c.x + 150, c.y + 70), white);
        EXPECT_TRUE(out.near(c.x + 180, c.y, black));
    }
    // Diamond, a = 200, b = 100.
    {
        const Pnt c = pos[163];
        EXPECT_EQ(rect(163), (Rct{c.x - 200, c.y + 100, c.x + 200, c.y - 100}));
        EXPECT_EQ(out.at(c.x + 100, c.y - 20), red);
        EXPECT_EQ(out.at(c.x + 150, c.y + 60), white);
        // The middle of the lower right edge: 100/200 + 50/100 = 1. The white point above it gives
        // 150/200 + 60/100 = 1.35, and the red one 0.7.
        EXPECT_TRUE(out.near(c.x + 100, c.y - 50, black));
    }
    // Bar: the face of a Box, black outline.
    {
        const Pnt c = pos[160];
        // The test fixes only the height of the Bar; left and right are taken from the record,
        // which must lie centred on the object within one unit.
        const Rct r = rect(160);
        EXPECT_EQ(r.top, c.y + 44);
        EXPECT_EQ(r.bottom, c.y - 44);
        EXPECT_NEAR((r.left + r.right) / 2.0, c.x, 1.0);
        EXPECT_TRUE(out.near(r.right, c.y - 20, black));
        EXPECT_EQ(out.at(r.right + 20, c.y), white);
        EXPECT_EQ(out.at(r.left + 6, c.y - 30), red);
    }
    // Box: the face outlined in its colour, back edges 20 units up and right
    // (400 characters of text).
    {
        const Pnt c = pos[161];
        const Rct r = rect(161);
        EXPECT_EQ(r.top, c.y + 44);
        EXPECT_EQ(r.bottom, c.y - 44);
        EXPECT_EQ(out.at(r.left + 6, c.y - 30), red);
        // The record holds the face alone, so the back edge is looked for 20 units beyond its
        // right side. The gap between them stays white, as the depth is not filled.
        EXPECT_TRUE(out.near(r.right + 20, c.y, red));
        EXPECT_EQ(out.at(r.right + 10, c.y), white);
        EXPECT_EQ(out.at(r.left - 20, c.y), white);
    }
    // Polygons: radius 120, vertex 0 on top.
    for (int32_t code = 183; code <= 188; ++code) {
        const Pnt c = pos[code];
        // The number of corners follows from the code: 183 is the triangle, 188 the octagon.
        const int32_t n = code - 180;
        // The record is the square around the full circle for each polygon, even for the triangle,
        // whose lower corners reach only 60 below the centre.
        EXPECT_EQ(rect(code), (Rct{c.x - 120, c.y + 120, c.x + 120, c.y - 120})) << code;
        // 50 below the centre is still inside the triangle, so one point does for all six.
        EXPECT_EQ(out.at(c.x, c.y - 50), red) << code;
        EXPECT_EQ(out.at(c.x + 118, c.y + 118), white) << code;
        // The points run from the top by the left side, so the last one lies to the right of the
        // top. For the triangle the checked middle of the edge is (52, 30) from the centre.
        const auto v = obj_polygon_points(n, 6.28319 / n, 120, c.x, c.y);
        // The edge from the last vertex back to the top one is black.
        EXPECT_TRUE(out.near((v[n - 1].x + v[0].x) / 2, (v[n - 1].y + v[0].y) / 2, black)) << code;
    }
    // Polygon4 stands on a corner.
    EXPECT_EQ(out.at(pos[184].x + 80, pos[184].y - 80), white);
    // In a square on its corner the edge is where both distances add up to 120: 60 + 60 is on it,
    // and the white point at 80 + 80 is outside.
    EXPECT_TRUE(out.near(pos[184].x + 60, pos[184].y - 60, black));
}

TEST_F(AllShapes, LinesSymbolIconsAndNothingFor168) {
    // Line2: red lines 12 wide above and under the label, no fill.
    {
        const Pnt c = pos[167];
        const Rct r = rect(167);
        EXPECT_EQ(r.top, c.y + 44);
        EXPECT_EQ(r.bottom, c.y - 44);
        EXPECT_EQ(out.at(c.x, r.top), red);
        EXPECT_EQ(out.at(c.x, r.bottom), red);
        EXPECT_EQ(out.at(r.left + 3, c.y - 25), white);
    }
    // Line1: only the lower line.
    {
        const Pnt c = pos[172];
        const Rct r = rect(172);
        EXPECT_EQ(out.at(c.x, r.bottom), red);
        EXPECT_EQ(out.at(c.x, r.top), white);
    }
    // Symbol: the label in red in the enlarged font inside its rectangle.
    {
        const Rct r = rect(170);
        // Letter shapes depend on the font, so the test asks for a minimum of red instead of exact
        // places. The strip to the left must have none.
        EXPECT_GT(out.count(r, red), 20);
        EXPECT_EQ(out.count(Rct{r.left - 200, r.top + 200, r.left - 20, r.bottom - 100}, red), 0);
    }
    // Icon 225 (size 15): square (X - 60, Y + 156, X + 60, Y + 36), label
    // band below it, record around both.
    {
        const Pnt c = pos[225];
        EXPECT_EQ(rect(225), (Rct{c.x - 85, c.y + 171, c.x + 85, c.y - 29}));
        // The counted area is 4 units smaller than the square on each side, so that ink on its
        // border does not count as the icon.
        EXPECT_GT(out.count_not(Rct{c.x - 56, c.y + 152, c.x + 56, c.y + 40}, white), 200);
        EXPECT_GT(out.count_not(Rct{c.x - 85, c.y + 34, c.x + 85, c.y - 29}, white), 5);
        EXPECT_EQ(out.count_not(Rct{c.x - 300, c.y - 40, c.x - 100, c.y - 200}, white), 0);
    }
    // Picture with a name that is no picture: the cat, 28 x 28 pixels times 4.
    {
        const Pnt c = pos[169];
        EXPECT_EQ(rect(169), (Rct{c.x - 56, c.y + 56, c.x + 56, c.y - 56}));
        EXPECT_GT(out.count_not(rect(169), white), 200);
    }
    // 168 draws and records nothing.
    EXPECT_FALSE(obj_get_rect(prog(), 168));
    const Pnt c = pos[168];
    // 250 units each way stay within this object's own cell of the grid, which reaches 300, so no
    // neighbour is counted.
    EXPECT_EQ(out.count_not(Rct{c.x - 250, c.y + 250, c.x + 250, c.y - 250}, white), 0);
}

TEST_F(AllShapes, LabelsLieInsideTheirShapes) {
    // The labels of the dark red objects are white: inside the Square, the
    // Circle and the Box, white pixels of the label lie around the centre.
    for (int32_t code : {166, 164, 162, 163, 161, 160, 184}) {
        const Pnt c = pos[code];
        // The area has to stay inside every listed shape, or the white background would count as
        // label. In the Diamond its corner gives 60/200 + 25/100 = 0.55, well under 1.
        EXPECT_GT(out.count(Rct{c.x - 60, c.y + 25, c.x + 60, c.y - 25}, white), 5) << code;
    }
}

class DrawCases : public test::ContextTest<ObjectsContext> {};

TEST_F(DrawCases, SizeZeroIsAnInvisibleSquare) {
    prog().doc.j.append(test::make_object(1, obj_shape_circle, 500, 500, "", 4, 0));
    const auto out = test::render_level(prog(), 0);
    // Size 0 still leaves a record, 15 units to each side of the centre, although nothing is
    // painted.
    EXPECT_EQ(obj_get_rect(prog(), 1), (Rct{485, 515, 515, 485}));
    EXPECT_EQ(out.count_not(Rct{300, 700, 700, 300}, white), 0);
}

TEST_F(DrawCases, APictureThatCannotBeShownDrawsTheShippedCatWithoutAWord) {
    prog().shipped_dir = VORNPAD_DATA_DIR;
    const auto shipped = picture_read_file(std::string(VORNPAD_DATA_DIR) + "/cat.bmp");
    ASSERT_TRUE(shipped);
    // The expected rectangles below rest on this size: 28 pixels times 4 units is 112, so 56 to
    // each side.
    EXPECT_EQ(shipped->size(), QSize(28, 28));
    // The ASSERT leaves only this lambda when a file cannot be opened; the test itself goes on
    // with the failure noted.
    auto write = [&](const std::string& name, const QByteArray& bytes) {
        QFile f(to_qstring(path(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("notes.txt", "A text, no picture.\n");
    write("broken.wmf", "no metafile at all");
    write("short.wmf", QByteArray::fromHex("d7cdc69a0000"));  // a placeable header cut short
    // logo.gif is never written, and NOTES.TXT differs from the written file in case, so the list
    // covers a missing file as well as unreadable contents.
    const char* const exts[] = {"notes.txt", "broken.wmf", "short.wmf", "logo.gif", "NOTES.TXT"};
    const uint16_t count = uint16_t(std::size(exts));
    for (uint16_t id = 1; id <= count; ++id)
        prog().doc.j.append(test::make_object(id, obj_shape_picture, 300 * id, 300, "", 4, 15, 0, exts[id - 1]));
    const auto out = test::render_level(prog(), 0);
    for (uint16_t id = 1; id <= count; ++id) {
        SCOPED_TRACE(exts[id - 1]);
        const int32_t x = 300 * id;
        // 28 pixels of the bitmap, 4 units each at size 15.
        EXPECT_EQ(obj_get_rect(prog(), id), (Rct{x - 56, 356, x + 56, 244}));
        EXPECT_GT(out.count(Rct{x - 56, 356, x + 56, 244}, QColor(0xf0, 0xa0, 0x40)), 100);  // the cat's fur
    }
    // No message box may have appeared for any of the five.
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(DrawCases, FixedWidthBarAndIcon) {
    doc_set_param(prog(), param_bar_width, 20);
    doc_set_param(prog(), param_icon_width, 20);
    prog().doc.j.append(test::make_object(1, obj_shape_bar, 500, 500, "A rather long label", 4, 15, 0x80));
    prog().doc.j.append(test::make_object(2, 225, 1500, 500, "Folder", 4, 15, 0x80));
    test::render_level(prog(), 0);
    // The width of 20 gives a bar of 100 units here, from 450 to 550, although the label is long.
    EXPECT_EQ(obj_get_rect(prog(), 1), (Rct{450, 544, 550, 456}));
    // Icon square (1440, 656, 1560, 536); column 150 beyond its right edge.
    EXPECT_EQ(obj_get_rect(prog(), 2), (Rct{1440, 646, 1710, 536}));
}

TEST_F(DrawCases, MarkedObjectsGetHandlesAroundTheRecord) {
    prog().doc.j.append(test::make_object(1, obj_shape_square, 500, 500));
    prog().registry.marked_obj.append({1});
    QImage image(600, 600, QImage::Format_RGB32);
    DrawContext dc(&image);
    dc.set_mapping(test::half_scale_mapping(600));
    ObjTarget target(dc);
    std::vector<Rct> handles;
    // Catches the rectangle handed to the handle drawing instead of painting handles, so the test
    // can compare it exactly.
    target.draw_resize_handles = [&](DrawContext&, const Rct& r) { handles.push_back(r); };
    obj_draw_level(prog(), target, 0, paint_kind_window);
    // Must stop the test on failure, because the next line reads the first element.
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_EQ(handles[0], (Rct{380, 620, 620, 380}));
}

TEST_F(DrawCases, LevelsBehindRecordTheirDeviceCentre) {
    prog().doc.j.append(test::make_object(1, obj_shape_square, 500, 400));
    QImage image(600, 600, QImage::Format_RGB32);
    DrawContext dc(&image);
    dc.set_mapping(test::half_scale_mapping(600));
    ObjTarget target(dc);
    target.current_level = -1;  // level 0 lies behind
    obj_draw_level(prog(), target, 0, paint_kind_window);
    // The centre is in pixels, with y turned downwards: at half scale (500, 400) becomes x = 250
    // and y = 600 - 200 = 400.
    EXPECT_EQ(obj_get_device_centre(prog(), 1), (Pnt{250, 400}));
    // Forgets the first drawing, so that the checks below see only what the second one records. As
    // the current level the object has a rectangle and no device centre.
    obj_clear_rects(prog());
    target.current_level = 0;
    obj_draw_level(prog(), target, 0, paint_kind_window);
    EXPECT_TRUE(obj_get_rect(prog(), 1));
    EXPECT_FALSE(obj_get_device_centre(prog(), 1));
}

TEST_F(DrawCases, ExtraColoursAndUnknownIndexes) {
    prog().doc.j.append(test::make_object(1, obj_shape_square, 500, 500, "", 101));  // yellow
    prog().doc.j.append(test::make_object(2, obj_shape_square, 1200, 500, "", 40));  // no colour
    const auto out = test::render_level(prog(), 0);
    EXPECT_EQ(out.at(520, 460), QColor(255, 255, 0));
    // An object whose colour index is unknown is neither painted nor recorded.
    EXPECT_FALSE(obj_get_rect(prog(), 2));
    EXPECT_EQ(out.at(1220, 460), white);
}

TEST(ObjectHelpers, BoxDepthAndPolygonPoints) {
    vp::test::FilledContext<ObjectsContext> scope;
    ObjectsContext& p = scope.get();
    // The lengths stand on both sides of each step: 399 and 400, 999 and 1000, 1199 and 1200.
    const std::pair<size_t, int32_t> depths[] = {{0, 0}, {399, 19}, {400, 20}, {999, 29}, {1000, 30}, {1199, 30}, {1200, 31}};
    for (auto [n, d] : depths) EXPECT_EQ(obj_box_depth(p, 0, std::string(n, 'a')), d) << n;
    EXPECT_EQ(obj_box_depth(p, 1, "abc"), 0);
    p.doc.p.append({param_box_depth, 12});
    // With 1 as the second argument the depth comes from the parameter, not from the text: 1200
    // characters would give 31 in the table above.
    EXPECT_EQ(obj_box_depth(p, 1, std::string(1200, 'a')), 12);
    EXPECT_FALSE(obj_box_depth(p, 2, ""));

    // The corners are rounded to whole units: 120 times the sine of 120 degrees is 103.9, so 104,
    // and the cosine gives -60.
    EXPECT_EQ(obj_polygon_points(3, 6.28319 / 3, 120, 0, 0), (std::vector<Pnt>{{0, 120}, {-104, -60}, {104, -60}}));
    EXPECT_EQ(obj_polygon_points(4, 6.28319 / 4, 120, 0, 0),
              (std::vector<Pnt>{{0, 120}, {-120, 0}, {0, -120}, {120, 0}}));
    // With no corners the list passed in comes back as it was.
    EXPECT_EQ(obj_polygon_points(0, 1.0, 120, 0, 0, {{7, 7}}), (std::vector<Pnt>{{7, 7}}));
    EXPECT_EQ(obj_line_height(0), 29);
    EXPECT_EQ(obj_line_height(2), 34);
    EXPECT_EQ(obj_picture_file_name("a.gif"), "cat.bmp");
    EXPECT_EQ(obj_picture_file_name("a.wmf"), "cat.bmp");
    EXPECT_EQ(obj_picture_file_name("a.ico"), "a.ico");
}

TEST(ObjectHelpers, ScaledSymbolFont) {
    QImage image(10, 10, QImage::Format_RGB32);
    DrawContext dc(&image);
    FontDesc f;
    f.height = -20;
    dc.set_font(f);
    // The return value is the height before the change, while the context now has the enlarged
    // font.
    EXPECT_EQ(obj_scale_label_font(dc, 15), -20);
    EXPECT_EQ(dc.font().height, -38);
    f.height = -40;
    // Set again because the first call left its enlarged font in the context.
    dc.set_font(f);
    obj_scale_label_font(dc, 45);
    EXPECT_EQ(dc.font().height, -160);
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

class PrintedLevel : public test::ContextTest<ObjectsContext> {};

TEST_F(PrintedLevel, NoPrintObjectsAreLeftOutOfPrintedPagesOnly) {
    prog().doc.j.append(test::make_object(1, obj_shape_square, 500, 500, "A", 4, 15, obj_flag_no_print_seq));
    prog().doc.j.append(test::make_object(2, obj_shape_square, 1200, 500, "B"));
    QImage image(900, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    DrawContext dc(&image);
    dc.set_mapping(test::half_scale_mapping(500));
    ObjTarget target(dc);
    // Both the target's kind and the paint kind say printer here; the second half switches both
    // back to the window for the same document.
    target.kind = ObjTargetKind::printer;
    obj_draw_level(prog(), target, 0, paint_kind_printer);
    EXPECT_FALSE(obj_get_rect(prog(), 1));
    EXPECT_TRUE(obj_get_rect(prog(), 2));
    obj_clear_rects(prog());
    target.kind = ObjTargetKind::view_window;
    obj_draw_level(prog(), target, 0, paint_kind_window);
    EXPECT_TRUE(obj_get_rect(prog(), 1));
}

TEST_F(PrintedLevel, SequenceNumbersOfTheLevelOnly) {
    prog().doc.j.append(test::make_object(1, obj_shape_square, 500, 500));
    JRec other = test::make_object(2, obj_shape_square, 1200, 500);
    other.level = 3;
    prog().doc.j.append(other);
    prog().doc.obj_seq.append({1, 1, " 1 "});
    prog().doc.obj_seq.append({2, 2, " 2 "});
    prog().doc.obj_seq.append({9, 3, " 3 "});  // no such object
    QImage image(900, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    DrawContext dc(&image);
    dc.set_mapping(test::half_scale_mapping(500));
    ObjTarget target(dc);
    dc.set_font(obj_font(prog(), font_kind_object));
    // Only the numbers are drawn, not the objects, so any ink found below comes from them.
    obj_draw_sequence_numbers(prog(), target, 0);
    // Painting has to end before the image is read.
    dc.end();
    test::Rendered out{image, test::half_scale_mapping(500)};
    // The text starts at (X - 35, Y + 80) on its base line.
    EXPECT_GT(out.count_not(Rct{460, 620, 560, 570}, QColor(Qt::white)), 5);
    // Object 2 is on level 3; its number would start at (1165, 580), inside this area.
    EXPECT_EQ(out.count_not(Rct{1100, 700, 1400, 560}, QColor(Qt::white)), 0);
}

}  // namespace
}  // namespace vp
