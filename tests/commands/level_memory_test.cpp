// Each level remembers where the view stood when the user left it: Up Lev,
// Down Lev, Goto Lev 1 and every other way of going to another level come
// back to that place, in the started program with its real view window.
#include <QCoreApplication>

#include "commands_fixture.h"
#include "files/file_io.h"
#include "platform/mapping.h"
#include "platform/screen.h"
#include "view/view_events.h"
#include "view/view_position.h"
#include "view/view_widget.h"

namespace vp::test {
namespace {

class LevelMemoryTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        window_->resize(1000, 700);
        window_->show();
        QCoreApplication::processEvents();
    }
    ViewWidget* view() { return dynamic_cast<ViewWidget*>(view_get_view_inst(prog())); }
    // Paints the view, so that its mapping is the one the user sees.
    void paint() {
        ASSERT_NE(view(), nullptr);
        view()->client()->grab();
    }
    // The pixel in the middle of the view window, and the diagram point the
    // view shows there.
    Pnt middle_pixel() {
        const QSize s = view()->client_size();
        return Pnt{s.width() / 2, s.height() / 2};
    }
    Pnt middle() { return view()->draw_context().mapping().to_logical(middle_pixel()); }
    void scroll_to(int32_t level, int32_t x, int32_t y) {
        ASSERT_TRUE(view_set_position(prog(), level, x, y));
        paint();
    }
    std::vector<PrevLevelRec> remembered() { return prog().view_state.prev_lev.to_vector(); }
};

TEST_F(LevelMemoryTest, LeavingLevelOneScrolledAndComingBackShowsTheSamePlace) {
    scroll_to(1, 300, -120);
    const Pnt shown = middle();
    send(mid_down_level);
    EXPECT_EQ(pos(), (PosRec{0, 0, 2, 10000}));  // level 2 was never left
    scroll_to(2, -200, 50);
    send(mid_up_level);
    EXPECT_EQ(pos(), (PosRec{300, -120, 1, 10000}));
    paint();
    EXPECT_NEAR(middle().x, shown.x, 1);
    EXPECT_NEAR(middle().y, shown.y, 1);
    send(mid_down_level);
    EXPECT_EQ(pos(), (PosRec{-200, 50, 2, 10000}));
}

TEST_F(LevelMemoryTest, TheRememberedPlaceIsTheDiagramPointInTheMiddleOfTheView) {
    // The scroll offsets count in 1/640 of the screen's width: on a screen
    // of another width, taking them for pixels would remember another place.
    ASSERT_GT(screen_width(), 0);
    ASSERT_NE(screen_width(), 640);
    struct Case {
        int32_t zoom_percent;
        int32_t tolerance;  // in scroll units, from the rounding to whole diagram units
    };
    for (const Case c : {Case{100, 0}, Case{250, 1}}) {
        SCOPED_TRACE(c.zoom_percent);
        prog().view_state.prev_lev.clear();
        ASSERT_TRUE(view_scroll_command(prog(), pos_field_zoom, scroll_set, c.zoom_percent));
        scroll_to(3, 250, -150);
        ASSERT_EQ(view_get_position(prog()).zoom_percent, c.zoom_percent);
        const Mapping shown = view()->draw_context().mapping();
        send(mid_goto_level_1);
        const std::vector<PrevLevelRec> r = remembered();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].level, 3);
        // As the view showed level 3, the remembered point stood in the
        // middle of the window, within the pixel the rounding may take.
        const Pnt at = shown.to_device(Pnt{r[0].x, r[0].y});
        EXPECT_NEAR(at.x, middle_pixel().x, 1);
        EXPECT_NEAR(at.y, middle_pixel().y, 1);
        // Down Lev twice: level 2 (never left), then level 3 at its place.
        send(mid_down_level);
        send(mid_down_level);
        EXPECT_EQ(pos().level, 3);
        EXPECT_NEAR(pos().x, 250, c.tolerance);
        EXPECT_NEAR(pos().y, -150, c.tolerance);
    }
}

TEST_F(LevelMemoryTest, EachLevelKeepsOnlyThePlaceItWasLastLeftAt) {
    scroll_to(1, 100, 100);
    send(mid_down_level);
    send(mid_up_level);
    scroll_to(1, -40, 60);
    send(mid_down_level);
    const std::vector<PrevLevelRec> r = remembered();
    ASSERT_EQ(r.size(), 2u);
    // The newest first: level 1 left the second time, then level 2.
    EXPECT_EQ(r[0].level, 1);
    EXPECT_EQ(r[1].level, 2);
    send(mid_up_level);
    EXPECT_EQ(pos(), (PosRec{-40, 60, 1, 10000}));
}

TEST_F(LevelMemoryTest, StayingOnTheLevelRemembersNothing) {
    scroll_to(1, 100, 100);
    send(mid_goto_level_1);  // the level shown: its never-left place, the origin
    EXPECT_EQ(pos(), (PosRec{0, 0, 1, 10000}));
    scroll_to(1, 100, 100);
    send(mid_centralize);
    EXPECT_EQ(pos(), (PosRec{0, 0, 1, 10000}));
    EXPECT_TRUE(remembered().empty());
}

TEST_F(LevelMemoryTest, OpeningADocumentForgetsThePlacesOfTheOneBefore) {
    scroll_to(1, 100, 100);
    send(mid_down_level);
    scroll_to(2, 80, -30);
    ASSERT_FALSE(remembered().empty());
    file_write_whole_text(path("other.vrn"), util_format(new_document_template, {format_release_current}));
    file_clear_document_changed(prog());
    ASSERT_EQ(file_open_document(prog(), path("other.vrn")), OpenResult::opened);
    EXPECT_TRUE(remembered().empty());
    EXPECT_EQ(pos().level, 1);
    send(mid_down_level);
    EXPECT_EQ(pos(), (PosRec{0, 0, 2, 10000}));
}

}  // namespace
}  // namespace vp::test
