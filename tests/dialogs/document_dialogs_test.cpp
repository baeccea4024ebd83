// The dialogs that hold values of the open document, as the document files
// switch to another document.
#include <gtest/gtest.h>

#include "dialogs/dialogs_fixture.h"
#include "dialogs/view_dialogs.h"
#include "files/files_fixture.h"
#include "files/open.h"
#include "store/params.h"

namespace vp::test {
namespace {

class HistoryTest : public FilesTestOn<DialogsContext> {
protected:
    DialogsWiring wiring_{prog()};
};

TEST_F(HistoryTest, OpeningAnotherDocumentCancelsTheLevelDialogOfTheOldOne) {
    start();
    write_bytes(path("a.vrn"), "p_(350,20010)\r\np_(65,3)\r\n");
    write_bytes(path("b.vrn"), "p_(350,20010)\r\np_(65,2)\r\n");
    ASSERT_EQ(file_open_document(prog(), path("a.vrn")), OpenResult::opened);
    boxes().answers = {msg_answer_no};  // the changes to a.vrn are not saved
    test::while_modal(
        [&](Dialog& d) {
            choose_text(d, 10605, "7");  // more lower levels, at once
            // Another program opens b.vrn meanwhile; the user then cancels.
            EXPECT_EQ(file_open_document(prog(), path("b.vrn")), OpenResult::opened);
            EXPECT_TRUE(d.ended());
            if (!d.ended()) click(d, 2);
        },
        [&] { return dlgs_level_dialog(prog(), nullptr); });
    EXPECT_EQ(current_name(), path("b.vrn"));
    EXPECT_EQ(doc_get_param(prog().doc, param_lower_levels_count), 2);
    EXPECT_TRUE(prog().dialogs.reset_lev_para.empty());
    EXPECT_TRUE(prog().registry.modaldlg_inst.empty());
}

}  // namespace
}  // namespace vp::test
