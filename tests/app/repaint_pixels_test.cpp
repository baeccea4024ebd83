// What the screen shows after every edit is what a fresh paint shows: the
// view's repaint covers everything the drawing of a changed or (un)marked
// item covers (its label wrapped below it, its shadow, a box's 3-D back
// edges, arrow heads, label boxes, handles), the status window's counts,
// level range and scale follow the tables, and the toolbar's buttons the
// state of the commands (a button's repaint covers its sunken edges). A document of every kind of
// object is edited by every command and gesture of the sweep, by the
// commands of the context menus of an object, a shape and a link, and by
// their Undo, at 50, 100 and 200 % (and, in a second run of the program, at a
// device-pixel ratio of 2); after each, the pixels the windows' backing
// store holds, as the repaints left them, are compared with those of a
// fresh paint of the whole view and a fresh count.
#include <QBackingStore>
#include <QProcess>
#include <QScreen>

#include "edit_sweep.h"

#include "furniture/status_table.h"
#include "platform/draw_context.h"
#include "store/level_range.h"
#include "store/params.h"
#include "view/diagram_renderer.h"
#include "view/level_renderer.h"
#include "view/view_position.h"

namespace vp::test::every_item {

namespace {

// The ids of the objects every kind adds to the small document.
constexpr uint16_t long_box = 10, ellipse = 11, circle = 12, diamond = 13, square = 14, hexagon = 15, icon = 16,
                   symbol = 17, anchor = 18, line1 = 19, bare_anchor = 20;
constexpr uint16_t filled_shape = 30, group_member_1 = 31, group_member_2 = 32;

// A label that wraps into several lines below a small shape, and one whose
// short words take a line each.
constexpr const char* wrapped = "a label of many words that wraps below its shape";
constexpr const char* word_a_line = "ab cd ef gh ij kl mn op qr st uv wx yz ab cd ef gh ij kl mn op qr st uv wx yz";

std::string every_kind_text() {
    const auto shape_object = [](uint16_t id, int32_t shape, const std::string& label, int32_t x, int32_t y) {
        return object(id).label(label).at(x, y).size(1).shape(shape).colour(12).flags(1);
    };
    std::vector<JRec> objects = {
        small_document_object(obj_a, "A", 1),
        small_document_object(obj_b, "B", 1),
        small_document_object(obj_far, "Far", 3),
        small_document_object(obj_rich, "Plan", 1),
        // A box's back edges grow with its text: 9,000 characters reach 70
        // units behind it.
        object(long_box).label("Long box").at(-120, 300).size(20).shape(obj_shape_box).colour(14).flags(1)
            .text(std::string(9000, 'x')),
        shape_object(ellipse, obj_shape_ellipse, wrapped, 0, -120),
        shape_object(circle, obj_shape_circle, wrapped, 0, -380),
        shape_object(diamond, obj_shape_diamond, wrapped, 250, -100),
        shape_object(square, obj_shape_square, wrapped, -480, -330),
        shape_object(hexagon, obj_shape_polygon6, word_a_line, 450, -130),
        object(icon).label("An icon").at(-470, 160).size(10).shape(obj_icon_first).colour(12).flags(1),
        object(symbol).label("Sym").at(180, 330).size(5).shape(obj_shape_symbol).colour(4).flags(1),
        object(anchor).label("anchor").at(-200, 20).size(0).shape(obj_shape_box).colour(12).flags(1),
        object(line1).label("Line one").at(-20, 200).size(10).shape(obj_shape_line1).colour(2).flags(1),
        object(bare_anchor).label("").at(130, 240).size(0).shape(obj_shape_box).colour(12).flags(1),
    };
    std::string text = small_document_text(objects);
    const auto link = [](uint16_t from, uint16_t to, int32_t flags, int32_t route, const std::string& label) {
        BRec b;
        b.from = from;
        b.to = to;
        b.flags = flags;
        b.route_style = route * 256;
        b.colour_label_pos = 56u << 16;
        b.ends = 0x0102;
        b.label = label;
        return "\n" + fact_to_line(b);
    };
    // Links with labels, arrow heads at either end, a thick one and one
    // whose label has a box behind it.
    text += link(ellipse, circle, 1, 0, "passes under the label");
    text += link(diamond, hexagon, 1 | (1 << 4) | link_flag_thick, 0, "both ends");
    text += link(icon, symbol, 2 | link_flag_label_bkgrd, 0, "boxed label");
    text += link(long_box, obj_a, 1, 0, "from the long box");
    const auto shape = [](uint16_t id, int32_t fill_pen, int32_t l, int32_t t, int32_t r, int32_t b) {
        SRec s;
        s.id = id;
        s.kind = 1;
        s.level = 1;
        s.curve_colour = 9;
        s.fill_pen = fill_pen;
        s.left = l, s.top = t, s.right = r, s.bottom = b;
        return "\n" + fact_to_line(s);
    };
    // A filled rectangle, and a group of two for its frame.
    text += shape(filled_shape, 3 * 256 + 2, 150, -280, 230, -360);
    text += shape(group_member_1, 0x20, 420, 60, 470, 20);
    text += shape(group_member_2, 0x20, 480, 60, 530, 20);
    return text;
}

// The pixels a widget shows: the part of its window's backing store it
// covers, in device pixels.
QImage shown_pixels(QWidget* w, QRect area = {}) {
    if (area.isNull()) area = w->rect();
    auto* store = dynamic_cast<QImage*>(w->backingStore()->paintDevice());
    if (!store) return {};
    const qreal r = store->devicePixelRatio();
    const QPoint at = w->mapTo(w->window(), area.topLeft());
    return store->copy(QRect(QPoint(qRound(at.x() * r), qRound(at.y() * r)),
                             QSize(qRound(area.width() * r), qRound(area.height() * r))));
}

// How many pixels differ, and the box around them.
struct Difference {
    int64_t pixels = 0;
    QRect box;
};
Difference difference(const QImage& a, const QImage& b) {
    Difference d;
    if (a.size() != b.size()) return Difference{-1, {}};
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if (p[col] != q[col]) {
                ++d.pixels;
                d.box |= QRect(col, row, 1, 1);
            }
    }
    return d;
}

std::ostream& operator<<(std::ostream& out, const Difference& d) {
    return out << d.pixels << " pixels differ within " << d.box.x() << "," << d.box.y() << " " << d.box.width() << "x"
               << d.box.height();
}

// The environment variable that runs the program again at another
// device-pixel ratio.
constexpr const char* scale_variable = "QT_SCALE_FACTOR";

}  // namespace

