// The view's handler rules, the user-event channel with its property
// vocabulary, the redraw requests and the backup timer.
#include <QFile>

#include <algorithm>
#include <functional>
#include <limits>

#include "files/file_names.h"
#include "files/settings.h"
#include "fakes/toolbar.h"
#include "marking/arrange.h"
#include "object_builder.h"
#include "store/access.h"
#include "store/params.h"
#include "marking/change_property.h"
#include "store/changed_flag.h"
#include "store/undo.h"
#include "store/unmark.h"
#include "view/view_fixture.h"
#include "view/view_position.h"
#include "view/text_window_service.h"
#include "view/view_redraw.h"

namespace vp::test {
namespace {

class Events : public ViewTest {
protected:
    std::optional<int32_t> handle(const Event& e) { return win_view_eh(prog(), window, e); }
    void add_items() {
        Document& d = prog().doc;
        d.j.append(JRec{1, "a", 1, 0, 0, 3});
        d.j.append(JRec{2, "b", 1, 100, 0, 3});
        d.j.append(JRec{3, "c", 1, 200, 0, 3});
        d.s.append(SRec{7, 2, 1, 0x0203, 0x0101, 0, 100, 100, 0});
        d.s.append(SRec{8, 2, 1, 0x0003, 0x0101, 0, 100, 100, 0});
        d.b.append(BRec{1, 2, 0, 0, (36u << 16) | 3u, 0, ""});
        d.b.append(BRec{2, 3, 0, 0, 3u, 0, ""});
        prog().registry.marked_obj.append(MarkedIdRec{2});
        prog().registry.marked_obj.append(MarkedIdRec{1});
        prog().registry.marked_shape.append(MarkedIdRec{7});
        prog().registry.marked_link.append(MarkedLinkRec{1, 2});
    }
};

TEST_F(Events, ViewSendWithoutAViewSendsNothing) {
    view_unregister(prog());
    EXPECT_FALSE(view_send(prog(), vev_count, count_objects).has_value());
}

TEST_F(Events, CountsCoverEveryLevel) {
    add_items();
    prog().doc.j.append(JRec{9, "deep", -4});
    prog().doc.xy.append(XYRec{1, 2, 0, 0, 0});
    EXPECT_EQ(view_send(prog(), vev_count, count_objects), 4);
    EXPECT_EQ(view_send(prog(), vev_count, count_links), 2);
    EXPECT_EQ(view_send(prog(), vev_count, count_shapes), 2);
    EXPECT_EQ(view_send(prog(), vev_count, count_points), 1);
}

TEST_F(Events, CountingClustersDropsTheEntriesOfCodeZero) {
    Document& d = prog().doc;
    for (auto [id, code] : std::vector<std::pair<uint16_t, int32_t>>{{1, 0}, {2, 3}, {3, 0}, {4, 1}, {5, 2}})
        d.c.append(CRec{id, code});
    EXPECT_EQ(view_send(prog(), vev_count, count_clusters), 3);
    EXPECT_EQ(d.c.size(), 3u);
}

TEST_F(Events, APropertyChangesEveryMarkedItemAsOneUndoStep) {
    add_items();
    EXPECT_EQ(view_send(prog(), prop_colour, 12), 0);
    Document& d = prog().doc;
    // The marked items are stored again at the end, in marking order.
    std::vector<uint16_t> ids;
    for (const JRec& j : d.j.each()) ids.push_back(j.id);
    EXPECT_EQ(ids, (std::vector<uint16_t>{3, 2, 1}));
    EXPECT_EQ(d.j.first_with_key(1)->colour, 12);
    EXPECT_EQ(d.j.first_with_key(2)->colour, 12);
    EXPECT_EQ(d.j.first_with_key(3)->colour, 3);
    EXPECT_EQ(d.s.last()->id, 7);
    EXPECT_EQ(d.s.last()->curve_colour, 0x020C);  // curvature kept
    EXPECT_EQ(d.b.last()->colour_label_pos, (36u << 16) | 12u);  // label position kept
    EXPECT_EQ(d.b.first()->colour_label_pos, 3u);
    ASSERT_NE(prog().undo.last_do.first(), nullptr);
    EXPECT_EQ(prog().undo.last_do.first()->name, "Change");

    doc_undo(prog());
    EXPECT_EQ(d.j.first_with_key(1)->colour, 3);
    EXPECT_EQ(d.j.first_with_key(2)->colour, 3);
    EXPECT_EQ(d.s.first([](const SRec& s) { return s.id == 7; })->curve_colour, 0x0203);
    EXPECT_EQ(d.b.first([](const BRec& b) { return b.from == 1; })->colour_label_pos, (36u << 16) | 3u);
}

TEST_F(Events, CodesWithoutAFieldStillMoveTheMarkedItemsAndRecordAStep) {
    add_items();
    for (auto [code, param] : std::vector<std::pair<int32_t, int32_t>>{{vev_count, 7}, {77, 5}}) {
        prog().undo.last_do.clear();
        EXPECT_EQ(view_send(prog(), code, param), 0);
        EXPECT_EQ(prog().undo.last_do.first()->name, "Change");
    }
    EXPECT_EQ(prog().doc.j.first_with_key(1)->colour, 3);
    EXPECT_EQ(prog().doc.j.last()->id, 1);
}

TEST_F(Events, APropertyWithNothingMarkedChangesNothingAndRecordsNoStep) {
    // A toolbox button that only chooses a tool: the last step stays the
    // one to undo and the document is not marked changed.
    EXPECT_EQ(view_send(prog(), prop_size, 20), 0);
    EXPECT_TRUE(prog().undo.last_do.empty());
    EXPECT_FALSE(file_document_changed(prog()));
}

TEST_F(Events, AMarkedRegionIsNeverChanged) {
    prog().doc.s.append(SRec{0, 0, 1, 5, 0, 0, 10, 10, 0});
    prog().doc.s.append(SRec{4, 1, 1, 5, 0, 0, 10, 10, 0});
    prog().registry.marked_shape.append(MarkedIdRec{0});
    view_send(prog(), prop_colour, 9);
    EXPECT_EQ(prog().doc.s.first()->id, 0);
    EXPECT_EQ(prog().doc.s.first()->curve_colour, 5);
}

TEST_F(Events, PropertyVocabularyMergesIntoTheFields) {
    struct LinkCase {
        int32_t prop, value, flags_before, flags_after;
    };
    const LinkCase links[] = {
        {prop_link_curvature, 5, 0x2000, 0x4080},
        {prop_arrow_kind, 3, 0, 0x0440},
        {prop_arrows_to, 0, 0x0003, 0},
        {prop_arrows_from, 2, 0x0010, 0x0020},
        {prop_thick_line, 1, 0, 0x1000},
        {prop_label_multiline, 1, 0, 0x0800},
        {prop_label_tilt, 0, 0x0008, 0},
        {prop_link_bit9, 1, 0, 0x0200},
        {prop_label_colour_mode, 1, 0, 0x0100},
    };
    for (const LinkCase& c : links) {
        BRec b{1, 2, c.flags_before};
        prop_apply(b, c.prop, c.value);
        EXPECT_EQ(b.flags, c.flags_after) << "property " << c.prop;
    }
    BRec b{1, 2, 0, 0x0305};
    prop_apply(b, prop_link_route, 6);
    EXPECT_EQ(b.route_style, 0x0605);
    prop_apply(b, prop_link_style, 2);
    EXPECT_EQ(b.route_style, 0x0602);

    SRec s{1, 2, 1, 0, 0x0311};
    prop_apply(s, prop_shape_fill, 3);
    EXPECT_EQ(s.fill_pen, 0x0211);
    prop_apply(s, prop_dash_style, 3);
    EXPECT_EQ(s.fill_pen, 0x021D);
    prop_apply(s, prop_thick_line, 1);
    EXPECT_EQ(s.fill_pen, 0x021F);
    prop_apply(s, prop_shape_kind, 9);
    EXPECT_EQ(s.kind, 9);

    JRec j{1};
    prop_apply(j, prop_object_flags, 8);
    prop_apply(j, prop_object_flags, 2);
    prop_apply(j, prop_object_flags, 0);
    EXPECT_EQ(j.flags, 10);
    prop_apply(j, prop_action_kind, 12);
    prop_apply(j, prop_symbol, 163);
    EXPECT_EQ(j.action, 12);
    EXPECT_EQ(j.shape, 163);
}

TEST_F(Events, ScrollEventsReadTheThumbAsSigned16Bits) {
    Event e = Event::of(e_hscroll);
    e.scroll_code = scroll_thumb_position;
    e.scroll_pos = 65535;
    EXPECT_EQ(handle(e), 0);
    EXPECT_EQ(prog().view.pos.first()->x, -1);
    e.scroll_pos = 2500;
    EXPECT_FALSE(handle(e).has_value());
}

TEST_F(Events, ArrowKeysScrollAndZoomKeysStep) {
    Event k = Event::of(e_keydown);
    k.key = view_key_left;
    EXPECT_EQ(handle(k), 0);
    EXPECT_EQ(prog().view.pos.first()->x, -80);
    k.key = view_key_up;
    EXPECT_EQ(handle(k), 0);
    EXPECT_EQ(prog().view.pos.first()->y, -80);
    k.key = view_key_keypad_plus;
    EXPECT_EQ(handle(k), 0);
    EXPECT_EQ(prog().view.pos.first()->zoom, 11000);
    prog().registry.modelessdlg_inst.append(DialogInstRec{nullptr, dlg_print});
    EXPECT_FALSE(handle(k).has_value());
    EXPECT_EQ(prog().view.pos.first()->zoom, 11000);
    k.key = view_key_enter;
    EXPECT_EQ(handle(k), 0);
}

TEST_F(Events, ArrowKeysSteerThePointerWhileAPickIsPending) {
    prog().registry.same_as.append(SameAsRec{1, 0});
    Event k = Event::of(e_keydown);
    k.key = view_key_right;
    EXPECT_EQ(handle(k), 0);
    EXPECT_EQ(prog().view.pos.first()->x, 0);
    Event up = Event::of(e_native);
    up.user_code = native_key_up;
    up.user_param = view_key_enter;
    EXPECT_EQ(handle(up), 0);
    EXPECT_EQ(window.synthetic, (std::vector<std::vector<int>>{{1, 4, 0}, {2, 0, 0}, {4, 0, 0}}));
}

TEST_F(Events, RulesWithoutWorkAnswerOrPassOn) {
    EXPECT_EQ(handle(Event::of(e_erasebackground)), 0);
    EXPECT_EQ(handle(Event::of(e_size)), 0);
    EXPECT_EQ(window.whole, 1);
    Event n = Event::of(e_native);
    n.user_code = 100;
    EXPECT_FALSE(handle(n).has_value());
    n.user_code = native_key_up;
    n.user_param = 65;
    EXPECT_FALSE(handle(n).has_value());
    EXPECT_FALSE(handle(Event::of(e_keyup)).has_value());
}

TEST_F(Events, APressAfterAContextMenuOnlyRemovesItsRecord) {
    prog().registry.popup_menu_inst.append(PopupMenuRec{1, 2});
    EXPECT_EQ(handle(Event::of(e_mousedown)), 0);
    EXPECT_TRUE(prog().registry.popup_menu_inst.empty());
    EXPECT_TRUE(window.captured);
}

// Counts the requests to bring the text windows to the top.
class RaisingTextWindows : public TextWindowService {
public:
    void view_raise_text_windows() override { ++raised; }
    int raised = 0;
};

TEST_F(Events, AButtonReleaseFreesTheMouseAndBringsTheTextWindowsToTheTop) {
    RaisingTextWindows texts;
    ScopedSlot<TextWindowService> in_slot(prog().services.text_windows, &texts);
    EXPECT_EQ(handle(Event::of(e_mousedown)), 0);
    EXPECT_TRUE(window.captured);
    EXPECT_EQ(texts.raised, 0);
    EXPECT_EQ(handle(Event::of(e_mouseup)), 0);
    EXPECT_FALSE(window.captured);
    EXPECT_EQ(texts.raised, 1);
}

TEST_F(Events, AMoveClearsTheBlockOnNewObjects) {
    prog().registry.block_new_obj.append(ViewFlagRec{});
    handle(Event::of(e_mousemove));
    EXPECT_TRUE(prog().registry.block_new_obj.empty());
    prog().registry.block_new_obj.append(ViewFlagRec{});
    EXPECT_EQ(handle(Event::of(e_mousedown)), 0);
    EXPECT_TRUE(prog().registry.block_new_obj.empty());
}

TEST_F(Events, DestroyStopsTheBackupTimer) {
    prog().view_state.timer.append(TimerRec{5});
    EXPECT_FALSE(handle(Event::of(e_destroy)).has_value());
    EXPECT_EQ(window.killed, std::vector<int>{5});
    EXPECT_TRUE(prog().view_state.timer.empty());
    EXPECT_FALSE(handle(Event::of(e_destroy)).has_value());
}

TEST_F(Events, TheBackupTimerTickCopiesTheDocumentToItsBackup) {
    const std::string doc = path("plan.vrn");
    {
        QFile f(QString::fromStdString(doc));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("p_(1,2).\r\n");
    }
    file_make_current(prog(), 1, doc);
    file_set_setting_list(prog(), "Backup", {0, 1, 0});
    EXPECT_EQ(handle(Event::timer(1)), 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path("plan.bak"))));
    // The tick set the timer again on the view.
    ASSERT_NE(prog().view_state.timer.first(), nullptr);
    EXPECT_EQ(prog().view_state.timer.first()->timer_id, window.next_timer);
}

