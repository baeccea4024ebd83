#include <gtest/gtest.h>

#include <QFile>

#include <functional>

#include "fakes/furniture.h"
#include "files/file_io.h"
#include "files/load.h"
#include "files/save.h"
#include "formats/codec.h"
#include "links/link_tables.h"
#include "sequence/outline_export.h"
#include "sequence/sequence_builder.h"
#include "sequence_fixture.h"
#include "store/current_document.h"
#include "store/export.h"
#include "store/params.h"
#include "store/records.h"
#include "util/strings.h"

namespace vp {
namespace {

constexpr const char* stamp = "Last modified: 2001-03-07  09:05:03";

std::string fixture(const std::string& name) { return std::string(VORNPAD_FIXTURES) + "/outline/" + name; }

std::string bytes_of(const std::string& path) {
    QFile f(to_qstring(path));
    if (!f.open(QIODevice::ReadOnly)) return "<missing " + path + ">";
    const QByteArray b = f.readAll();
    return std::string(b.constData(), size_t(b.size()));
}

std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

class OutlineExportTest : public test::SequenceTest {
protected:
    // Loads the fixture document as if opened from /docs/.
    void open(const std::string& name) {
        ASSERT_TRUE(doc_consult_file(prog(), fixture(name)));
        file_make_current(prog(), 1, "/docs/" + name);
    }
};

TEST_F(OutlineExportTest, LineLayoutsOfTheThreeModes) {
    EXPECT_EQ(export_outline_line(1, "    ", "1.2", "Label", "Text\n\n\n"), "    1.2 [Label]\nText\n\n");
    EXPECT_EQ(export_outline_line(1, "", "1", "Label", ""), "1 [Label]\n\n");
    EXPECT_EQ(export_outline_line(1, "", "1", "Label", "\n\n"), "1 [Label]\n\n");
    EXPECT_EQ(export_outline_line(1, "", "", "Label", "a\nb"), " [Label]\na\nb\n\n");
    EXPECT_EQ(export_outline_line(2, "        ", "1.2.1", "Label", "ignored"), "        1.2.1 Label\n");
    EXPECT_EQ(export_outline_line(3, "    ", "1", "Label", "ignored"), "Label\n");
    EXPECT_EQ(export_outline_line(4, "", "1", "Label", "x"), "");
}

TEST_F(OutlineExportTest, ATreeWithClustersGivesTheGoldenOutline) {
    open("plan.vrn");
    const OutlineDocument made = export_outline_document(prog(), stamp);
    EXPECT_TRUE(made.complete);
    EXPECT_EQ(crlf(made.text), bytes_of(fixture("plan.txt")));
    // The object in no chain is the one left out.
    EXPECT_EQ(export_write_outline(prog(), 4), std::optional<std::string>("Loose end\n"));
}

TEST_F(OutlineExportTest, EveryNumberingStyleGivesTheGoldenOutline) {
    open("formats.vrn");
    const OutlineDocument made = export_outline_document(prog(), stamp);
    EXPECT_TRUE(made.complete);
    EXPECT_EQ(crlf(text_file_bytes(made.text)), bytes_of(fixture("formats.txt")));
    EXPECT_EQ(export_write_outline(prog(), 4), std::optional<std::string>(""));
}

TEST_F(OutlineExportTest, WithoutASequenceOnlyTheTitleLinesAreWritten) {
    object(1, 0, 0);
    object(2, 1000, 0);
    doc_set_value(prog(), value_title, "Untitled work");
    const std::string name = path("out.txt");
    EXPECT_FALSE(export_outline_file(prog(), name));
    EXPECT_EQ(bytes_of(name), "TITLE: Untitled work\r\nCONTENTS:\r\n");
}

TEST_F(OutlineExportTest, WithoutACurrentDocumentTheFooterIsLeftOut) {
    object(1, 0, 0);
    const OutlineDocument made = export_outline_document(prog(), stamp);
    EXPECT_FALSE(made.complete);
    EXPECT_EQ(made.text, "TITLE: \nCONTENTS:\n1 O1\n\n===========================================\n\n1 [O1]\n\n");
}

TEST_F(OutlineExportTest, ExportingAgainKeepsTheFormerExportAsBak) {
    open("plan.vrn");
    const std::string name = path("plan.txt");
    ASSERT_TRUE(export_outline_file(prog(), name));
    const std::string first = bytes_of(name);
    EXPECT_NE(first.find("\r\nVorn File: /docs/plan.vrn\r\nLast modified: "), std::string::npos);
    EXPECT_EQ(first.find("\n\n"), std::string::npos);  // every line feed has its CR
    doc_set_value(prog(), value_title, "Second");
    ASSERT_TRUE(export_outline_file(prog(), name));
    EXPECT_EQ(bytes_of(path("plan.BAK")), first);
    EXPECT_EQ(bytes_of(name).substr(0, 15), "TITLE: Second\r\n");
}

TEST_F(OutlineExportTest, TheSaveDispatcherExportsByExtension) {
    open("plan.vrn");
    // Only the last suffix counts: this name ends in ".txt".
    ASSERT_TRUE(doc_save_or_export(prog(), path("report.rtf.txt")));
    EXPECT_EQ(bytes_of(path("report.rtf.txt")).substr(0, 18), "TITLE: Book plan\r\n");
    EXPECT_TRUE(doc_save_or_export(prog(), path("notes.doc")));
    EXPECT_EQ(boxes().texts(), (std::vector<std::string>{"File extension not .vrn, .txt or .rtf"}));
    EXPECT_FALSE(QFile::exists(to_qstring(path("notes.doc"))));
}

TEST_F(OutlineExportTest, TheListingAndTheOutlineBuildTheSequenceFirst) {
    object(1, 0, 0);
    ASSERT_TRUE(prog().doc.obj_seq.empty());
    EXPECT_EQ(seq_each_object_in_order(prog()), std::vector<std::string>{util_object_line_of("O1", 1)});
    prog().doc.obj_seq.clear();
    const std::optional<std::vector<OutlineEntry>> entries = export_outline_entries(prog());
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->front().id, 1);
    EXPECT_EQ(entries->front().number, "1");
    EXPECT_EQ(entries->front().label, "O1");
    // The numbering is left at the last entry's depth, for the next export.
    const NumberingRec* state = prog().view_state.numbering.first();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->depth, 0);
    // Mode 4 lists what the sequence left out: here nothing.
    EXPECT_EQ(export_write_outline(prog(), 4), std::optional<std::string>(""));
}

