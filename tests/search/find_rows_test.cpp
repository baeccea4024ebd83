// Find Objects and Find Links without their windows: queries, filters, the
// rows and their reading back, the list order, the other documents of a
// folder in stores of their own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include <memory>

#include <string>
#include <vector>

#include "formats/codec.h"
#include "formats/whole_file.h"
#include "search/find_links.h"
#include "search/find_objects.h"
#include "store/access.h"
#include "test_support.h"
#include "util/context.h"
#include "util/letters.h"

namespace vp {
namespace {

// An object line of a document: id, ID text, level, colour, shape, text.
std::string obj(int id, const std::string& label, int level = 1, int colour = 0, int shape = 0,
                const std::string& ext = "") {
    // The fields not given as arguments are fixed. Label and text go in as they stand, so a
    // backslash in them must already be written the way the file holds it. The line break ends the
    // record, which lets a test join several with +.
    return "j_(" + std::to_string(id) + ",\"" + label + "\"," + std::to_string(level) + ",0,0," +
           std::to_string(colour) + ",0," + std::to_string(shape) + ",0,1,0,0,\"" + ext + "\")\n";
}
std::string link(int from, int to, int route_style = 0, uint32_t colour_pos = 0, const std::string& label = "") {
    // Route with style, and colour with label position, are each one packed number here; the
    // caller does the packing.
    return "b_(" + std::to_string(from) + "," + std::to_string(to) + ",0," + std::to_string(route_style) + "," +
           std::to_string(colour_pos) + ",0,\"" + label + "\")\n";
}
// A document read from saved-fact text; it stands wherever a document is
// asked for.
struct Doc {
    // Held by pointer so that a Doc can be moved out of doc_of, whatever Document itself allows.
    std::unique_ptr<Document> held = std::make_unique<Document>();
    // The reference is good only as long as the Doc lives. A Doc made inside a call's arguments is
    // gone after that statement, so rows collected from it must stand on their own.
    operator const Document&() const { return *held; }
};
Doc doc_of(const std::string& text) {
    Doc d;
    d.held->read_text(text);
    return d;
}
// Keeps the order of the rows, so a comparison checks the order as well as the choice.
std::vector<uint16_t> ids_of(const std::vector<FoundObject>& rows) {
    std::vector<uint16_t> out;
    for (const FoundObject& r : rows) out.push_back(r.id);
    return out;
}

// With the error texts in the program directory, as a seeded one has them.
class FindObjectsTest : public test::ContextTest<UtilContext> {
protected:
    FindObjectsTest() { QFile::copy(QString(VORNPAD_DATA_DIR) + "/error.txt", to_qstring(path("error.txt"))); }
};

TEST(FindObjects, QueriesInAnyLetterCaseOverIdAndText) {
    // Objects 1 and 5 have one word in the ID text and the other in the text, so "cat and dog"
    // finds them only if both are searched together. For the same reason "cat not dog" leaves just
    // object 2.
    const Doc d = doc_of(obj(1, "Cat", 1, 0, 0, "and a DOG") + obj(2, "cat only") + obj(3, "Dog") +
                              obj(4, "Bird") + obj(5, "cat", 1, 0, 0, "dog or bird"));
    const struct {
        const char* search;
        std::vector<uint16_t> ids;
    } cases[] = {
        {"", {1, 2, 3, 4, 5}},
        {"cat and dog", {1, 5}},
        {"CAT AND DOG", {1, 5}},  // the search text is taken in small letters, operators included
        {"cat or dog", {1, 2, 3, 5}},
        {"cat not dog", {2}},
        // Cut at " and " only: the right side is "dog or bird" as it stands.
        {"cat and dog or bird", {5}},
        {"bird", {4, 5}},
    };
    for (const auto& c : cases) {
        std::vector<FoundObject> rows;
        // The caller puts the search text in small letters before parsing it. The objects come
        // from d; the path serves to name their document.
        findobj_collect(d, "/x/plan.vrn", util_parse_query(text_lower(c.search)), {}, rows);
        EXPECT_EQ(ids_of(rows), c.ids) << c.search;
    }
}

TEST(FindObjects, Filters) {
    // 1 -> 2 -> 3; 4 alone. Levels, colours and shapes differ.
    const Doc d = doc_of(obj(1, "a", 1, 5, 2) + obj(2, "b", 2, 5, 3) + obj(3, "c", 2, 7, 2) +
                              obj(4, "d", 1, 7, 3) + link(1, 2) + link(2, 3));
    // A value such as level counts only together with its switch; the default filter has every
    // switch off and lets all objects through.
    FindObjectsFilter level{.cur_level = true, .level = 2};
    FindObjectsFilter shape{.cur_shape = true, .shape = 2};
    FindObjectsFilter colour{.cur_color = true, .colour = 7};
    // Keeps the objects that a link leads to, here 2 and 3. The effects filter keeps those that a
    // link leaves, here 1 and 2.
    FindObjectsFilter causes{.causes = true};
    FindObjectsFilter effects{.effects = true};
    // Both switches ask for both kinds of link, not either: only object 2 has one coming in and
    // one going out.
    FindObjectsFilter both{.causes = true, .effects = true};
    // Filters narrow each other: colour 7 leaves objects 3 and 4, and level 1 then leaves 4.
    FindObjectsFilter colour_level{.cur_level = true, .cur_color = true, .level = 1, .colour = 7};
    const struct {
        const char* name;
        FindObjectsFilter f;
        std::vector<uint16_t> ids;
    } cases[] = {
        {"none", {}, {1, 2, 3, 4}},    {"level", level, {2, 3}},       {"shape", shape, {1, 3}},
        {"colour", colour, {3, 4}},    {"causes", causes, {2, 3}},     {"effects", effects, {1, 2}},
        {"links both ways", both, {2}}, {"colour and level", colour_level, {4}},
    };
    for (const auto& c : cases) {
        std::vector<FoundObject> rows;
        findobj_collect(d, "/x/plan.vrn", util_parse_query(""), c.f, rows);
        EXPECT_EQ(ids_of(rows), c.ids) << c.name;
    }
}

TEST(FindObjects, RowsCutOrPadTheIdToTwentyAndNameTheDocument) {
    // A row is the ID text in 20 columns, the id, a space, and the document's name in small
    // letters without folder or extension. The first label has 25 letters and loses the last five;
    // 65535 is the largest id that fits.
    const struct {
        std::string label;
        uint16_t id;
        std::string path;
        std::string row;
    } cases[] = {
        {"abcdefghijklmnopqrstuvwxy", 7, "/w/plan.vrn", "abcdefghijklmnopqrst7 plan"},
        {"Cat", 12, "/w/plan.vrn", "Cat" + std::string(17, ' ') + "12 plan"},
        {"Goal", 65535, "/w/My Plans.VRN", "Goal" + std::string(16, ' ') + "65535 my plans"},
        {"", 3, "/w/x.vrn", std::string(20, ' ') + "3 x"},
    };
    for (const auto& c : cases) {
        const std::string row = findobj_row_text(c.label, c.id, findobj_document_name(c.path));
        EXPECT_EQ(row, c.row);
        // Reading back relies on the fixed 20 columns: the number starts there, and everything
        // after the space behind it is the name, which may hold spaces itself, as "my plans" does.
        const std::optional<FindObjectsRowParts> parts = findobj_parse_row(row);
        ASSERT_TRUE(parts) << row;
        EXPECT_EQ(parts->id, c.id);
        EXPECT_EQ(parts->doc_name, findobj_document_name(c.path));
    }
    // Three rows that cannot be read: one shorter than the 20 columns, one without a number after
    // them, and one whose number is too large for a 16-bit id.
    EXPECT_FALSE(findobj_parse_row("short"));
    EXPECT_FALSE(findobj_parse_row(std::string(20, ' ') + "x plan"));
    EXPECT_FALSE(findobj_parse_row(std::string(20, ' ') + "70000 plan"));
}

TEST(FindObjects, RowsKeepTheRealFileAndSortAlphabeticallyWithoutCase) {
    // Both calls add to the same vector: collecting appends, and the order of the list comes only
    // from the sort afterwards.
    std::vector<FoundObject> rows;
    findobj_collect(doc_of(obj(1, "beta") + obj(2, "Alpha") + obj(3, "alpha")), "/w/My Plans.vrn",
                    util_parse_query(""), {}, rows);
    findobj_collect(doc_of(obj(1, "Gamma") + obj(9, "alpha")), "/w/other.vrn", util_parse_query(""), {}, rows);
    findobj_sort(rows);
    std::vector<std::string> texts, paths;
    for (const FoundObject& r : rows) {
        const std::string row = from_qstring(r.row);
        // Takes the first five characters of the label and skips the rest of the padding up to
        // column 20, where the id starts; "beta" therefore keeps one space.
        texts.push_back(row.substr(0, 5) + "|" + row.substr(20));
        paths.push_back(from_qstring(r.path));
    }
    // By character code "Gamma" would come before "alpha"; without case it comes last. The rows
    // that are equal without case stand in the order they were added.
    EXPECT_EQ(texts, (std::vector<std::string>{"Alpha|2 my plans", "alpha|3 my plans", "alpha|9 other",
                                               "beta |1 my plans", "Gamma|1 other"}));
    // The row shows the name in small letters, but the path keeps its capitals, since the file has
    // to be found by it. It moves with its row in the sort.
    EXPECT_EQ(paths[0], "/w/My Plans.vrn");
    EXPECT_EQ(paths[2], "/w/other.vrn");
}

TEST(FindObjects, ContentsEntriesAndName) {
    EXPECT_EQ(findobj_contents_entry("Goal", "line 1\nline 2"), "[Goal]\nline 1\nline 2\n\n");
    // The extension is recognised in any letter case and replaced; the rest of the path keeps its
    // spelling.
    EXPECT_EQ(findobj_contents_name("/w/My Plans.VRN"), "/w/My Plans.txt");
    EXPECT_EQ(findobj_contents_name("/w/plan.vrn"), "/w/plan.txt");
    // A path that does not end in the document extension gives no name. Here the result would have
    // been the path itself.
    EXPECT_FALSE(findobj_contents_name("/w/plan.txt"));
    // The second record is written out because obj fixes the seventh field at 0. The four
    // backslashes in the source are two in the record's text and one in the content read from it.
    const Doc d = doc_of(obj(1, "a", 1, 0, 0, "plain") +
                              "j_(2,\"r\",1,0,0,0,42,0,0,1,0,0,\"{\\\\rtf1 rich \\\\b words\\\\b0}\")\n");
    // The content an entry gives: the plain text of a rich text.
    EXPECT_EQ(doc_get_object_unicode_content(d, 1), QString("plain"));
    EXPECT_EQ(doc_get_object_unicode_content(d, 2), QString("rich words"));
    // An object that does not exist gives no value, which is different from an empty text.
    EXPECT_FALSE(doc_get_object_unicode_content(d, 3));
}

TEST_F(FindObjectsTest, OtherDocumentsAreReadIntoStoresOfTheirOwnAndBadOnesReportedOnce) {
    const std::string dir = path("docs") + "/";
    QDir().mkpath(QString::fromStdString(dir));
    write_whole_file(dir + "good.vrn", obj(1, "Cat") + obj(2, "Dog"));
    write_whole_file(dir + "Upper.VRN", obj(1, "Bird"));
    write_whole_file(dir + "cut.vrn", obj(1, "Cat") + "j_(2,\"Do");                      // cut short
    write_whole_file(dir + "foreign.vrn", obj(1, "Cat") + "marked_obj_(1)\nwindow_(1,2)\n");  // no document records
    write_whole_file(dir + "notes.txt", obj(1, "Cat"));
    // A folder whose name ends like a document's; neither it nor notes.txt may appear in the list.
    QDir().mkpath(QString::fromStdString(dir + "folder.vrn"));

    const std::vector<std::string> files = findobj_folder_documents(dir);
    // The names are in order of character code, capitals first, unlike the rows, which are sorted
    // without case. The order matters below, where the message boxes are expected in the order of
    // the files.
    EXPECT_EQ(files, (std::vector<std::string>{dir + "Upper.VRN", dir + "cut.vrn", dir + "foreign.vrn",
                                               dir + "good.vrn"}));
    OtherDocuments others;
    std::vector<FoundObject> rows;
    for (const std::string& f : files)
        if (const Document* d = others.get(f)) findobj_collect(*d, f, util_parse_query(""), {}, rows);
    // One object from Upper.VRN and two from good.vrn. The two bad files add nothing, not even the
    // complete "Cat" record that each begins with.
    EXPECT_EQ(rows.size(), 3u);
    ASSERT_EQ(boxes().shown.size(), 2u) << ::testing::PrintToString(boxes().texts());
    EXPECT_NE(boxes().texts()[0].find("Loading " + dir + "cut.vrn"), std::string::npos) << boxes().texts()[0];
    EXPECT_NE(boxes().texts()[1].find("Loading " + dir + "foreign.vrn"), std::string::npos) << boxes().texts()[1];

    // A second search reads nothing again and reports nothing again...
    for (const std::string& f : files) others.get(f);
    // A failed reading is remembered like a good one; otherwise every search in the folder would
    // show the same two boxes again.
    EXPECT_EQ(boxes().shown.size(), 2u);
    // ...until a file changes.
    QThread::msleep(20);
    write_whole_file(dir + "good.vrn", obj(1, "Cat") + obj(2, "Dog") + obj(3, "Eel"));
    QFile(QString::fromStdString(dir + "good.vrn"))
        .setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    const Document* again = others.get(dir + "good.vrn");
    ASSERT_TRUE(again);
    // The new third object shows that the file was read again and not answered from the kept
    // document.
    EXPECT_EQ(again->j.size(), 3u);
}

// The kept documents give their rows in the list's order across documents,
// filtered and matched; a document read again gives only its new objects.
TEST_F(FindObjectsTest, KeptDocumentsGiveTheirRowsInTheListsOrder) {
    const std::string dir = path("docs") + "/";
    QDir().mkpath(QString::fromStdString(dir));
    // Labels are spread so that the sorted list has to switch between documents; "Apple" and
    // "apple" are equal without case and come from different ones.
    write_whole_file(dir + "a.vrn", obj(1, "pear") + obj(2, "Apple", 2) + obj(3, "fig"));
    write_whole_file(dir + "b.vrn", obj(1, "banana") + obj(2, "apple") + obj(3, "Cherry", 2));
    write_whole_file(dir + "c.vrn", obj(1, "date"));
    OtherDocuments others;
    const std::vector<std::string> files = findobj_folder_documents(dir);
    // Reads the three files into others, so that collect has kept documents to work on.
    for (const std::string& f : files) others.get(f);
    const auto rows = [&](const std::vector<std::string>& paths, const std::string& search, FindObjectsFilter f) {
        std::vector<FoundObject> out;
        others.collect(paths, util_parse_query(search), f, out);
        std::vector<std::string> texts;
        // The longest labels here have six letters, so the first six characters and what follows
        // column 20 are enough: "banana" and "1 b" give "banana1 b".
        for (const FoundObject& r : out) texts.push_back(from_qstring(r.row).substr(0, 6) + from_qstring(r.row).substr(20));
        return texts;
    };
    // The rows come from collect in their final order, with no call of findobj_sort, and the
    // documents are mixed rather than listed one after the other.
    EXPECT_EQ(rows(files, "", {}),
              (std::vector<std::string>{"Apple 2 a", "apple 2 b", "banana1 b", "Cherry3 b", "date  1 c", "fig   3 a",
                                        "pear  1 a"}));
    // Only the documents asked for, through the filters and the query.
    FindObjectsFilter level2;
    level2.cur_level = true;
    level2.level = 2;
    EXPECT_EQ(rows({dir + "a.vrn", dir + "b.vrn"}, "", level2), (std::vector<std::string>{"Apple 2 a", "Cherry3 b"}));
    // "pear" in a.vrn also contains an "a" but stays out, because its document is not among the
    // paths. "Cherry" is asked for and does not match.
    EXPECT_EQ(rows({dir + "b.vrn", dir + "c.vrn"}, "a", {}),
              (std::vector<std::string>{"apple 2 b", "banana1 b", "date  1 c"}));
    // b.vrn changes: read again, its old objects leave the list.
    QThread::msleep(20);
    write_whole_file(dir + "b.vrn", obj(1, "elder"));
    QFile(QString::fromStdString(dir + "b.vrn"))
        .setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    // The question can be asked before reading: it is true for the file just rewritten and false
    // for the one left alone.
    EXPECT_TRUE(others.needs_reading(dir + "b.vrn"));
    EXPECT_FALSE(others.needs_reading(dir + "a.vrn"));
    others.get(dir + "b.vrn");
    // All three earlier objects of b.vrn are gone and "elder" has taken its sorted place, while
    // the rows of the other two documents are as before.
    EXPECT_EQ(rows(files, "", {}),
              (std::vector<std::string>{"Apple 2 a", "date  1 c", "elder 1 b", "fig   3 a", "pear  1 a"}));
}

// The other documents of the open one's folder leave it out, also where a
// symbolic link of the folder leads to it.
TEST_F(FindObjectsTest, TheOtherDocumentsOfAFolderLeaveTheOpenOneOut) {
    const std::string dir = path("docs") + "/";
    QDir().mkpath(QString::fromStdString(dir));
    for (const char* name : {"open.vrn", "b.vrn", "c.vrn"}) write_whole_file(dir + name, obj(1, name));
    // Makes a second name for the open document inside the folder, and then a second way to the
    // folder itself from outside it.
    ASSERT_TRUE(QFile::link(QString::fromStdString(dir + "open.vrn"), QString::fromStdString(dir + "alias.vrn")));
    ASSERT_TRUE(QFile::link(QString::fromStdString(dir), QString::fromStdString(path("through"))));
    // Three spellings of the same file: plain, through the linked folder, and with a "./" in it.
    // Comparing the paths as text would miss the last two, and would miss alias.vrn each time.
    for (const std::string& open : {dir + "open.vrn", path("through") + "/open.vrn", dir + "./open.vrn"}) {
        SCOPED_TRACE(open);
        EXPECT_EQ(findobj_other_documents(dir, open), (std::vector<std::string>{dir + "b.vrn", dir + "c.vrn"}));
    }
    // A document not yet saved leaves nothing out.
    EXPECT_EQ(findobj_other_documents(dir, dir + "untitled.vrn").size(), 4u);
}

// ---- Find Links

TEST(FindLinks, RowsOfTheDrawnLinksPassingFiltersAndQuery) {
    // Plan(1, level 2) -> Budget(2, level 2) "needs"; Budget -> Risks(3, level 1);
    // Risks -> Plan, colour 4 with a label position in the high half; Plan -> Risks
    // route 3 style 2. The link 3 -> 2 is not drawn.
    const Doc d = doc_of(obj(1, "Plan", 2) + obj(2, "Budget", 2) + obj(3, "Risks", 1) +
                              link(1, 2, 0, 0, "needs") + link(2, 3, 0, 4) + link(3, 1, 0, 4 + 3 * 65536) +
                              link(1, 3, 3 * 256 + 2) + link(3, 2));
    // The rows follow this order, not that of the records. The last pair has neither a link nor an
    // object 9 in the document, and gives no row.
    const std::vector<std::pair<uint16_t, uint16_t>> drawn = {{1, 2}, {2, 3}, {3, 1}, {1, 3}, {9, 1}};
    // The query is matched against the whole row, arrow included, which is why "--->" and ">" find
    // every link. The level filter "current" wants both ends on the level; "across" keeps the
    // links whose ends are on different ones. Route and style share one number: 3 * 256 + 2 = 770
    // is route 3, style 2. A colour is compared by the low half only, so 4 + 3 * 65536 still
    // counts as colour 4.
    const struct {
        const char* name;
        const char* search;
        FindLinksFilter f;
        std::vector<std::string> rows;
    } cases[] = {
        {"all", "", {}, {"Plan--->Budget <needs>", "Budget--->Risks <>", "Risks--->Plan <>", "Plan--->Risks <>"}},
        {"arrow", "--->", {}, {"Plan--->Budget <needs>", "Budget--->Risks <>", "Risks--->Plan <>", "Plan--->Risks <>"}},
        {"one >", ">", {}, {"Plan--->Budget <needs>", "Budget--->Risks <>", "Risks--->Plan <>", "Plan--->Risks <>"}},
        {"any case", "plan", {}, {"Plan--->Budget <needs>", "Risks--->Plan <>", "Plan--->Risks <>"}},
        {"label", "needs", {}, {"Plan--->Budget <needs>"}},
        {"current level 2", "", {.level_mode = findlink_level_current, .level = 2}, {"Plan--->Budget <needs>"}},
        {"across", "", {.level_mode = findlink_level_across, .level = 2},
         {"Budget--->Risks <>", "Risks--->Plan <>", "Plan--->Risks <>"}},
        {"colour whatever the label position", "", {.cur_color = true, .colour = 4},
         {"Budget--->Risks <>", "Risks--->Plan <>"}},
        {"shape", "", {.cur_shape = true, .route = 3}, {"Plan--->Risks <>"}},
        {"style", "", {.cur_style = true, .style = 2}, {"Plan--->Risks <>"}},
        {"query", "risks not plan", {}, {"Budget--->Risks <>"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> rows;
        for (const LinkRow& r : findlink_rows(d, drawn, util_parse_query(text_lower(c.search)), c.f))
            rows.push_back(r.row);
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

TEST(FindLinks, OfTwoIdenticalRowsTheFirstAddedIsActedOn) {
    // The two rows differ only in the case of the last letter, and the link from 3 to 4 is given
    // first.
    const Doc d = doc_of(obj(1, "A") + obj(2, "B") + obj(3, "A") + obj(4, "b") + link(3, 4) + link(1, 2));
    const std::vector<LinkRow> rows = findlink_rows(d, {{3, 4}, {1, 2}}, util_parse_query(""), {});
    // "b" stays before "B", although the capital has the lower character code.
    EXPECT_EQ(findlink_list(rows), (std::vector<std::string>{"A--->b <>", "A--->B <>"}));
    const LinkRow* first = findlink_row_link(rows, "A--->b <>");
    ASSERT_TRUE(first);
    // The lookup goes from the text of a row back to its link and heeds letter case, so "b" leads
    // to object 4 and not to object 2.
    EXPECT_EQ(std::make_pair(first->from, first->to), std::make_pair(uint16_t(3), uint16_t(4)));
    EXPECT_FALSE(findlink_row_link(rows, "nothing"));

    // Now the labels agree in case too, and nothing in the text tells the rows apart.
    const Doc same = doc_of(obj(1, "A") + obj(2, "B") + obj(3, "A") + obj(4, "B") + link(3, 4) + link(1, 2));
    const std::vector<LinkRow> twins = findlink_rows(same, {{3, 4}, {1, 2}}, util_parse_query(""), {});
    EXPECT_EQ(findlink_list(twins), (std::vector<std::string>{"A--->B <>", "A--->B <>"}));
    // Both rows are listed, but the text leads to the first in the order of rows, the link from 3
    // to 4, and not to the one with the smaller ids.
    EXPECT_EQ(findlink_row_link(twins, "A--->B <>")->from, 3);
}

}  // namespace
}  // namespace vp