TEST_F(Events, RectangleRequestsOrderTheCornersAndAddTheMargin) {
    handle(Event::update(QRect(0, 0, 800, 600)));
    window.rects.clear();
    ASSERT_TRUE(view_invalidate_rect(prog(), Rct{-100, 100, 100, -100}, 0));
    ASSERT_TRUE(view_invalidate_rect(prog(), Rct{100, -100, -100, 100}, 0));
    ASSERT_TRUE(view_invalidate_rect(prog(), Rct{-100, 100, 100, -100}, 8));
    // 100 units are 37.5 pixels at full zoom on a client 600 pixels high,
    // rounded away from the centre.
    EXPECT_EQ(window.rects[0], QRect(362, 262, 76, 76));
    EXPECT_EQ(window.rects[1], window.rects[0]);
    EXPECT_EQ(window.rects[2], QRect(354, 254, 92, 92));
    view_unregister(prog());
    EXPECT_FALSE(view_invalidate_rect(prog(), Rct{}, 0));
    EXPECT_FALSE(view_invalidate(prog()));
}

// A far item's corners land beyond the 32-bit device range at a large zoom;
// its request, margin and all, still asks for the pixels between them.
TEST_F(Events, RectangleRequestsOfItemsAtTheEndsOfTheRange) {
    view_scroll_command(prog(), pos_field_zoom, scroll_set, 275);
    handle(Event::update(QRect(0, 0, 800, 600)));
    window.rects.clear();
    constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    ASSERT_TRUE(view_invalidate_rect(prog(), Rct{lo, hi, hi, lo}, 8));
    ASSERT_TRUE(view_invalidate_rect(prog(), Rct{lo, hi, lo, lo}, 8));  // a line far to the left
    ASSERT_EQ(window.rects.size(), 2u);
    EXPECT_TRUE(window.rects[0].contains(QRect(0, 0, 800, 600)));
    EXPECT_FALSE(window.rects[1].intersects(QRect(0, 0, 800, 600)));
}

