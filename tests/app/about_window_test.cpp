// The About window: opened by Help > About, painted on its fixed layout,
// closed by its button; a picture that cannot be read is reported once.
#include <QApplication>
#include <QPushButton>
#include <sys/stat.h>

#include "app/about_window.h"
#include "app/shell_parts.h"
#include "commands/commands_fixture.h"

namespace vp::test {

class AboutWindowTest : public CommandsTest {
protected:
    std::vector<AboutWindow*> open_windows() {
        std::vector<AboutWindow*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<AboutWindow*>(w); a && a->isVisible()) out.push_back(a);
        return out;
    }
};

TEST_F(AboutWindowTest, EachAboutCommandOpensAWindowThatItsButtonCloses) {
    send(mid_about);
    send(mid_about);
    std::vector<AboutWindow*> shown = open_windows();
    ASSERT_EQ(shown.size(), 2u);
    for (AboutWindow* w : shown) {
        EXPECT_EQ(w->size(), QSize(269, 356));
        EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(w->ok_button()->text(), "O K");
    }
    const QImage painted = shown[0]->grab().toImage();
    EXPECT_TRUE(shown[0]->picture_drawn());
    EXPECT_EQ(painted.pixelColor(10, 100), QColor(Qt::red));    // the bar on the left
    EXPECT_EQ(painted.pixelColor(10, 10), QColor(Qt::black));   // the square at the top
    EXPECT_EQ(painted.pixelColor(100, 350), QColor(Qt::black)); // the bar along the bottom
    shown[0]->ok_button()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(open_windows().size(), 1u);
    open_windows()[0]->ok_button()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(open_windows().empty());
}

TEST_F(AboutWindowTest, APictureThatCannotBeReadIsReportedOnceAndTheWindowStillCloses) {
    file_write_whole_text(path("about.bmp"), "not a picture");
    send(mid_about);
    ASSERT_EQ(open_windows().size(), 1u);
    AboutWindow* w = open_windows()[0];
    w->grab();
    w->grab();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].text, "Cannot display " + path("about.bmp"));
    EXPECT_FALSE(w->picture_drawn());
    w->ok_button()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(open_windows().empty());
}

// A named pipe or a device named about.bmp in the program directory is no
// picture of the user's: the window opens at once with its own picture, and
// reports nothing.
TEST_F(AboutWindowTest, AnAboutPictureThatIsNoRegularFileIsPassedOverForTheProgramsOwn) {
    const QImage own = [&] {
        send(mid_about);
        const QImage painted = open_windows().at(0)->grab().toImage();
        open_windows()[0]->ok_button()->click();
        QCoreApplication::processEvents();
        return painted;
    }();
    ASSERT_EQ(::mkfifo(path("about.bmp").c_str(), 0600), 0);
    send(mid_about);
    ASSERT_EQ(open_windows().size(), 1u);
    AboutWindow* w = open_windows()[0];
    EXPECT_EQ(w->grab().toImage(), own);
    EXPECT_TRUE(w->picture_drawn());
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes().shown.empty());
    w->ok_button()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(open_windows().empty());
}

}  // namespace vp::test