class RepaintPixelsTest : public EditSweepTest, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override {
        // As in the running program, from the first paint on: antialiased
        // strokes reach a pixel beyond their geometry.
        antialiased_ = draw_antialiasing();
        draw_set_antialiasing(true);
        EditSweepTest::SetUp();
        small_text_ = every_kind_text();
        // The toolbox stands over the view, which then repaints whole after
        // every change: the view alone repaints the places of what changed.
        if (menu_is_checked(prog(), mid_toolbox)) app_send_menu_command(prog(), mid_toolbox);
        ASSERT_FALSE(menu_is_checked(prog(), mid_toolbox));
    }
    void TearDown() override {
        draw_set_antialiasing(antialiased_);
        EditSweepTest::TearDown();
    }

    // The document at the zoom of the run, object A, the long box and the
    // ellipse, circle and diamond marked, so that the commands move, change,
    // delete and restack them.
    void fresh_document() override {
        // A dialog of the last edit may have taken the activation with it.
        window_->activateWindow();
        EditSweepTest::fresh_document();
        view_scroll_command(prog(), pos_field_zoom, scroll_set, zoom_);
        for (uint16_t id : {long_box, ellipse, circle, diamond}) prog().registry.marked_obj.append(MarkedIdRec{id});
        settle();
        // Dialogs and questions are taken (OK, Yes) where the run says so,
        // else cancelled.
        closer_.takes = taking_ ? 2 : 0;
        boxes().answers.assign(taking_ ? 64 : 0, msg_answer_yes);
        shown_before_ = shown();
    }

    // Before a gesture nothing is marked and the windows show it; after its
    // input the program repaints as it does by itself, not the whole view.
    void before_gesture() override {
        mark_unmark_all(prog());
        settle();
    }
    void after_input() override { settle(); }

    // Lets the program finish what the event left: the store settles the
    // tables' changes, the windows repaint.
    void settle() {
        for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    }

    QImage shown_view() { return shown_pixels(view()->client()); }
    // The view painted afresh: the last paint's layout forgotten, the whole
    // client painted and shown.
    QImage fresh_view() {
        prog().services.renderer->clear_caches();
        view()->invalidate();
        view()->client()->repaint();
        return shown_view();
    }

    // The status window's areas that show the document: the counts, the
    // scale and the level with the range of levels in use.
    QImage shown_status() {
        StatusWindow* w = status_window(prog());
        if (!w || !w->isVisible()) return {};
        QRect areas;
        for (int32_t id : {status_area_counts, status_area_scale, status_area_level})
            if (const StatusButtonRec* row = status_area(prog().status, id)) areas |= status_area_rect(*row, w->width());
        return shown_pixels(w, areas);
    }
    // The same, counted afresh and the whole window painted.
    QImage fresh_status() {
        status_refresh(prog(), status_area_counts, 0);
        level_update_range(prog());
        status_refresh(prog(), status_area_scale, view_get_position(prog()).zoom_percent);
        if (StatusWindow* w = status_window(prog())) w->deliver(Event::update(w->rect()));
        settle();
        return shown_status();
    }

    // The toolbar's buttons, which follow the changed flag and the state of
    // the commands; and the same painted afresh.
    QImage shown_toolbar() {
        ToolbarWindow* w = toolbar_window(prog());
        return w && w->isVisible() ? shown_pixels(w) : QImage();
    }
    QImage fresh_toolbar() {
        if (ToolbarWindow* w = toolbar_window(prog())) w->repaint();
        return shown_toolbar();
    }

    // The windows as the repaints left them must be what fresh paints show.
    void compare(const std::string& what) {
        settle();
        if (const auto* r = dynamic_cast<const DiagramRenderer*>(prog().services.renderer))
            most_put_back_ = std::max(most_put_back_, r->levels_put_back());
        const QImage view_shown = shown_view(), status_shown = shown_status(), toolbar_shown = shown_toolbar();
        const QImage view_fresh = fresh_view(), status_fresh = fresh_status(), toolbar_fresh = fresh_toolbar();
        ASSERT_FALSE(view_shown.isNull());
        const Difference in_view = difference(view_shown, view_fresh);
        EXPECT_EQ(in_view.pixels, 0) << what << " at " << zoom_ << " %: in the view " << in_view;
        const Difference in_status = difference(status_shown, status_fresh);
        EXPECT_EQ(in_status.pixels, 0) << what << " at " << zoom_ << " %: in the status window " << in_status;
        const Difference in_toolbar = difference(toolbar_shown, toolbar_fresh);
        EXPECT_EQ(in_toolbar.pixels, 0) << what << " at " << zoom_ << " %: in the toolbar " << in_toolbar;
        ++compared_;
    }
    // After an edit and after its Undo.
    void compare_and_undo(const std::string& what) {
        compare(what);
        if (prog().undo.can_undo.empty()) return;
        app_send_menu_command(prog(), mid_undo);
        compare(what + " and Undo");
    }

    // The gestures of the sweep, and those that act on every kind of object
    // and make every mark a user can make.
    std::vector<Gesture> more_gestures() {
        return {
            {"the ellipse renamed in its label box", [&] { rename_in_label_box(ellipse, "Renamed"); }},
            {"the ellipse moved", [&] { drag({grab(ellipse), grab(ellipse) + QPoint(60, 40)}); }},
            {"the diamond moved", [&] { drag({grab(diamond), grab(diamond) + QPoint(-50, 30)}); }},
            {"the square moved", [&] { drag({grab(square), grab(square) + QPoint(30, -30)}); }},
            {"the hexagon moved", [&] { drag({grab(hexagon), grab(hexagon) + QPoint(-40, 20)}); }},
            {"the long box moved", [&] { drag({grab(long_box), grab(long_box) + QPoint(50, -40)}); }},
            {"the icon moved", [&] { drag({grab(icon), grab(icon) + QPoint(30, -20)}); }},
            {"the symbol moved", [&] { drag({grab(symbol), grab(symbol) + QPoint(-30, -20)}); }},
            {"the anchor moved", [&] { drag({grab(anchor), grab(anchor) + QPoint(20, 20)}); }},
            {"the line moved", [&] { drag({grab(line1), grab(line1) + QPoint(20, -30)}); }},
            {"an anchor without a label marked with Shift", [&] { drag({grab(bare_anchor)}, Qt::ShiftModifier); }},
            {"the circle deleted",
             [&] {
                 obj_set_marked(prog(), circle);
                 app_send_menu_command(prog(), mid_delete);
             }},
            {"the long box deleted",
             [&] {
                 obj_set_marked(prog(), long_box);
                 app_send_menu_command(prog(), mid_delete);
             }},
            {"an object added to the marks with Shift and taken out again",
             [&] {
                 click(grab(obj_b));
                 drag({grab(ellipse)}, Qt::ShiftModifier);
                 drag({grab(diamond)}, Qt::ShiftModifier);
                 drag({grab(ellipse)}, Qt::ShiftModifier);
             }},
            {"a link marked by a click on its line, then unmarked with Shift",
             [&] {
                 const QPoint on_line = at(0, -250);
                 click(on_line);
                 drag({on_line}, Qt::ShiftModifier);
                 click(on_line);
             }},
            {"a shape marked by a click, then unmarked with Shift",
             [&] {
                 const QPoint inside = at(190, -320);
                 click(inside);
                 drag({inside}, Qt::ShiftModifier);
             }},
            {"a group's frame made by a click on a member", [&] { click(at(445, 40)); }},
            {"the marks taken away by a click on empty space",
             [&] {
                 click(grab(ellipse));
                 click(at(-300, -320));
             }},
            {"the effects of an object marked along its links",
             [&] {
                 menu_check(prog(), mid_mark_effects, 1);
                 click(grab(ellipse));
                 menu_check(prog(), mid_mark_effects, 0);
             }},
            {"the causes of an object marked along its links",
             [&] {
                 menu_check(prog(), mid_mark_causes, 1);
                 click(grab(hexagon));
                 menu_check(prog(), mid_mark_causes, 0);
             }},
            {"an object added with Ctrl to a marked one, which links them",
             [&] {
                 click(grab(ellipse));
                 drag({grab(diamond)}, Qt::ControlModifier);
             }},
            {"an object double-clicked", [&] {
                 const QPoint p = grab(diamond);
                 click(p);
                 mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
                 mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
             }},
        };
    }

    // Every command of the context menus of an object (the ellipse), a
    // shape (the filled one) and a link (the ellipse's), each of which marks
    // the item it was opened on, on the document with its marks as opened,
    // then after(what); answers how many ran on this document.
    int sweep_context_commands(const std::function<void(const std::string&)>& after) {
        struct Menu {
            const char* item;
            int32_t first, last;
            PopupMenuRec on;
        };
        int run = 0;
        for (const Menu& m : {Menu{"object", mid_object_properties, mid_object_send_behind, {ellipse, 0}},
                              Menu{"shape", mid_shape_properties, mid_shape_send_behind, {filled_shape, 0}},
                              Menu{"link", mid_link_properties, mid_link_delete, {ellipse, circle}}})
            for (int32_t id = m.first; id <= m.last; ++id) {
                const std::string what = std::string("the ") + m.item + "'s context command " + std::to_string(id);
                SCOPED_TRACE(what);
                fresh_document();
                const std::string name = current();
                prog().registry.popup_menu_inst.clear();
                prog().registry.popup_menu_inst.append(m.on);
                app_send_menu_command(prog(), id);
                after_input();
                if (current() != name) continue;  // it opened another document
                after(what);
                ++run;
            }
        return run;
    }

    // Everything at one zoom.
    void sweep_at(int32_t zoom) {
        SCOPED_TRACE("at " + std::to_string(zoom) + " %");
        zoom_ = zoom;
        sweep_gestures([&](const char* what) { compare_and_undo(what); });
        sweep(more_gestures(), [&](const char* what) { compare_and_undo(what); });
        EXPECT_GT(sweep_context_commands([&](const std::string& what) { compare_and_undo(what); }), 20);
        EXPECT_GT(sweep_commands([&](int32_t id) { compare_and_undo("command " + std::to_string(id)); }), 100);
        // Again, each command that asked taken as asked: what it then wrote.
        taking_ = true;
        int taken = 0;
        sweep_commands([&](int32_t id) {
            if (shown() == shown_before_) return;  // it asked nothing: run above
            compare_and_undo("command " + std::to_string(id) + " taken");
            ++taken;
        });
        taking_ = false;
        closer_.takes = 0;
        boxes().answers.clear();
        EXPECT_GT(taken, 20);
    }

    int32_t zoom_ = 100;
    int compared_ = 0;
    bool antialiased_ = false;
    // Whether the commands' dialogs and questions are taken, and how many
    // had been met when the document was opened afresh.
    bool taking_ = false;
    int shown_before_ = 0;
    // The most levels a repaint put back as the last paint left them.
    size_t most_put_back_ = 0;
};