// The marks are tables the view follows as it follows the document's: once
// the event that marked or unmarked items is over, the view repaints where
// the last paint's drawing of each of them reached (its handles with it),
// whoever changed the marks; marks left as they were repaint nothing.
TEST_F(Events, MarkedItemsAreRepaintedWhereTheLastPaintDrewThem) {
    add_items();
    handle(Event::update(QRect(0, 0, 800, 600)));
    QCoreApplication::processEvents();
    renderer.object_reach = {{1, Rct{-100, 100, 100, -100}}, {3, Rct{160, 40, 240, -40}}};
    renderer.shape_reach = {{8, Rct{0, 100, 100, 0}}};
    // 100 units are 37.5 pixels at full zoom on a client 600 pixels high,
    // each area grown by the antialiased edge.
    const QRect object_1(359, 259, 82, 82), object_3(457, 282, 36, 36), shape_8(397, 259, 44, 44);
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<QRect> rects;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, {}},
        {"object 3 marked", [&] { prog().registry.marked_obj.append(MarkedIdRec{3}); }, {object_3}},
        {"shape 8 marked", [&] { prog().registry.marked_shape.append(MarkedIdRec{8}); }, {shape_8}},
        {"object 1 unmarked", [&] { prog().registry.marked_obj.remove_all_with_key(1, [](auto&) { return true; }); },
         {object_1}},
        {"all unmarked", [&] { mark_unmark_all(prog()); }, {object_3, shape_8}},
    };
    for (const Case& c : cases) {
        window.rects.clear();
        window.whole = 0;
        c.change();
        QCoreApplication::processEvents();
        EXPECT_EQ(window.whole, 0) << c.what;
        const auto order = [](const QRect& a, const QRect& b) { return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y()); };
        std::vector<QRect> rects = window.rects, expected = c.rects;
        std::sort(rects.begin(), rects.end(), order);
        std::sort(expected.begin(), expected.end(), order);
        EXPECT_EQ(rects, expected) << c.what;
    }
}

}  // namespace
}  // namespace vp::test