TEST_F(OutlineExportTest, TheStampIsTheMomentOfTheExport) {
    EXPECT_EQ(export_last_modified_text(2001, 3, 7, 9, 5, 3), stamp);
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

// The export says in the status window's messages how many objects of the
// document it left out, and why: a chain on levels 1 and 2, two objects
// linked to nothing and farther from the chain than the Min. Distance, one
// marked No Print/Seq, one not of the colour the Sequence Settings choose;
// an object of level 3, where the outline has none, linked to nothing
// either. With every object in the outline it says nothing.
TEST_F(OutlineExportTest, TheExportSaysHowManyObjectsItLeftOutAndWhy) {
    test::TickerFurniture furniture;
    test::ScopedSlot<FurnitureService> slot{prog().services.furniture, &furniture};
    constexpr int32_t chosen = 9;
    doc_set_param(prog(), param_seq_selected_colour_only, 1);
    doc_set_param(prog(), param_seq_colour, chosen);
    for (uint16_t id : {1, 2, 3}) object(id, 1000 * id, 0).colour = chosen;
    object(4, 0, 5000).colour = chosen;
    object(5, 6000, 5000).colour = chosen;
    JRec& marked = object(6, 0, -5000);
    marked.colour = chosen;
    marked.flags |= obj_flag_no_print_seq;
    object(7, 3000, -5000).colour = 4;
    object(8, 0, 0, 2).colour = chosen;
    object(9, 0, 0, 3).colour = chosen;
    link(1, 2);
    link(2, 3);
    link(3, 8);
    doc_set_param(prog(), param_seq_start_object, 1);
    file_make_current(prog(), 1, path("plan.vrn"));

    ASSERT_TRUE(export_outline_file(prog(), path("plan.txt")));
    const OutlineLeftOut left = export_left_out(prog());
    EXPECT_EQ(left.levels, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(left.objects, 9);
    EXPECT_EQ(left.unreached, 3);
    EXPECT_EQ(left.marked, 1);
    EXPECT_EQ(left.filtered, 1);
    ASSERT_EQ(furniture.posts.size(), 1u);
    EXPECT_EQ(furniture.posts[0].kind, 0) << "a message of the ticker";
    EXPECT_EQ(furniture.posts[0].text,
              "Outline: 5 of 9 objects of levels 1 to 3 left out (3 not linked and beyond Min. Distance, 1 marked "
              "No Print/Seq, 1 not of the Sequence Settings' colour or level)");

    // Linked into the chain, marked for the sequence and of its colour, all
    // are in the outline: nothing to say.
    link(3, 4);
    link(4, 5);
    link(5, 6);
    link(6, 7);
    link(7, 9);
    prog().doc.j.remove_all([](const JRec& o) { return o.id == 6; });
    object(6, 0, -5000).colour = chosen;
    doc_set_param(prog(), param_seq_selected_colour_only, 0);
    ASSERT_TRUE(export_outline_file(prog(), path("plan.txt")));
    EXPECT_EQ(export_left_out(prog()).total(), 0);
    EXPECT_EQ(furniture.posts.size(), 1u);
}

// Objects left out of the outline are named by what kept them out. Those
// with links by where their links come from: a loop of links that no chain
// leads into (on a level of the outline or on one where it has nothing), a
// Dash link from the outline, which the sequence does not follow, and links
// only from objects left out (a loop that such an object leads into
// among them). Those without links by what stood within the Min. Distance
// (300): nothing, or only objects that could take no temporary link. The
// chain 1 -> 2 starts the outline on level 1.
TEST_F(OutlineExportTest, ObjectsLeftOutAreNamedByWhatKeptThemOut) {
    struct Case {
        const char* name;
        std::function<void()> build;
        int32_t looped, dashed, behind;
        std::string says;
        int32_t unreached = 0, near_linked_into = 0, near_start = 0;
    };
    const std::vector<Case> cases = {
        {"two objects linked only to each other",
         [&] {
             object(10, 20000, 0);
             object(11, 21000, 0);
             link(10, 11);
             link(11, 10);
         },
         2, 0, 0, "Outline: 2 of 4 objects of level 1 left out (2 linked in a loop no chain leads into)"},
        {"a loop on a level where the outline has nothing",
         [&] {
             object(10, 0, 0, 4);
             object(11, 1000, 0, 4);
             object(12, 2000, 0, 4);
             link(10, 11);
             link(11, 12);
             link(12, 10);
         },
         3, 0, 0, "Outline: 3 of 5 objects of levels 1 and 4 left out (3 linked in a loop no chain leads into)"},
        {"a Dash link from the outline and what hangs off it",
         [&] {
             object(10, 0, -5000);
             object(11, 0, -9000);
             link(2, 10, link_style_dash);
             link(10, 11);
         },
         0, 1, 1,
         "Outline: 2 of 4 objects of level 1 left out (1 linked to the outline only by Dash links, 1 linked only "
         "from objects left out)"},
        {"a loop the outline reaches only by a Dash link",
         [&] {
             object(10, 0, -5000);
             object(11, 0, -9000);
             link(2, 10, link_style_dash);
             link(10, 11);
             link(11, 10);
         },
         1, 1, 0,
         "Outline: 2 of 4 objects of level 1 left out (1 linked in a loop no chain leads into, 1 linked to the "
         "outline only by Dash links)"},
        {"a loop that a chain from an object left out leads into",
         [&] {
             object(10, 0, -5000).flags |= obj_flag_no_print_seq;
             object(11, 0, -9000);
             object(12, 5000, -9000);
             link(10, 11);
             link(11, 12);
             link(12, 11);
         },
         0, 0, 2,
         "Outline: 3 of 5 objects of level 1 left out (2 linked only from objects left out, 1 marked No "
         "Print/Seq)"},
        {"a loop that a chain from a loop no chain leads into leads into",
         [&] {
             object(10, 0, -5000);
             object(11, 5000, -5000);
             object(12, 0, -9000);
             object(13, 5000, -9000);
             link(10, 11);
             link(11, 10);
             link(11, 12);
             link(12, 13);
             link(13, 12);
         },
         2, 0, 2,
         "Outline: 4 of 6 objects of level 1 left out (2 linked in a loop no chain leads into, 2 linked only "
         "from objects left out)"},
        {"an object without links beyond Min. Distance of every other",
         [&] { object(10, 5000, 5000); },
         0, 0, 0, "Outline: 1 of 3 objects of level 1 left out (1 not linked and beyond Min. Distance)", 1},
        {"an object without links whose only neighbour has a link coming in and one going out",
         [&] {
             object(10, 1000, 200);
             object(11, 9000, 0);
             link(2, 11);
         },
         0, 0, 0,
         "Outline: 1 of 4 objects of level 1 left out (1 not linked and within Min. Distance only of objects "
         "that have a link coming in)",
         0, 1},
        {"an object without links whose only neighbour is the Starting object",
         [&] { object(10, 0, 200); },
         0, 0, 0,
         "Outline: 1 of 3 objects of level 1 left out (1 not linked and within Min. Distance only of the "
         "Starting object or of objects that have a link coming in)",
         0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prog().doc.j.clear();
        prog().doc.b.clear();
        prog().doc.obj_seq.clear();
        object(1, 0, 0);
        object(2, 1000, 0);
        link(1, 2);
        c.build();
        doc_set_param(prog(), param_seq_start_object, 1);
        seq_start(prog());
        const OutlineLeftOut left = export_left_out(prog());
        EXPECT_EQ(left.unreached, c.unreached);
        EXPECT_EQ(left.near_linked_into, c.near_linked_into);
        EXPECT_EQ(left.near_start, c.near_start);
        EXPECT_EQ(left.looped, c.looped);
        EXPECT_EQ(left.dashed, c.dashed);
        EXPECT_EQ(left.behind, c.behind);
        EXPECT_EQ(export_left_out_text(left), c.says);
    }
}

}  // namespace
}  // namespace vp
