#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "util/command_table.h"

namespace vp::test {
namespace {

// Two owners' rows over ids 10 .. 13: a guard of "a" before the row of "b"
// for the same id, and a row nothing fills.
CommandTable small_table() {
    return CommandTable({
        {10, 11, "Ten, Eleven", "a", nullptr},
        {12, 12, "Twelve (guard)", "a", nullptr},
        {12, 12, "Twelve", "b", nullptr},
        {13, 13, "Thirteen", nullptr, nullptr},
    });
}

TEST(CommandTable, ARowFilledByItsOwnerRunsInItsPlace) {
    CommandTable t = small_table();
    std::vector<std::string> ran;
    t.fill("a", 10, [&](int32_t id) {
        ran.push_back("a" + std::to_string(id));
        return ClauseOutcome::handled;
    });
    t.fill("a", 12, [&](int32_t) {
        ran.push_back("guard");
        return ClauseOutcome::declined;
    });
    t.fill("b", 12, [&](int32_t) {
        ran.push_back("b");
        return ClauseOutcome::handled;
    });
    EXPECT_TRUE(t.dispatch(11));
    EXPECT_TRUE(t.dispatch(12));
    EXPECT_EQ(ran, (std::vector<std::string>{"a11", "guard", "b"}));
    // A row nothing fills and an id without a row are not handled.
    EXPECT_FALSE(t.dispatch(13));
    EXPECT_FALSE(t.dispatch(14));
    EXPECT_EQ(t.empty_rows(), std::vector<std::string>{});
}

TEST(CommandTable, FillingARowTwiceOrAnotherOwnersRowIsRefused) {
    CommandTable t = small_table();
    const auto handled = [](int32_t) { return ClauseOutcome::handled; };
    t.fill("a", 10, handled);
    EXPECT_THROW(t.fill("a", 10, handled), std::logic_error);  // a second fill
    EXPECT_THROW(t.fill("b", 10, handled), std::logic_error);  // another owner's row
    EXPECT_THROW(t.fill("a", 11, handled), std::logic_error);  // not where a row starts
    EXPECT_THROW(t.fill("a", 99, handled), std::logic_error);  // no row at all
    EXPECT_THROW(t.fill("c", 13, handled), std::logic_error);  // a row of no owner
    EXPECT_EQ(t.empty_rows(), (std::vector<std::string>{"a: Twelve (guard)", "b: Twelve"}));
}

TEST(CommandTable, ACommandWhoseRowIsStillEmptyIsNotHandledAndGoesNoFurther) {
    CommandTable t = small_table();
    bool later_ran = false;
    t.fill("b", 12, [&](int32_t) {
        later_ran = true;
        return ClauseOutcome::handled;
    });
    // The guard of "a" is empty: the command fails there, as nothing ran.
    EXPECT_FALSE(t.dispatch(12));
    EXPECT_FALSE(later_ran);
    EXPECT_FALSE(t.dispatch(10));
}

}  // namespace
}  // namespace vp::test