namespace vp::test {
namespace {

using ViewRepaint = ViewTest;

// The view repaints what the document's tables say changed, once the event
// that wrote them is over, whoever wrote them: where an object moved, the
// area the last paint drew it in and, after the next paint, the area that
// paint drew it in; where anything else the diagram shows changed (a
// shape, a parameter it shows, many objects), the whole view. An
// announcement alone, a parameter the diagram does not show and the events
// of the windows repaint nothing.
TEST_F(ViewRepaint, FollowsWhatTheDocumentsTablesSayChanged) {
    for (uint16_t id = 1; id <= 100; ++id) object(id).at(200 * id, 0).add_to(prog().doc);
    renderer.object_reach = {{1, Rct{180, 20, 220, -20}}};
    const auto move = [&](uint16_t id, int32_t dx) {
        JRec r = *doc_first_object(prog().doc, id);
        r.x += dx;
        doc_set_object(prog(), r);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        int whole;
        size_t rects;
    };
    const Case cases[] = {
        {"announcements alone", [&] {
             doc_announce(prog(), change_marks | change_content | change_items | change_layout);
             gui_announce(prog(), gui_pointer, 3);
             gui_announce(prog(), gui_focus);
         }, 0, 0},
        {"the current colour and the counts", [&] {
             doc_set_param(prog(), param_current_colour, 5);
             doc_put_param(prog().doc, param_object_count, 9);
         }, 0, 0},
        {"an object moved", [&] { move(1, 100); }, 0, 1},
        {"the background colour", [&] { doc_set_param(prog(), param_background_colour, 5); }, 1, 0},
        {"a shape drawn", [&] { prog().doc.s.append(SRec{9, 1, 1, 0, 0, 0, 10, 10, 0}); }, 1, 0},
        {"a hundred objects moved", [&] {
             for (uint16_t id = 1; id <= 100; ++id) move(id, 10);
         }, 1, 0},
    };
    for (const Case& c : cases) {
        QCoreApplication::processEvents();
        window.whole = 0;
        window.rects.clear();
        window.shown.clear();
        c.change();
        EXPECT_EQ(window.whole + int(window.rects.size()), 0) << c.what << ": before the event is over";
        QCoreApplication::processEvents();
        EXPECT_EQ(window.whole, c.whole) << c.what;
        EXPECT_EQ(window.rects.size(), c.rects) << c.what;
    }
    // The moved object's area: where it was drawn, and after the next paint
    // where that paint drew it.
    const QRect client(QPoint(0, 0), window.client_size());
    QCoreApplication::processEvents();
    window.rects.clear();
    move(1, 100);
    QCoreApplication::processEvents();
    ASSERT_EQ(window.rects.size(), 1u);
    const Rct was = window.draw_context().mapping().to_device(Rct{180, 20, 220, -20});
    EXPECT_TRUE(window.rects[0].contains(QRect(QPoint(was.left, was.top), QPoint(was.right, was.bottom))));
    EXPECT_LT(window.rects[0].width(), client.width() / 2);
    renderer.object_reach = {{1, Rct{380, 20, 420, -20}}};
    view_show_changed_places(prog());
    ASSERT_EQ(window.shown.size(), 1u);
    const Rct now = window.draw_context().mapping().to_device(Rct{380, 20, 420, -20});
    EXPECT_TRUE(window.shown[0].contains(QRect(QPoint(now.left, now.top), QPoint(now.right, now.bottom))));
    view_show_changed_places(prog());
    EXPECT_EQ(window.shown.size(), 1u);  // shown once
    // Without a view window a change repaints nothing.
    view_unregister(prog());
    window.whole = 0;
    doc_set_param(prog(), param_background_colour, 7);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.whole, 0);
    view_register(prog(), &window);
}

// Randomizing moves every marked object with one writer call each, and
// the followers of the document (the toolbar's buttons, the view) hear of
// it once, when the event is over.
TEST_F(ViewRepaint, RandomizingManyObjectsAnnouncesOnce) {
    RecordingToolbar toolbar;
    toolbar.follow(prog());
    for (uint16_t id = 1; id <= 2000; ++id) {
        prog().doc.j.append(JRec{id, "o", 0, id, id});
        prog().registry.marked_obj.append(MarkedIdRec{id});
    }
    file_clear_document_changed(prog());
    QCoreApplication::processEvents();
    toolbar.refreshes = 0;
    window.whole = 0;
    mark_randomize(prog(), 0, Rct{0, 1000, 1000, 0});
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_EQ(toolbar.refreshes, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(toolbar.refreshes, 1);
    EXPECT_EQ(window.whole, 1);
}

}  // namespace
}  // namespace vp::test
