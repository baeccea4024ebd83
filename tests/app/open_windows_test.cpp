// Open Windows on a level of many objects with texts: without Multi Windows
// only the last window opens (a picture object still says it has no text);
// with it the windows come from the event loop, a turn at a time, and the
// rest is dropped when the user closes the windows or opens another
// document.
#include <QApplication>
#include <QEvent>

#include <vector>

#include "app/object_actions.h"
#include "commands/commands_fixture.h"
#include "interaction/open_windows.h"
#include "objects/object_tables.h"
#include "store/menu_state.h"

namespace vp::test {
namespace {

// Counts the text windows shown while it lives.
class ShownWindows : public QObject {
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->inherits("vp::TextWindow")) ++count;
        return false;
    }
};

class OpenWindows : public CommandsTest {
protected:
    static constexpr uint16_t objects = 30;
    static constexpr uint16_t picture = 12;
    void SetUp() override {
        CommandsTest::SetUp();
        for (uint16_t id = 1; id <= objects; ++id) {
            ObjectBuilder o = object(id).level(1).at(40 * id, 0).size(15).text("text of " + std::to_string(id));
            if (id == picture) o.shape(obj_shape_picture);
            o.add_to(prog().doc);
        }
        boxes().shown.clear();
    }
    // The objects whose windows are open, in the order they opened.
    std::vector<uint16_t> open() {
        std::vector<uint16_t> ids;
        for (const TextWindowRec& r : prog().registry.tw_inst.each()) ids.push_back(r.object_id);
        return ids;
    }
    void serve() {
        while (open_windows_pending(prog())) QCoreApplication::processEvents();
    }
    std::vector<uint16_t> every_window() {
        std::vector<uint16_t> ids;
        for (uint16_t id = 1; id <= objects; ++id)
            if (id != picture) ids.push_back(id);
        return ids;
    }
};

TEST_F(OpenWindows, WithoutMultiWindowsOnlyTheLastWindowOpens) {
    menu_check(prog(), mid_multi_windows, 0);
    ShownWindows shown;
    send(mid_open_windows);
    EXPECT_FALSE(open_windows_pending(prog()));
    EXPECT_EQ(open(), std::vector<uint16_t>{objects});
    EXPECT_EQ(shown.count, 1) << "windows were opened only to be closed";
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{std::string(picture_contents_note)});
}

TEST_F(OpenWindows, WithMultiWindowsTheWindowsComeFromTheEventLoopATurnAtATime) {
    menu_check(prog(), mid_multi_windows, 1);
    prog().open_windows_slice_ms = 0;
    send(mid_open_windows);
    EXPECT_EQ(open(), std::vector<uint16_t>{1});
    EXPECT_TRUE(open_windows_pending(prog()));
    serve();
    EXPECT_EQ(open(), every_window());
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{std::string(picture_contents_note)});
}

TEST_F(OpenWindows, TheRestIsDroppedWhenTheWindowsAreClosedOrAnotherDocumentOpens) {
    menu_check(prog(), mid_multi_windows, 1);
    prog().open_windows_slice_ms = 0;
    send(mid_open_windows);
    QCoreApplication::processEvents();
    ASSERT_TRUE(open_windows_pending(prog()));
    send(mid_close_windows);
    serve();
    EXPECT_EQ(open(), std::vector<uint16_t>{});

    send(mid_open_windows);
    ASSERT_TRUE(open_windows_pending(prog()));
    file_write_whole_text(path("other.vrn"), small_document_text({small_document_object(1, "One", 1)}));
    ASSERT_EQ(file_open_document(prog(), path("other.vrn")), OpenResult::opened);
    serve();
    EXPECT_EQ(open(), std::vector<uint16_t>{});
}

}  // namespace
}  // namespace vp::test
