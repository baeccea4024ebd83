/*
 * Tests the functions that answer questions from the registry's tables: what kind of item is
 * marked, which links and objects are marked, and which window is the main one. Each test appends
 * records to the registry of the fixture's program or clears them, then checks what the readers
 * give back. Some readers take the registry as an argument, the others are called without one.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <utility>
#include <vector>

#include "test_support.h"
#include "util/context.h"
#include "util/readers.h"

namespace vp {
namespace {

class ReadersTest : public test::ContextTest<UtilContext> {
protected:
    Registry& reg() { return prog().registry; }
};

TEST_F(ReadersTest, SelectionKindTestsObjectThenShapeThenLink) {
    struct Case { bool obj, shape, link; int32_t kind; };
    const Case cases[] = {
        {false, false, false, selkind_none}, {true, false, true, selkind_object}, {false, true, true, selkind_shape},
        {false, false, true, selkind_link},  {true, true, true, selkind_object},  {false, true, false, selkind_shape},
    };
    for (const Case& c : cases) {
        reg().marked_obj.clear();
        reg().marked_shape.clear();
        reg().marked_link.clear();
        if (c.obj) reg().marked_obj.append({5});
        if (c.shape) reg().marked_shape.append({6});
        if (c.link) reg().marked_link.append({1, 2});
        EXPECT_EQ(util_selection_kind(), c.kind) << c.obj << c.shape << c.link;
    }
    // The values do not follow the order of the tests: shape is 3 and link is 2, yet a marked
    // shape wins over a marked link.
    EXPECT_EQ(selkind_object, 1);
    EXPECT_EQ(selkind_link, 2);
    EXPECT_EQ(selkind_shape, 3);
}

TEST_F(ReadersTest, MarkedItemsInMarkOrder) {
    EXPECT_EQ(util_marked_links(reg()).begin(), util_marked_links(reg()).end());
    reg().marked_link.append({3, 4});
    reg().marked_link.append({1, 2});
    reg().marked_obj.append({9});
    reg().marked_obj.append({2});
    std::vector<std::pair<uint16_t, uint16_t>> links;
    for (const MarkedLinkRec& l : util_marked_links(reg())) links.emplace_back(l.from, l.to);
    EXPECT_EQ(links, (std::vector<std::pair<uint16_t, uint16_t>>{{3, 4}, {1, 2}}));
    std::vector<uint16_t> objs;
    for (const MarkedIdRec& o : util_marked_objects(reg())) objs.push_back(o.id);
    EXPECT_EQ(objs, (std::vector<uint16_t>{9, 2}));
}

TEST_F(ReadersTest, MainWindowOnlyWhileRecorded) {
    EXPECT_EQ(util_main_window(), nullptr);
    QWidget w;
    reg().main_inst.append({&w});
    EXPECT_EQ(util_main_window(), &w);
    // The record is still there, so appending the same window again throws. Only after the clear
    // does the reader give null again.
    EXPECT_THROW(reg().main_inst.append({&w}), FactError);
    reg().main_inst.clear();
    EXPECT_EQ(util_main_window(), nullptr);
}

}  // namespace
}  // namespace vp