TEST_P(RepaintPixelsTest, AfterEveryEditAndItsUndoTheWindowsShowWhatAFreshPaintShows) {
    EXPECT_EQ(view()->client()->devicePixelRatioF(), qEnvironmentVariableIsSet(scale_variable) ? 2.0 : 1.0);
    sweep_at(GetParam());
    EXPECT_GT(compared_, 150);
}

INSTANTIATE_TEST_SUITE_P(Zooms, RepaintPixelsTest, ::testing::Values(50, 100, 200));

// The same with the two levels behind the current one shown under it: a
// paint keeps the records and the picture of those levels from the last
// one and draws the current level over them. The level behind holds an
// ellipse with a wrapped label and a box under the items edited.
class RepaintPixelsBehindTest : public RepaintPixelsTest {
protected:
    void SetUp() override {
        RepaintPixelsTest::SetUp();
        small_text_ += "\n" + fact_to_line(PRec{param_lower_levels_count, 2});
        for (const JRec& o : {object(40).label(wrapped).level(2).at(30, -150).size(1).shape(obj_shape_ellipse).colour(10).flags(1),
                              object(41).label("Behind").level(2).at(-100, 280).size(20).shape(obj_shape_box).colour(11).flags(1)})
            small_text_ += "\n" + fact_to_line(o);
    }
};

TEST_P(RepaintPixelsBehindTest, AfterEveryEditAndItsUndoTheWindowsShowWhatAFreshPaintShows) {
    sweep_at(GetParam());
    EXPECT_GT(compared_, 150);
    // The repaints drew the current level over the kept picture of the
    // levels behind it.
    EXPECT_GT(most_put_back_, 0u);
}

INSTANTIATE_TEST_SUITE_P(LevelsBehind, RepaintPixelsBehindTest, ::testing::Values(100));

// The same, in the program run again with its windows at a device-pixel
// ratio of 2.
TEST(RepaintPixelsAtARatioOf2, AfterEveryEditAndItsUndoTheWindowsShowWhatAFreshPaintShows) {
    if (qEnvironmentVariableIsSet(scale_variable)) return;  // this is that run
    QProcess again;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(scale_variable, "2");
    again.setProcessEnvironment(env);
    again.setProcessChannelMode(QProcess::MergedChannels);
    // At 100 %: the zooms are the first run's.
    again.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Zooms/RepaintPixelsTest.*/1"});
    ASSERT_TRUE(again.waitForFinished(-1));
    const std::string output = again.readAll().toStdString();
    EXPECT_EQ(again.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace vp::test::every_item
