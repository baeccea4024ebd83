// The program's table of services when the program is made: every slot is
// filled by its subsystem, and a slot left empty is named.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/service_slots.h"
#include "app/shell_fixture.h"
#include "commands/command_dispatch.h"
#include "findwin/findwin_install.h"

namespace vp::test {
namespace {

using ServiceSlotsTest = ShellTest;

TEST_F(ServiceSlotsTest, EverySlotIsFilledWhenTheProgramIsMade) {
    std::unique_ptr<MainWindow> window = start();
    ASSERT_TRUE(window);
    EXPECT_EQ(app_empty_service_slots(prog().services), std::vector<std::string>{})
        << "slots left empty by their subsystem";
}

TEST_F(ServiceSlotsTest, EveryRowOfTheCommandTableIsFilledWhenTheProgramIsMade) {
    // The rows of the window libraries are filled when the program is made,
    // before any main window: a library that forgets one is named with it.
    const std::vector<std::string> none;
    EXPECT_EQ(prog().commands.table.empty_rows(), none) << "rows left empty by their window library";
    std::unique_ptr<MainWindow> window = start();
    ASSERT_TRUE(window);
    EXPECT_EQ(prog().commands.table.empty_rows(), none);
    // Each clause is a row of the table, in the clauses' order.
    const std::vector<CommandRow>& rows = prog().commands.table.rows();
    ASSERT_EQ(rows.size(), cmd_clauses().size());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_STREQ(rows[i].command, cmd_clauses()[i].command);
    // A library installed twice is a wiring mistake that stops the start.
    EXPECT_THROW(findwin_install(prog(), prog().commands.table), std::logic_error);
}

// The slots named while slot of s is emptied; the slot is filled again after.
template <class T, class Table>
std::vector<std::string> named_while_empty(Services& s, T* Table::*slot) {
    T* const held = s.*slot;
    s.*slot = nullptr;
    std::vector<std::string> named = app_empty_service_slots(s);
    s.*slot = held;
    return named;
}

TEST_F(ServiceSlotsTest, ASlotLeftEmptyIsNamed) {
    // A subsystem that forgets to install itself is caught by its slot's
    // name, whichever layer's table holds the slot.
    std::unique_ptr<MainWindow> window = start();
    ASSERT_TRUE(window);
    Services& s = prog().services;
    EXPECT_EQ(named_while_empty(s, &Services::word_index), std::vector<std::string>{"word_index"});
    EXPECT_EQ(named_while_empty(s, &Services::text_windows), std::vector<std::string>{"text_windows"});
    EXPECT_EQ(named_while_empty(s, &Services::label_box), std::vector<std::string>{"label_box"});
    EXPECT_EQ(named_while_empty(s, &Services::checklist), std::vector<std::string>{"checklist"});
    EXPECT_EQ(named_while_empty(s, &Services::tool_tip), std::vector<std::string>{"tool_tip"});
    EXPECT_EQ(app_empty_service_slots(s), std::vector<std::string>{});
}

TEST_F(ServiceSlotsTest, AStartWithASlotLeftEmptyStopsAndNamesIt) {
    // A part left out of the wiring stops the start at once, named, instead
    // of failing at the first call through its slot.
    Services& s = prog().services;
    LabelBoxService* const held = s.label_box;
    s.label_box = nullptr;
    try {
        start();
        ADD_FAILURE() << "the start went on with an empty slot";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("label_box"));
    }
    s.label_box = held;
}

}  // namespace
}  // namespace vp::test
