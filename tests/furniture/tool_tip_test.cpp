// Tool tips: the delay, what stops a tip, the text and the place of the tip
// window, hiding and suspending.
#include <gtest/gtest.h>

#include <QTextDocument>

#include "fakes/furniture.h"
#include "formats/codec.h"
#include "furniture/tool_tip.h"
#include "platform/rtf.h"
#include "store/records.h"
#include "store/menu_state.h"
#include "tools_fixture.h"

namespace vp::test {
namespace {

// Runs the tip code without waiting: tip_start arms a recorded timer for an area, the test takes
// its number from tip_timer and hands it to tip_tick itself, then looks at the windows in
// ports.opened and the status texts in furniture.descriptions. The timer number has to be read
// after each tip_start, because arming again replaces it. The first two tests need no program and
// check only the arithmetic of the place and the text. Places are compared by left + width and top
// + height, since QRect::right() and bottom() are one less.
std::tuple<int, int, int, int> tip_ltrb(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// Pointer, text size, then the expected edges. The tip starts 16 right of and 19 below the pointer
// and is 12 wider than its text: pointer 100 and width 60 give 116 to 188. Near the right edge it
// moves left by the text's width, so 946 becomes 886.
struct PlaceCase {
    int px, py, w, h, l, t, r, b;
};

TEST(TipPlace, BesideThePointerOrBackFromTheScreenEdges) {
    const QSize screen(1000, 800);
    const PlaceCase cases[] = {
        {100, 100, 60, 13, 116, 119, 188, 132},  // room on the right and below
        {930, 100, 60, 13, 886, 119, 958, 132},  // 946 + 60 + 8 > 1000: to the left
        {916, 100, 60, 13, 932, 119, 1004, 132}, // 932 + 60 + 8 = 1000: stays
        {100, 760, 60, 13, 116, 729, 188, 742},  // 779 + 13 + 20 > 800: 50 higher
        {100, 748, 60, 13, 116, 767, 188, 780},  // 767 + 13 + 20 = 800: stays
        {990, 790, 30, 13, 976, 759, 1018, 772}, // both edges
    };
    for (const PlaceCase& c : cases)
        EXPECT_EQ(tip_ltrb(tip_place(QPoint(c.px, c.py), QSize(c.w, c.h), screen)), std::make_tuple(c.l, c.t, c.r, c.b))
            << c.px << "," << c.py;
}

TEST(TipText, ObjectTextsShowOnOneLine) {
    EXPECT_EQ(tip_display_text(""), "(empty)");
    // The carriage return turns into a blank and the line feed into a bar, so one line break gives
    // two characters.
    EXPECT_EQ(tip_display_text("one\r\ntwo"), "one |two");
    EXPECT_EQ(tip_display_text("plain"), "plain");
}

class TipTest : public ToolsTest {
protected:
    void SetUp() override {
        // The recorder has to be in the slot before the base SetUp runs, so that what runs there
        // finds it. TearDown empties the slot last, since the recorder dies with this fixture.
        prog().services.furniture = &furniture;
        furniture.follow(prog());
        ToolsTest::SetUp();
    }
    void TearDown() override {
        ToolsTest::TearDown();
        prog().services.furniture = nullptr;
    }
    // The area covers 90 to 118 in both directions. The key is the tip's text for a tool, or the
    // number of an object, as "7" in the object tests below.
    void start_tip(const std::string& key = "Save", const std::string& status = "Save current file") {
        tip_start(prog(), QRect(90, 90, 28, 28), key, status);
    }
    RecordingFurniture furniture;
};

TEST_F(TipTest, RestingOnAnItemShowsItsStatusTextThenItsTip) {
    start_tip();
    const int32_t timer = tip_timer();
    ASSERT_NE(timer, 0);
    EXPECT_EQ(ports.live[timer], 400);
    tip_tick(prog(), timer + 7);  // another timer: nothing
    EXPECT_TRUE(ports.opened.empty());
    tip_tick(prog(), timer);
    EXPECT_EQ(furniture.descriptions, std::vector<std::string>{"Save current file"});
    ASSERT_EQ(ports.opened.size(), 1u);
    EXPECT_EQ(ports.opened[0].text, " Save");  // a text tip after one blank
    EXPECT_EQ(ports.opened[0].rect.topLeft(), QPoint(116, 119));
    // The timer fires once: its tick ends it, so a pointer at rest gets no second tick.
    EXPECT_TRUE(ports.live.empty());
    // The same item again: the tip stays as it is, the status text comes again.
    start_tip();
    tip_tick(prog(), tip_timer());
    EXPECT_EQ(ports.opened.size(), 1u);
    EXPECT_EQ(furniture.descriptions.size(), 2u);
    // Another item replaces it.
    start_tip("Undo", "Undo previous step");
    tip_tick(prog(), tip_timer());
    ASSERT_EQ(ports.opened.size(), 2u);
    EXPECT_EQ(ports.opened[1].text, " Undo");
}

TEST_F(TipTest, RearmingRestartsTheDelayAndHidingCancelsIt) {
    start_tip();
    const int32_t first = tip_timer();
    // Arming again drops the pending timer and takes a new number. A late tick that still carries
    // the first number is therefore ignored.
    start_tip();
    EXPECT_EQ(ports.live.size(), 1u);
    EXPECT_NE(tip_timer(), first);
    tip_hide(prog());
    EXPECT_TRUE(ports.live.empty());
    tip_tick(prog(), first);
    EXPECT_TRUE(ports.opened.empty());
    EXPECT_TRUE(furniture.descriptions.empty());
}

TEST_F(TipTest, APointerThatLeftTheItemGetsOnlyTheStatusText) {
    start_tip();
    ports.at = QPoint(300, 300);
    tip_tick(prog(), tip_timer());
    EXPECT_EQ(furniture.descriptions.size(), 1u);
    EXPECT_TRUE(ports.opened.empty());
    // 90 + 28 = 118 still counts as inside, although QRect::contains would stop at 117.
    ports.at = QPoint(118, 118);  // the area's edges count
    start_tip();
    tip_tick(prog(), tip_timer());
    EXPECT_EQ(ports.opened.size(), 1u);
}

TEST_F(TipTest, SuspendedTipsOpenNothingUntilResumed) {
    tip_suspend(prog());
    // Suspending is a switch and not a count: after two calls a single tip_resume is enough. The
    // status text comes even while tips are suspended.
    tip_suspend(prog());
    start_tip();
    tip_tick(prog(), tip_timer());
    EXPECT_TRUE(ports.opened.empty());
    EXPECT_EQ(furniture.descriptions.size(), 1u);
    tip_resume(prog());
    start_tip();
    tip_tick(prog(), tip_timer());
    EXPECT_EQ(ports.opened.size(), 1u);
}

TEST_F(TipTest, NoTipDuringASlideShowOrWithTipsOffOrAModalDialog) {
    menu_check(prog(), mid_start_slideshow, 1);
    start_tip();
    EXPECT_TRUE(ports.live.empty());
    menu_check(prog(), mid_start_slideshow, 0);
    start_tip();
    ASSERT_EQ(ports.live.size(), 1u);
    QWidget dialog;
    // The record alone stands for an open modal dialog; the widget is never shown. It is taken out
    // again before the refused timer is tried, so that only the refusal can explain the missing
    // timer.
    prog().registry.modaldlg_inst.append(DialogInstRec{&dialog, 10055});
    start_tip();  // cancels the pending tip and arms nothing
    EXPECT_TRUE(ports.live.empty());
    prog().registry.modaldlg_inst.clear();
    ports.refuse_timers = true;
    start_tip();
    EXPECT_TRUE(ports.live.empty());
}

TEST_F(TipTest, AnObjectTipShowsTheStartOfItsTextOrEmpty) {
    JRec o;
    o.id = 7;
    o.level = 1;
    prog().doc.j.append(o);
    start_tip("7", "");
    tip_tick(prog(), tip_timer());
    ASSERT_EQ(ports.opened.size(), 1u);
    EXPECT_EQ(ports.opened[0].text, "(empty)");
    EXPECT_TRUE(ports.opened[0].object_tip);
    EXPECT_TRUE(furniture.descriptions.empty());  // no status text for objects
    tip_hide(prog());
    // An unknown number opens no window, so the count stays at the one from object 7.
    start_tip("8", "");  // no such object
    tip_tick(prog(), tip_timer());
    EXPECT_EQ(ports.opened.size(), 1u);
}

// A rich text object's tip shows the start of what its rich text holds,
// thirty characters of any script, never part of one.
TEST_F(TipTest, ARichTextObjectTipShowsItsCharactersWhole) {
    struct Case { const char* what; QString text; QString shown; };
    const Case cases[] = {
        {"Polish", QStringLiteral(u"Łódź i źdźbło\nnext"), QStringLiteral(u"Łódź i źdźbło|next")},
        {"Cyrillic", QStringLiteral(u"Привет, мир"), QStringLiteral(u"Привет, мир")},
        {"Greek", QStringLiteral(u"Καλημέρα κόσμε"), QStringLiteral(u"Καλημέρα κόσμε")},
        {"Japanese", QString(40, QChar(u'語')), QString(30, QChar(u'語'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument rich;
        rich.setPlainText(c.text);
        JRec o;
        o.id = 7;
        o.level = 1;
        o.action = action_open_richtext;
        o.ext = rtf_write(rich);
        prog().doc.j.remove_all([](const JRec& r) { return r.id == 7; });
        prog().doc.drop_text.clear();
        prog().doc.j.append(o);
        ports.opened.clear();
        // Every case uses the key "7", and a standing tip is kept when its own item comes again.
        // Without hiding it, the second case would open nothing.
        tip_hide(prog());
        start_tip("7", "");
        tip_tick(prog(), tip_timer());
        ASSERT_EQ(ports.opened.size(), 1u);
        // The limit counts characters and not bytes: the thirty Japanese ones take 90 bytes in
        // UTF-8, and a cut at 30 bytes would show only ten.
        EXPECT_EQ(from_utf8(ports.opened[0].text), c.shown);
    }
}

}  // namespace
}  // namespace vp::test
