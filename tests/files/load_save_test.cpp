// Loading and saving documents: the round trip, the conversion of older
// files, the packing of points, the records a save leaves out, the backup
// copies, the lock check and the handling of failed reads and writes.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <map>
#include <optional>

#include "fakes/current_tools.h"
#include "fakes/file_size_limit.h"
#include "fakes/furniture.h"
#include "fakes/shell.h"
#include "fakes/view.h"
#include "file_contents.h"
#include "leftovers.h"
#include "odd_entries.h"
#include "files/context.h"
#include "files/export_service.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/history.h"
#include "files/load.h"
#include "files/save.h"
#include "files/settings.h"
#include "store/changed_flag.h"
#include "store/convert.h"
#include "store/diagram_reach.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/unmark.h"
#include "test_support.h"

namespace vp {
namespace {

using test::ContextTest;
using test::RecordingFurniture;
using test::RecordingShell;
using test::RecordingViewWindow;
using test::set_current_tools;

// The text "<missing>" stands for a file that cannot be read, so a test can check with one
// comparison that a file is absent. Two absent files would compare equal, so a test that compares
// two paths also has to look at what one of them contains.
std::string read_bytes(const std::string& path) { return test::file_contents(path).value_or("<missing>"); }

// Opening with WriteOnly and without the Text flag empties an existing file and writes the bytes
// as given, so the "\r\n" in the samples reaches the disk unchanged. The file is closed when f
// goes out of scope. A failed ASSERT_TRUE returns from this helper only; the calling test runs on.
void write_bytes(const std::string& path, const std::string& text) {
    QFile f(to_qstring(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), qint64(text.size()));
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The fixture for these tests. Of the inherited members, prog() holds the document and the program
// state, path() names a place in the test's own folder, and boxes() records the message boxes and
// hands out the answers a test has queued in it.
class LoadSave : public ContextTest<FilesContext> {
protected:
    Document& doc() { return prog().doc; }
    // The test is for a prefix: rfind with position 0 can match at the very start only. Callers
    // use this to leave the end of a report open, so "ErrNo=70" accepts 7002 as well as 7005 where
    // the exact number does not matter.
    bool any_box_starts_with(const std::string& start) {
        for (const std::string& t : boxes().texts())
            if (t.rfind(start, 0) == 0) return true;
        return false;
    }
    // Appends and does not clear, so a test that calls it repeatedly has to empty the document in
    // between. The two points differ in object and colour and therefore pack into two runs. The c_
    // record has a value other than 0 because a save drops those with 0.
    void fill_sample() {
        doc().append(JRec{1, "Start", 1, 10, -20, 3, 0, 161, 15, 1, 0, 0, "first\ntext"});
        doc().append(JRec{2, "Next \"one\"", 2, 300, 40, 5, 42, 162, 12, 0x0101, 77, 0, ""});
        doc().append(BRec{1, 2, 0x1003, 5 * 256 + 2, 7 + 65536, 0x0102, "a link"});
        doc().append(SRec{5, 23, 1, 30 * 256 + 4, 0x0201, -10, 10, 20, -30});
        doc().append(PRec{param_background_colour, 7});
        doc().append(QRec{value_title, "Title"});
        doc().append(FRec{1, "3.5"});
        doc().append(CRec{1, 3});
        doc().append(XYRec{1, 1, 5, 6, 0x00FF00});
        doc().append(XYRec{2, 1, 7, 8, 0x0000FF});
    }
};

// The full round trip. The save puts the release record p_(350,20010) into the document, which
// fill_sample does not, so the text to compare with is taken after the save and not before it.
TEST_F(LoadSave, DocumentWrittenAndReadBackGivesTheSameTables) {
    fill_sample();
    const std::string name = path("plan.vrn");
    ASSERT_TRUE(doc_save_or_export(prog(), name));
    EXPECT_FALSE(file_document_changed(prog()));
    const std::string saved = doc().to_text();
    EXPECT_TRUE(contains(saved, "p_(350,20010)\r\n"));
    // The file holds the points as runs.
    const std::string file = read_bytes(name);
    // The colour is written in decimal: 0x00FF00 gives 65280 and 0x0000FF gives 255. Each point
    // has a run of its own here, as the two belong to different objects.
    EXPECT_TRUE(contains(file, "x_(1,1,65280,0,[5,6])\r\nx_(2,1,255,0,[7,8])\r\nc_(1,3)\r\n"));
    EXPECT_FALSE(contains(file, "xy_"));

    // The flag is set and the tables are emptied first, so that neither the equal text nor the
    // cleared flag below can be left over from before the load.
    file_mark_document_changed(prog());
    doc().clear();
    doc_open_document(prog(), name);
    EXPECT_EQ(doc().to_text(), saved);
    EXPECT_FALSE(file_document_changed(prog()));
    EXPECT_TRUE(boxes().shown.empty());
    EXPECT_TRUE(doc().x.empty());
    EXPECT_EQ(doc().xy.size(), 2u);
}

// The file starts with the release record, so no conversion interferes. The expected text has j_
// before p_ although the file has them the other way round: to_text writes table by table, not in
// the order of reading. Marks, undo, redo and view records refer to the old document and have to
// go with it.
TEST_F(LoadSave, LoadEmptiesWhatBelongsToTheOldDocument) {
    const std::string name = path("a.vrn");
    write_bytes(name, "p_(350,20010)\r\nj_(4,\"x\",1,0,0,0,0,161,15,1,0,0,\"\")\r\n");
    fill_sample();
    prog().registry.marked_obj.append(MarkedIdRec{1});
    prog().undo.can_undo.append(FlagRec{});
    prog().undo.can_redo.append(FlagRec{});
    prog().view_state.ref1.append(RefRec{9});
    doc_open_document(prog(), name);
    EXPECT_EQ(doc().to_text(), "j_(4,\"x\",1,0,0,0,0,161,15,1,0,0,\"\")\r\np_(350,20010)\r\n");
    EXPECT_TRUE(prog().registry.marked_obj.empty());
    EXPECT_TRUE(prog().undo.can_undo.empty());
    EXPECT_TRUE(prog().undo.can_redo.empty());
    EXPECT_TRUE(prog().view_state.ref1.empty());
}

// The file has no release record, which makes it an older one. Its link has the flag word 16384,
// or 0x4000, and the style 1286, or 5 * 256 + 6. Conversion turns these into 0x3000 and 1280. The
// document then differs from its file and so counts as changed, and it gets no release record
// until it is saved.
TEST_F(LoadSave, OlderFileIsConvertedWithANoteAndCountsAsChanged) {
    const std::string name = path("old.vrn");
    write_bytes(name, "b_(1,2,16384,1286,0,0,\"\")\r\np_(1,4)\r\n");
    doc_open_document(prog(), name);
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].text, "File " + name + " will be converted to Vornpad format");
    EXPECT_EQ(boxes().shown[0].title, "Note");
    EXPECT_EQ(boxes().shown[0].icon, MsgIcon::information);
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_EQ(doc_first_param(doc(), param_format_release), nullptr);
    ASSERT_NE(doc().b.first(), nullptr);
    EXPECT_EQ(*doc().b.first(), (BRec{1, 2, 0x1000 | 0x2000, 5 * 256, 0, 0, ""}));
}

// The same link as in the older file, but behind a release record: style 1286 has to stay as it
// is, since converting a current link would alter its look. The changed flag is set beforehand to
// show that the load clears it.
TEST_F(LoadSave, CurrentFileIsNeitherConvertedNorChanged) {
    const std::string name = path("new.vrn");
    write_bytes(name, "p_(350,20010)\r\nb_(1,2,16384,1286,0,0,\"\")\r\n");
    file_mark_document_changed(prog());
    doc_open_document(prog(), name);
    EXPECT_TRUE(boxes().shown.empty());
    EXPECT_FALSE(file_document_changed(prog()));
    EXPECT_EQ(doc().b.first()->route_style, 1286);
}

// The leftover belongs to other.vrn while plan.vrn is opened, so the clearing goes by folder and
// not by document. Its name carries the number of a process that has ended, and its date is set
// far back. The document itself has to survive the clearing.
TEST_F(LoadSave, OpeningADocumentRemovesWhatAKilledSaveLeftInItsFolder) {
    ASSERT_TRUE(QDir(to_qstring(path(""))).mkdir("work"));
    const std::string name = path("work/plan.vrn");
    write_bytes(name, "p_(350,20010)\r\n");
    const std::string stale = path("work/other.vrn.vornpad-save-" + std::to_string(test::ended_process()) + "-a1B2c3");
    write_bytes(stale, "p_(350,20010)\r\n");
    test::written_ago(stale, test::long_ago);
    doc_open_document(prog(), name);
    EXPECT_EQ(read_bytes(stale), "<missing>");
    EXPECT_EQ(read_bytes(name), "p_(350,20010)\r\n");
}

// Both the full path and the bare name count as untitled. The load leaves the single record
// p_(1,1), and the zoom of 100 is not in it: the lookup supplies that value when the document has
// none.
TEST_F(LoadSave, MissingUntitledDocumentLoadsEmptyWithoutAMessage) {
    for (const std::string& name : {path("untitled.vrn"), std::string("untitled.vrn")}) {
        fill_sample();
        file_mark_document_changed(prog());
        doc_open_document(prog(), name);
        EXPECT_EQ(doc().to_text(), "p_(1,1)\r\n") << name;
        EXPECT_TRUE(boxes().shown.empty()) << name;
        EXPECT_FALSE(file_document_changed(prog())) << name;
        EXPECT_EQ(doc_get_param(doc(), param_zoom_percent), 100);
    }
}

// Two layers answer differently. doc_open_document looks for the file first, reports 102 and
// leaves the open document alone. doc_consult_file goes straight to reading, reports 7002, returns
// false and leaves only the background record behind.
TEST_F(LoadSave, MissingOtherFileIsReportedAndKeepsTheOpenDocument) {
    fill_sample();
    const std::string before = doc().to_text();
    doc_open_document(prog(), path("gone.vrn"));
    EXPECT_EQ(doc().to_text(), before);
    EXPECT_TRUE(any_box_starts_with("Finding " + path("gone.vrn") + " ErrNo=102"));
    // Read directly, a missing file gives the background fact and the open
    // error.
    boxes().shown.clear();
    // Emptied so that the text compared below shows what the failed read itself puts in.
    doc().clear();
    EXPECT_FALSE(doc_consult_file(prog(), path("gone.vrn")));
    EXPECT_EQ(doc().to_text(), "p_(1,1)\r\n");
    EXPECT_TRUE(any_box_starts_with("Loading " + path("gone.vrn") + " ErrNo=7002"));
}

// An empty name is a success and leaves no record at all, not even the p_(1,1) that an untitled or
// unreadable file gives.
TEST_F(LoadSave, EmptyNameEmptiesTheDocument) {
    fill_sample();
    EXPECT_TRUE(doc_consult_file(prog(), ""));
    EXPECT_EQ(doc().to_text(), "");
}

// Whether a record is dropped can depend on its key, its value or its table. The label font shows
// the difference: "Times New Roman" goes, while "Courier" under the same key 14 stays. Likewise
// c_(2,0) goes and c_(1,3) stays.
TEST_F(LoadSave, SaveLeavesOutTheRecordsADocumentNeverKeeps) {
    fill_sample();
    for (int key : {205, 218, 219}) doc().append(PRec{key, 3});
    doc().append(QRec{value_font_object, "Arial"});
    doc().append(QRec{value_font_alt, "Times New Roman"});
    doc().append(QRec{value_font_hypertext, "Arial"});
    doc().append(QRec{value_font_label, "Times New Roman"});
    doc().append(QRec{value_font_drop, "Arial"});
    doc().append(QRec{value_numbering_format, "1.1.1.1.1"});
    doc().append(QRec{value_font_label, "Courier"});
    doc().append(ObjSeqRec{1, 1, " 1 "});
    doc().append(BRec{2, 1, 0, route_style_sequence, 3, 0, ""});
    doc().append(DropTextRec{2, "plain"});
    doc().append(CRec{2, 0});
    const std::string name = path("plan.vrn");
    ASSERT_TRUE(doc_save_or_export(prog(), name));
    const std::string text = read_bytes(name);
    // Most entries end after the key, so a record with that key is found whatever its value is.
    // Key 14 and the c_ record are spelt out further, because other records of the same kind have
    // to remain in the file.
    for (const char* gone : {"p_(205,", "p_(218,", "p_(219,", "q_(2,", "q_(12,", "q_(13,", "q_(15,",
                             "q_(14,\"Times New Roman\")", "obj_seq_", "drop_text_", "c_(2,0)", ",4096,", "xy_("})
        EXPECT_FALSE(contains(text, gone)) << gone;
    for (const char* kept : {"p_(350,20010)\r\n", "q_(25,\"1.1.1.1.1\")\r\n", "q_(14,\"Courier\")\r\n",
                             "c_(1,3)\r\n", "x_(1,1,65280,0,[5,6])\r\n"})
        EXPECT_TRUE(contains(text, kept)) << kept;
    // The document in memory has lost them too, and holds its points again.
    EXPECT_TRUE(doc().obj_seq.empty());
    EXPECT_TRUE(doc().drop_text.empty());
    // Only the link from fill_sample is left; the one with the sequence style was removed from
    // memory by the save as well.
    EXPECT_EQ(doc().b.size(), 1u);
    EXPECT_TRUE(doc().x.empty());
    EXPECT_EQ(doc().xy.size(), 2u);
}

// The third number of the Backup setting asks for the copy after a save. The first save runs
// without the setting and makes none. The record "more" is added before the second save, so
// finding it in the copy proves that the copy was taken after the new file was written.
TEST_F(LoadSave, Bk2CopyFollowsTheSaveWhenTheSettingAsks) {
    fill_sample();
    const std::string name = path("plan.vrn");
    ASSERT_TRUE(doc_save_or_export(prog(), name));
    EXPECT_FALSE(file_exists(path("plan.bk2")));

    file_set_setting_list(prog(), "Backup", {4, 0, 1});
    doc().append(JRec{3, "more", 1, 0, 0, 0, 0, 161, 15, 1, 0, 0, ""});
    ASSERT_TRUE(doc_save_or_export(prog(), name));
    EXPECT_EQ(read_bytes(path("plan.bk2")), read_bytes(name));
    EXPECT_TRUE(contains(read_bytes(path("plan.bk2")), "\"more\""));
}

// Saving under another name changes the name of the current document but keeps its number, here 3,
// so the record is renamed in place and not replaced by a new one.
TEST_F(LoadSave, SaveRenamesTheCurrentDocument) {
    file_make_current(prog(), 3, path("old.vrn"));
    ASSERT_TRUE(doc_save_or_export(prog(), path("new.vrn")));
    EXPECT_EQ(file_current_document(prog())->name, path("new.vrn"));
    EXPECT_EQ(prog().currentvrn.first()->seq, 3);
}

// A Backup setting of another length than three (edited by hand) makes no
// copy, and the save answers that not all went as asked; the document is
// written all the same, and is the file written.
TEST_F(LoadSave, MalformedBackupSettingMakesNoCopyAndTheDocumentIsTheFileWritten) {
    fill_sample();
    file_make_current(prog(), 1, path("old.vrn"));
    // One list is shorter than three and one is longer. The longer one even has 1 in its third
    // place, which would ask for a copy in a list of three, so the length alone decides here.
    for (const std::vector<int32_t>& setting : {std::vector<int32_t>{4, 0}, std::vector<int32_t>{4, 0, 1, 0}}) {
        file_set_setting_list(prog(), "Backup", setting);
        // The length goes into the name, giving plan2.vrn and plan4.vrn, so the second round
        // cannot pass on a file that the first one wrote.
        const std::string name = path("plan" + std::to_string(setting.size()) + ".vrn");
        EXPECT_FALSE(doc_save_or_export(prog(), name));
        EXPECT_TRUE(contains(read_bytes(name), "j_(1,\"Start\""));
        EXPECT_FALSE(QFileInfo::exists(to_qstring(path("plan" + std::to_string(setting.size()) + ".bk2"))));
        EXPECT_EQ(file_current_document(prog())->name, name);
        EXPECT_FALSE(file_document_changed(prog()));
    }
}

// The save has to be all or nothing: when writing fails, the old bytes stay in place, the document
// still counts as changed, and the points are back in memory as single points and not as packed
// runs.
TEST_F(LoadSave, FailedWriteLeavesTheOldFileWhole) {
    const std::string name = path("keep.vrn");
    fill_sample();
    ASSERT_TRUE(doc_save_or_export(prog(), name));
    const std::string old = read_bytes(name);
    // These 390 objects make the new text far larger than the limit set below: the labels alone,
    // at 34 characters each, come to 13260 bytes against 4096.
    for (uint16_t id = 10; id < 400; ++id)
        doc().append(JRec{id, "an object with a long enough label", 1, id, id, 0, 0, 161, 15, 1, 0, 0, "text"});
    file_mark_document_changed(prog());

    bool ok = true;
    {
        // The limit holds only inside this block, so it is gone again when the results are
        // checked.
        test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        ok = doc_save_or_export(prog(), name);
    }

    EXPECT_FALSE(ok);
    EXPECT_EQ(read_bytes(name), old);
    // The pattern also matches names that begin with the document's name and go on, which is how
    // the name of an unfinished save is built, so this shows that the failed save cleaned up after
    // itself.
    EXPECT_EQ(QDir(home_.path()).entryList({"keep*"}, QDir::Files), QStringList{"keep.vrn"});
    EXPECT_TRUE(any_box_starts_with("Saving " + name + " ErrNo=70"));
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_TRUE(doc().x.empty());
    EXPECT_EQ(doc().xy.size(), 2u);
}

// The document is written before its copy is made: once it is, the program
// holds it under the name it was written to, so that the next Save writes
// there and not over the file it came from.
TEST_F(LoadSave, FailedBk2CopyIsReportedAndTheDocumentIsTheFileWritten) {
    fill_sample();
    file_make_current(prog(), 1, path("old.vrn"));
    file_set_setting_list(prog(), "Backup", {4, 0, 1});
    // A folder in the copy's place cannot be replaced by a file.
    ASSERT_TRUE(QDir(home_.path()).mkdir("plan.bk2"));
    const std::string name = path("plan.vrn");
    // False means that the copy failed, not that the document is unsaved. A caller that has to
    // know whether the document was written must look at the changed flag and the current name, as
    // the checks below do.
    EXPECT_FALSE(doc_save_or_export(prog(), name));
    EXPECT_TRUE(any_box_starts_with("Saving " + path("plan.bk2") + " ErrNo=70"));
    EXPECT_TRUE(contains(read_bytes(name), "j_(1,\"Start\""));
    EXPECT_EQ(doc().j.size(), 2u);
    EXPECT_EQ(doc().xy.size(), 2u);
    EXPECT_FALSE(file_document_changed(prog()));
    EXPECT_EQ(file_current_document(prog())->name, name);
    // The newly written name also heads the list of opened files, in spite of the failed copy.
    EXPECT_EQ(file_each_opened(prog()).front().name, name);
    EXPECT_TRUE(QFileInfo(to_qstring(path("plan.bk2"))).isDir());
}

// A run holds at most 80 points, that is 160 numbers, with the newest point first. Points 1 to 80
// fill the first run as 80, -80 down to 1, -1. Point 81 no longer fits and starts a second run,
// and the point of object 3 gets a third.
TEST_F(LoadSave, PointsPackIntoRunsOfEighty) {
    for (int i = 1; i <= 81; ++i) doc().append(XYRec{2, 1, i, -i, 0xFF});
    doc().append(XYRec{3, 1, 1000, 1000, 0xFF});
    doc_pack_points(prog().doc);
    EXPECT_TRUE(doc().xy.empty());
    auto runs = doc().x.to_vector();
    ASSERT_EQ(runs.size(), 3u);
    ASSERT_EQ(runs[0].coords.size(), 160u);
    EXPECT_EQ(runs[0].coords[0], 80);  // the newest point first
    EXPECT_EQ(runs[0].coords[1], -80);
    EXPECT_EQ(runs[0].coords[158], 1);
    EXPECT_EQ(runs[0].coords[159], -1);
    EXPECT_EQ(runs[1], (XRec{2, 1, 0xFF, 0, {81, -81}}));
    EXPECT_EQ(runs[2], (XRec{3, 1, 0xFF, 0, {1000, 1000}}));

    // Saved and read back: the 80 in reverse order, then the 81st.
    doc_unpack_points(prog().doc);
    doc().clear();
    // Only the 81 points of the one object this time, so the count after reading is 81 and their
    // order can be checked from end to end.
    for (int i = 1; i <= 81; ++i) doc().append(XYRec{2, 1, i, -i, 0xFF});
    ASSERT_TRUE(doc_save_or_export(prog(), path("p.vrn")));
    doc_open_document(prog(), path("p.vrn"));
    auto pts = doc().xy.to_vector();
    ASSERT_EQ(pts.size(), 81u);
    // Reading takes the points in the order of the run: index 0 holds 80, index 79 holds 1, and
    // index 80 holds the 81st point from the second run. Opening a saved file therefore does not
    // give the order the points had in memory.
    for (int i = 0; i < 80; ++i) EXPECT_EQ(pts[size_t(i)].x, 80 - i);
    EXPECT_EQ(pts[80].x, 81);
}

// Packing for the file must not disturb the order in memory. Odd points go to object 3 and even
// ones to object 2, so the runs read 5, 3, 1 and 6, 4, 2. If the document were refilled from those
// runs, the second save would turn each of them round and write a different file.
TEST_F(LoadSave, ASaveKeepsThePointsInTheirOrderSoThatASecondSaveWritesTheSameFile) {
    // Two groups interleaved, each of several points.
    for (int i = 1; i <= 6; ++i) doc().append(XYRec{i % 2 == 0 ? 2 : 3, 1, i, -i, 0xFF});
    const std::vector<XYRec> order = doc().xy.to_vector();
    ASSERT_TRUE(doc_save_or_export(prog(), path("p.vrn")));
    EXPECT_EQ(doc().xy.to_vector(), order);
    EXPECT_TRUE(doc().x.empty());
    const std::string once = test::file_contents(path("p.vrn")).value_or("");
    ASSERT_TRUE(doc_save_or_export(prog(), path("p.vrn")));
    EXPECT_EQ(test::file_contents(path("p.vrn")).value_or(""), once);
}

// Points share a run when object, second number and colour all agree, even if others lie between
// them. Points 1 and 3 join as {3, 3, 1, 1}, point 2 differs in its second number, and point 4
// differs only in its colour, 5, which is enough for a run of its own.
TEST_F(LoadSave, PointRunsOfMixedGroupsKeepTheOrderOfTheirFirstPoints) {
    doc().append(XYRec{1, 1, 1, 1, 0});
    doc().append(XYRec{1, 2, 2, 2, 0});
    doc().append(XYRec{1, 1, 3, 3, 0});
    doc().append(XYRec{1, 1, 4, 4, 5});
    doc_pack_points(prog().doc);
    auto runs = doc().x.to_vector();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], (XRec{1, 1, 0, 0, {3, 3, 1, 1}}));
    EXPECT_EQ(runs[1], (XRec{1, 2, 0, 0, {2, 2}}));
    EXPECT_EQ(runs[2], (XRec{1, 1, 5, 0, {4, 4}}));
}

// Coordinates are taken in pairs: {1, 2, 3} gives the point (1, 2) and the 3 is dropped. The empty
// run gives no point, and both runs are removed from the table all the same.
TEST_F(LoadSave, UnpackDropsALoneNumber) {
    doc().append(XRec{4, 2, 9, 0, {1, 2, 3}});
    doc().append(XRec{5, 2, 9, 0, {}});
    doc_unpack_points(prog().doc);
    EXPECT_TRUE(doc().x.empty());
    EXPECT_EQ(doc().xy.to_vector(), (std::vector<XYRec>{{4, 2, 1, 2, 9}}));
}

// A link record before doc_convert_links and the record expected after it.
struct LinkCase {
    BRec in, out;
};

// Worked values for the flag word: 0x4003 becomes 0x3003, so the low bits survive while the 0x4000
// bit gives way to 0x1000 and 0x2000. 0x12345 becomes 0x2345 and -1 becomes 0xFFFF, because only
// 16 bits are kept. In the style word, 5 * 256 + 6 loses its 6 and becomes 1280.
TEST_F(LoadSave, LinkConversionCases) {
    const std::vector<LinkCase> cases{
        // Route 5 with the old thick style: thick bit and curvature 2.
        {{1, 2, 0x4003, 5 * 256 + 6, 1, 0, "a"}, {1, 2, 0x3003, 5 * 256, 1, 0, "a"}},
        // Route 1, style 3: only the high bits of the flag word go.
        {{2, 3, 0x12345, 1 * 256 + 3, 2, 0, ""}, {2, 3, 0x2345, 1 * 256 + 3, 2, 0, ""}},
        // Route 6 keeps its style and gets its curvature.
        {{3, 4, 0x6000, 6 * 256 + 2, 3, 0, ""}, {3, 4, 0x2000, 6 * 256 + 2, 3, 0, ""}},
        // A negative flag word keeps its low 16 bits as an unsigned value.
        {{4, 5, -1, 0, 0, 0, ""}, {4, 5, 0xFFFF, 0, 0, 0, ""}},
    };
    for (const LinkCase& c : cases) doc().append(c.in);
    // A stray record with ids 0 does not end the pass; it is dropped.
    doc().b.prepend(BRec{});
    doc_convert_links(prog().doc);
    // The expected records stand in the order in which the cases were appended, so the comparison
    // also shows that conversion keeps the order of the links.
    std::vector<BRec> want;
    for (const LinkCase& c : cases) want.push_back(c.out);
    EXPECT_EQ(doc().b.to_vector(), want);
}

// The curvature is added as a multiple of 256 and depends on the second field: 23 gets 30 * 256,
// so 2 becomes 7682; 9 gets 50 * 256, so 7 becomes 12807; 4 is left alone. In the last case 65535
// + 7680 is 73215, which leaves 7679 in 16 bits.
TEST_F(LoadSave, ShapeConversionCases) {
    doc().append(SRec{1, 23, 1, 2, 0, 0, 0, 1, 1});
    doc().append(SRec{2, 9, 1, 7, 0, 0, 0, 1, 1});
    doc().append(SRec{3, 4, 1, 7, 0, 0, 0, 1, 1});
    doc().append(SRec{4, 23, 1, 0xFFFF, 0, 0, 0, 1, 1});
    doc_convert_shapes(prog().doc);
    auto s = doc().s.to_vector();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].curve_colour, 30 * 256 + 2);
    EXPECT_EQ(s[1].curve_colour, 50 * 256 + 7);
    EXPECT_EQ(s[2].curve_colour, 7);
    EXPECT_EQ(s[3].curve_colour, uint16_t(30 * 256 - 1));  // kept to 16 bits

    // A file's own curvatures take the place of the defaults.
    doc().clear();
    doc().append(PRec{param_convert_a, 10});
    doc().append(SRec{1, 23, 1, 2, 0, 0, 0, 1, 1});
    doc_convert_shapes(prog().doc);
    // With 10 given by the document, the result is 10 * 256 + 2, or 2562, where the default of 30
    // gave 7682.
    EXPECT_EQ(doc().s.first()->curve_colour, 10 * 256 + 2);
}

// The second argument is the release number found in the file. 20010 is the first one that needs
// no conversion and 20009 is still converted, with one note shown. The untitled name is exempt
// even with release 0, so a new document brings up no note.
TEST_F(LoadSave, UntitledPathIsNeverConverted) {
    EXPECT_EQ(doc_convert_old_format(prog(), 0, path("untitled.vrn")), 0);
    EXPECT_EQ(doc_convert_old_format(prog(), 20010, path("a.vrn")), 0);
    EXPECT_TRUE(boxes().shown.empty());
    EXPECT_EQ(doc_convert_old_format(prog(), 20009, path("a.vrn")), 1);
    EXPECT_EQ(boxes().shown.size(), 1u);
}

// True means that the caller may go on. Answering Yes takes the lock off but still returns false,
// so the command that ran into the lock is not carried out and has to be given again; the second
// call then passes without a question.
TEST_F(LoadSave, LockCheckFailsEvenOnYesAndSucceedsTheSecondTime) {
    EXPECT_TRUE(doc_check_locked(prog()));
    menu_check(prog(), mid_lock, 1);
    doc_set_param(prog(), param_file_locked, 1);
    // Cleared here because setting the parameter may already count as a change; the flag checked
    // further down then comes from removing the lock.
    file_clear_document_changed(prog());
    boxes().answers = {msg_answer_yes};
    EXPECT_FALSE(doc_check_locked(prog()));
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].title, "File is Locked");
    EXPECT_EQ(boxes().shown[0].text, "Remove Lock?");
    EXPECT_EQ(boxes().shown[0].buttons, MsgButtons::yes_no_cancel);
    EXPECT_EQ(boxes().shown[0].icon, MsgIcon::question);
    EXPECT_EQ(menu_is_checked(prog(), mid_lock), 0);
    EXPECT_EQ(doc_get_param(doc(), param_file_locked), 0);
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_TRUE(doc_check_locked(prog()));
    // Still one box in all: the second check had nothing left to ask.
    EXPECT_EQ(boxes().shown.size(), 1u);
}

// Only the menu mark is set here and not the document's parameter, which shows that the check goes
// by the mark. Code that loads a document therefore has to bring the mark into line with it.
TEST_F(LoadSave, LockCheckOnNoKeepsTheLock) {
    menu_check(prog(), mid_lock, 1);
    boxes().answers = {msg_answer_no};
    EXPECT_FALSE(doc_check_locked(prog()));
    EXPECT_EQ(menu_is_checked(prog(), mid_lock), 1);
    // During a slide show nothing is asked.
    menu_check(prog(), mid_start_slideshow, 1);
    // The lock is still on, yet the check passes while a slide show runs, with no box to interrupt
    // it.
    EXPECT_TRUE(doc_check_locked(prog()));
}

// Only the name's last suffix counts: "plan.vrn.txt" and an outline in a
// folder "proj.vrn.d" are text exports, never the document saved under a
// name cut after its first ".vrn".
TEST_F(LoadSave, ANamesLastSuffixAloneDecidesBetweenSaveAndExport) {
    // Stands in for the text exports: it notes which export was asked for and under which name,
    // writes no file and reports success.
    struct RecordingExports : ExportService {
        bool export_outline_file(const std::string& name) override {
            outlines.push_back(name);
            return true;
        }
        bool export_rich_text_file(const std::string& name) override {
            rich.push_back(name);
            return true;
        }
        std::vector<std::string> outlines, rich;
    } exports;
    // Declared after exports and therefore destroyed before it, so the slot is given up while the
    // object it points to still exists.
    test::ScopedSlot<ExportService> in_slot(prog().services.exports, &exports);
    file_make_current(prog(), 1, path("old.vrn"));
    ASSERT_TRUE(QDir().mkpath(to_qstring(path("proj.vrn.d"))));
    // The third name ends in capitals, so the suffix is matched without regard to case.
    const std::vector<std::string> outlines = {path("plan.vrn.txt"), path("proj.vrn.d/outline.txt"),
                                               path("proj.vrn.d/Outline.TXT")};
    for (const std::string& name : outlines) ASSERT_TRUE(doc_save_or_export(prog(), name));
    ASSERT_TRUE(doc_save_or_export(prog(), path("proj.vrn.d/notes.rtf")));
    EXPECT_EQ(exports.outlines, outlines);
    EXPECT_EQ(exports.rich, std::vector<std::string>{path("proj.vrn.d/notes.rtf")});
    // These are the two names that cutting after the first ".vrn" would have produced. Neither may
    // appear, and an export leaves the current document under its old name.
    EXPECT_EQ(read_bytes(path("plan.vrn")), "<missing>");
    EXPECT_EQ(read_bytes(path("proj.vrn")), "<missing>");
    EXPECT_EQ(file_current_document(prog())->name, path("old.vrn"));
    // A document name in such a folder is saved as that document.
    ASSERT_TRUE(doc_save_or_export(prog(), path("proj.vrn.d/Inner.VRN")));
    EXPECT_TRUE(contains(read_bytes(path("proj.vrn.d/Inner.VRN")), "p_(350,20010)\r\n"));
    EXPECT_EQ(file_current_document(prog())->name, path("proj.vrn.d/Inner.VRN"));
}

// True does not mean that a file was written: an unknown ending is answered with a message and
// counts as dealt with. A known ending without an export service behind it returns false.
TEST_F(LoadSave, UnknownExtensionWritesNothing) {
    EXPECT_TRUE(doc_save_or_export(prog(), path("plan.doc")));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"File extension not .vrn, .txt or .rtf"});
    EXPECT_FALSE(file_exists(path("plan.doc")));
    // Without the text exports there is nothing to export with.
    EXPECT_FALSE(doc_save_or_export(prog(), path("plan.txt")));
}

// One record in the registry is enough to hold the save back; its window pointer is null here. The
// call still returns true, so the changed flag and the current name are what tell that nothing was
// saved.
TEST_F(LoadSave, OpenTextWindowsRefuseTheSave) {
    fill_sample();
    file_make_current(prog(), 1, path("old.vrn"));
    file_mark_document_changed(prog());
    prog().registry.tw_inst.append(TextWindowRec{nullptr, 1, 0});
    EXPECT_TRUE(doc_save_or_export(prog(), path("plan.vrn")));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Close all Textwindows before Save"});
    EXPECT_FALSE(file_exists(path("plan.vrn")));
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_EQ(file_current_document(prog())->name, path("old.vrn"));
}

// A file that could not be read to its end holds more than the document does, so overwriting it
// would lose data. The save therefore asks first and keeps the old bytes under another name. The
// test goes through No, a save elsewhere, Yes, and a later save of the same file.
TEST_F(LoadSave, FileReadOnlyInPartAsksBeforeItIsOverwritten) {
    const std::string name = path("bad.vrn");
    const std::string original = "p_(350,20010)\r\nj_(1,\"a\",1,0,0,0,0,161,15,1,0,0,\"\")\r\nnot a fact\r\np_(7,3)\r\n";
    write_bytes(name, original);
    // The user's own copy of the same stem is none of the program's.
    write_bytes(path("bad.BAK"), "the user's own copy");
    doc_open_document(prog(), name);
    EXPECT_TRUE(any_box_starts_with("Loading " + name + " ErrNo=1407"));
    EXPECT_EQ(doc().j.size(), 1u);
    // Reading stops at the faulty line: the object before it is in the document, but p_(7,3) after
    // it is not, although that line is well formed.
    EXPECT_EQ(doc_first_param(doc(), 7), nullptr);

    boxes().shown.clear();
    boxes().answers = {msg_answer_no};
    // No cancels the whole save: the file keeps its bytes, and the kept copy is not made either,
    // since it is only needed when the file is about to be replaced.
    EXPECT_FALSE(doc_save_or_export(prog(), name));
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].text, "File " + name + " was not read completely. Save it anyway? Its present "
                                     "contents are then kept as " + name + ".kept.");
    EXPECT_EQ(read_bytes(name), original);
    EXPECT_FALSE(file_exists(name + ".kept"));

    // Saved elsewhere without a question; then here on Yes.
    boxes().shown.clear();
    // The question belongs to the file and not to the document. Another name is written at once,
    // and that save does not settle the matter for the first file, which is asked about again
    // below.
    EXPECT_TRUE(doc_save_or_export(prog(), path("other.vrn")));
    EXPECT_TRUE(boxes().shown.empty());
    boxes().answers = {msg_answer_yes};
    EXPECT_TRUE(doc_save_or_export(prog(), name));
    EXPECT_EQ(read_bytes(name), doc().to_text());  // no points: text as in memory
    // The bytes the document did not take in are kept beside it, under the
    // name the question gave.
    EXPECT_EQ(read_bytes(name + ".kept"), original);
    EXPECT_EQ(read_bytes(path("bad.BAK")), "the user's own copy");
    // Once written whole, the file is an ordinary document again, and its
    // copy stays the original.
    boxes().shown.clear();
    EXPECT_TRUE(doc_save_or_export(prog(), name));
    EXPECT_TRUE(boxes().shown.empty());
    // A second copy at this point would have stored the shortened document in place of the
    // original bytes.
    EXPECT_EQ(read_bytes(name + ".kept"), original);
}

// A kept original never takes the place of anything: with its name taken
// (an earlier kept original, a named pipe), it takes the next number, which
// the question gives.
TEST_F(LoadSave, TheKeptOriginalOfAFileReadInPartTakesTheFirstFreeNumber) {
    const std::string name = path("bad.vrn");
    const std::string original = "p_(350,20010)\r\nj_(1,\"a\",1,0,0,0,0,161,15,1,0,0,\"\")\r\nnot a fact\r\n";
    write_bytes(name, original);
    write_bytes(name + ".kept", "an earlier original");
    // A pipe occupies its name without being an ordinary file. A search for free names that tried
    // to open it for reading would wait for a writer, and one that looked for ordinary files alone
    // would take the name for free.
    ASSERT_EQ(::mkfifo((name + ".kept2").c_str(), 0600), 0);
    doc_open_document(prog(), name);
    // The load has already reported the faulty line. That box is removed so that the list compared
    // below holds the question alone.
    boxes().shown.clear();
    boxes().answers = {msg_answer_yes};
    EXPECT_TRUE(doc_save_or_export(prog(), name));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"File " + name + " was not read completely. Save it "
                                                        "anyway? Its present contents are then kept as " +
                                                        name + ".kept3."});
    EXPECT_EQ(read_bytes(name + ".kept3"), original);
    EXPECT_EQ(read_bytes(name + ".kept"), "an earlier original");
    struct stat pipe {};
    // lstat examines the entry itself without opening it, so the check does not wait on the pipe.
    ASSERT_EQ(::lstat((name + ".kept2").c_str(), &pipe), 0);
    EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
    EXPECT_EQ(read_bytes(name), doc().to_text());
}

// With every kept name but the last taken, the question names the last;
// with that one taken too, nothing is asked, and the report names the
// whole range of names, all taken. So it does when the names are taken
// while the question is up. The file stays as it was each time.
TEST_F(LoadSave, WithEveryKeptNameTakenTheQuestionAndTheReportNameWhatStandsThere) {
    const std::string name = path("t.vrn");
    const std::string original = "p_(350,20010)\r\nj_(1,\"a\",1,0,0,0,0,161,15,1,0,0,\"\")\r\nnot a fact\r\n";
    write_bytes(name, original);
    // Takes the numbers 1 to 9998, where number 1 is plain ".kept" without a digit. The only name
    // left is ".kept9999", the last of the range.
    for (int n = 1; n < 9999; ++n) write_bytes(file_kept_name(name, n), "an earlier original");
    doc_open_document(prog(), name);
    const std::string question = "File " + name + " was not read completely. Save it anyway? Its present contents "
                                 "are then kept as " + name + ".kept9999.";
    const std::string every_name_taken = "File " + name + " was not saved: its present contents are kept before it "
                                         "is replaced, and every name for them, " + name + ".kept to " + name +
                                         ".kept9999, is taken.";

    // Taken while the question is up.
    boxes().shown.clear();
    boxes().answers = {msg_answer_yes};
    // Runs while a box is showing and takes the last free name between the question and the copy.
    // The comparison with the question's text keeps it from acting on the report that follows. The
    // save has to notice that the name is gone and must not write over what stands there.
    boxes().while_up = [&](const MsgBox& box) {
        if (box.text == question) write_bytes(name + ".kept9999", "another writer's");
    };
    EXPECT_FALSE(doc_save_or_export(prog(), name));
    // Taken away again so that the boxes of the next steps no longer run it.
    boxes().while_up = nullptr;
    EXPECT_EQ(boxes().texts(), (std::vector<std::string>{question, every_name_taken}));
    EXPECT_EQ(read_bytes(name), original);
    EXPECT_EQ(read_bytes(name + ".kept9999"), "another writer's");

    // Taken before: no question.
    boxes().shown.clear();
    // An answer is ready although none should be needed; the list of texts then shows that the
    // report came without a question before it.
    boxes().answers = {msg_answer_yes};
    EXPECT_FALSE(doc_save_or_export(prog(), name));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{every_name_taken});
    EXPECT_EQ(read_bytes(name), original);

    // A name free again is the one named, and the one that keeps it.
    ASSERT_TRUE(QFile::remove(to_qstring(name + ".kept5")));
    boxes().shown.clear();
    boxes().answers = {msg_answer_yes};
    EXPECT_TRUE(doc_save_or_export(prog(), name));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"File " + name + " was not read completely. Save it anyway? "
                                                        "Its present contents are then kept as " + name + ".kept5."});
    EXPECT_EQ(read_bytes(name + ".kept5"), original);
    EXPECT_EQ(read_bytes(name + ".kept9999"), "another writer's");
}

// Where the original's copy cannot be made (here the file size limit stops
// it: the original is larger than the document saved), the file is not
// written over: the report says so, naming the file and its copy.
TEST_F(LoadSave, FileReadOnlyInPartIsNotWrittenOverWhenItsCopyIsRefused) {
    const std::string name = path("bad.vrn");
    // Filled up to at least 4000 bytes with lines after the faulty one, which the document never
    // takes in. The document stays small enough to be written under the limit of 1000 while the
    // copy of the original does not, so the copy alone is what fails.
    std::string original = "p_(350,20010)\r\nj_(1,\"a\",1,0,0,0,0,161,15,1,0,0,\"\")\r\nnot a fact\r\n";
    while (original.size() < 4000) original += "p_(7,3)\r\n";
    write_bytes(name, original);
    doc_open_document(prog(), name);
    boxes().shown.clear();
    boxes().answers = {msg_answer_yes};
    {
        test::FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.ok());
        EXPECT_FALSE(doc_save_or_export(prog(), name));
    }
    EXPECT_EQ(read_bytes(name), original);
    ASSERT_FALSE(boxes().shown.empty());
    // The last box is compared from its start up to "ErrNo=", which leaves the number open, as it
    // depends on how the system refuses the write.
    EXPECT_EQ(boxes().texts().back().rfind("File " + name + " was not saved: its backup copy " + name +
                                               ".kept could not be made ErrNo=",
                                           0),
              0u)
        << boxes().texts().back();
    EXPECT_FALSE(file_exists(name + ".kept"));
    // Hidden files are listed too, so no unfinished copy can remain unnoticed under a name that
    // begins with a dot.
    EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files | QDir::Hidden).filter("vornpad-save"), QStringList());
    EXPECT_EQ(doc().j.size(), 1u);
    // Without the limit the copy is made and the file written.
    boxes().answers = {msg_answer_yes};
    EXPECT_TRUE(doc_save_or_export(prog(), name));
    EXPECT_EQ(read_bytes(name + ".kept"), original);
}


// The Backup setting holds the minutes less one, a switch for the timed copy and a switch for the
// copy after each save. The period is (first + 1) * 60000 milliseconds, so 0 gives 60000, 4 gives
// 300000 and 59 gives 3600000. Without a setting no timer starts.
TEST_F(LoadSave, BackupTimerFollowsTheSetting) {
    RecordingViewWindow view;
    prog().services.view_window = &view;
    doc_restart_backup_timer(prog());
    EXPECT_TRUE(view.periods.empty());
    EXPECT_TRUE(prog().view_state.timer.empty());

    struct Case {
        std::vector<int32_t> backup;
        int32_t period;  // 0: no timer
    };
    // The last two rows start no timer for different reasons: {4, 0, 1} has the timed copy
    // switched off, and {4, 1} has it on but is not three numbers long.
    for (const Case& c : std::vector<Case>{{{0, 1, 0}, 60000}, {{59, 1, 0}, 3600000}, {{4, 1, 1}, 300000},
                                           {{4, 0, 1}, 0}, {{4, 1}, 0}}) {
        // Emptied in each round, so the list shows what this one restart asked for and nothing
        // from the rounds before.
        view.periods.clear();
        file_set_setting_list(prog(), "Backup", c.backup);
        doc_restart_backup_timer(prog());
        if (c.period == 0) {
            EXPECT_TRUE(view.periods.empty());
            EXPECT_TRUE(prog().view_state.timer.empty());
        } else {
            EXPECT_EQ(view.periods, std::vector<int32_t>{c.period});
            ASSERT_NE(prog().view_state.timer.first(), nullptr);
            // The number given out by the window is stored with the program, since a later restart
            // needs it to stop this timer.
            EXPECT_EQ(prog().view_state.timer.first()->timer_id, view.last_id);
        }
    }
    // A restart stops the running timer first; a lock keeps it off.
    file_set_setting_list(prog(), "Backup", {0, 1, 0});
    doc_restart_backup_timer(prog());
    // Remembered before the restart, because the record that holds it is gone afterwards.
    int32_t running = view.last_id;
    menu_check(prog(), mid_lock, 1);
    view.periods.clear();
    doc_restart_backup_timer(prog());
    EXPECT_EQ(view.killed.back(), running);
    EXPECT_TRUE(view.periods.empty());
    EXPECT_TRUE(prog().view_state.timer.empty());
}

// A tick copies the file on disk and not the document in memory. After a copy the timer is started
// anew with the period from the setting; with no file to copy it is left running untouched, so no
// new period is recorded.
TEST_F(LoadSave, BackupTickCopiesTheSavedFile) {
    RecordingViewWindow view;
    prog().services.view_window = &view;
    file_set_setting_list(prog(), "Backup", {0, 1, 0});
    const std::string name = path("plan.vrn");
    file_make_current(prog(), 1, name);
    // No file yet: nothing copied, the timer keeps running.
    EXPECT_EQ(doc_backup_tick(prog()), 0);
    EXPECT_FALSE(file_exists(path("plan.bak")));
    EXPECT_TRUE(view.periods.empty());

    fill_sample();
    ASSERT_TRUE(doc_save_or_export(prog(), name));
    // Added after the save and so present in memory only. It must not turn up in the ".bak" copy.
    doc().append(JRec{3, "unsaved", 1, 0, 0, 0, 0, 161, 15, 1, 0, 0, ""});
    EXPECT_EQ(doc_backup_tick(prog()), 0);
    EXPECT_EQ(read_bytes(path("plan.bak")), read_bytes(name));
    EXPECT_FALSE(contains(read_bytes(path("plan.bak")), "unsaved"));
    EXPECT_EQ(view.periods, std::vector<int32_t>{60000});
}

// Going in, the file's values select the tools, with the point symbol raised by one: 4 in the file
// becomes tool 5. Going out, the store's tools set at the start win over the values that were
// loaded: 162 and 3 go in as they are, and marker 2 is saved as symbol 1.
TEST_F(LoadSave, LoadSetsTheToolboxAndSaveTakesItBack) {
    RecordingFurniture furniture;
    set_current_tools(prog(), {{3, 2}, {4, 162}, {5, 3}});
    prog().services.furniture = &furniture;
    furniture.follow(prog());
    const std::string name = path("t.vrn");
    write_bytes(name, "p_(350,20010)\r\np_(311,163)\r\np_(312,2)\r\np_(314,4)\r\n");
    doc_open_document(prog(), name);
    // The counts follow the tables read once the event is over.
    QCoreApplication::processEvents();
    EXPECT_EQ(furniture.calls, (std::vector<RecordingFurniture::Call>{{2, 0, 0}, {1, 4, 163}, {1, 5, 2}, {1, 3, 5}, {0, 2, 0}}));

    ASSERT_TRUE(doc_save_or_export(prog(), name));
    EXPECT_EQ(doc_get_param(doc(), param_current_object_kind), 162);
    EXPECT_EQ(doc_get_param(doc(), param_current_link_kind), 3);
    EXPECT_EQ(doc_get_param(doc(), param_current_point_symbol), 1);
    EXPECT_TRUE(contains(read_bytes(name), "p_(311,162)\r\n"));
}

// A save writes the store's current tools into the document (the point
// marker one below the toolbox's number); while no toolbox has recorded
// them, the document's own values stay.
TEST_F(LoadSave, SaveWritesTheStoresCurrentToolsIntoTheDocument) {
    // One round of the test: tools holds the store's record, where nullopt means that none was
    // made, and saved holds the three parameters expected after reading the file back.
    struct Case {
        const char* what;
        std::optional<std::map<int32_t, int32_t>> tools;
        std::array<int32_t, 3> saved;  // object outline, link route, point symbol
    };
    // Group 3 is the point marker, 4 the object outline and 5 the link route. Marker 6 is saved as
    // 5, while 166 and 9 are saved unchanged. In the second round the document keeps the 163, 2
    // and 4 that are set in the loop.
    for (const Case& c : {Case{"tools recorded", std::map<int32_t, int32_t>{{3, 6}, {4, 166}, {5, 9}}, {166, 9, 5}},
                          Case{"none recorded", std::nullopt, {163, 2, 4}}}) {
        doc().p.clear();
        doc_set_param(prog(), param_current_object_kind, 163);
        doc_set_param(prog(), param_current_link_kind, 2);
        doc_set_param(prog(), param_current_point_symbol, 4);
        if (c.tools)
            set_current_tools(prog(), *c.tools);
        else
            doc_set_current_tools(prog(), std::nullopt);
        const std::string name = path("tools.vrn");
        ASSERT_TRUE(doc_save_or_export(prog(), name)) << c.what;
        // Emptied before the file is opened, so the three values checked below can only come from
        // what the save wrote.
        doc().p.clear();
        doc_open_document(prog(), name);
        EXPECT_EQ((std::array<int32_t, 3>{doc_get_param(doc(), param_current_object_kind),
                                          doc_get_param(doc(), param_current_link_kind),
                                          doc_get_param(doc(), param_current_point_symbol)}),
                  c.saved)
            << c.what;
    }
}

// A folder at the name of the copy makes each attempt fail. The tick still returns 0 and starts
// the timer again with (1 + 1) * 60000 milliseconds, so one failure does not end the timed copies,
// and the document in memory is not touched by the report.
TEST_F(LoadSave, FailedBakCopyIsReportedAndTheTimerGoesOn) {
    RecordingViewWindow view;
    prog().services.view_window = &view;
    file_set_setting_list(prog(), "Backup", {1, 1, 0});
    const std::string name = path("plan.vrn");
    file_make_current(prog(), 1, name);
    fill_sample();
    ASSERT_TRUE(doc_save_or_export(prog(), name));
    const std::string before = doc().to_text();
    ASSERT_TRUE(QDir(home_.path()).mkdir("plan.bak"));
    EXPECT_EQ(doc_backup_tick(prog()), 0);
    EXPECT_TRUE(any_box_starts_with("Saving " + path("plan.bak") + " ErrNo=70"));
    EXPECT_EQ(doc().to_text(), before);
    EXPECT_EQ(view.periods, std::vector<int32_t>{120000});
}

// The ".bk2" copy after a save and the timed ".bak" copy leave whatever
// stands at their names and is no earlier copy of the user's, and say so;
// the document is saved all the same and stays as it was in memory.
TEST_F(LoadSave, ABackupCopyLeavesWhatIsNoEarlierCopyOfTheUsersAndSaysSo) {
    RecordingViewWindow view;
    prog().services.view_window = &view;
    // The error texts that numbered reports add.
    QFile::copy(QString(VORNPAD_DATA_DIR) + "/error.txt", to_qstring(path("error.txt")));
    struct Copy {
        const char* what;
        const char* ending;
        std::vector<int32_t> backup;  // the setting "Backup"
    };
    const Copy copies[] = {{"after each save", "bk2", {4, 0, 1}}, {"timed", "bak", {4, 1, 0}}};
    int n = 0;
    for (const Copy& copy : copies) {
        for (const test::OddEntry& e : test::odd_entries) {
            SCOPED_TRACE(std::string(copy.what) + ", " + e.what);
            // The counter gives each combination its own document and its own copy name, so an odd
            // entry made in one round is not met again in the next.
            const std::string stem = path("plan" + std::to_string(++n));
            const std::string name = stem + ".vrn";
            const std::string backup = stem + "." + copy.ending;
            // An entry that cannot be made on this system is passed over and does not count as a
            // failure.
            if (!test::make_odd_entry(e, backup)) continue;
            const std::optional<test::EntryState> before = test::entry_state(backup);
            file_set_setting_list(prog(), "Backup", copy.backup);
            file_make_current(prog(), 1, name);
            fill_sample();
            boxes().shown.clear();
            const bool saved = doc_save_or_export(prog(), name);
            // A third number of 0 is the timed case: the save makes no copy and has to succeed,
            // and it takes a tick to run into the entry. In the other case the save itself makes
            // the attempt.
            if (copy.backup[2] == 0) {
                EXPECT_TRUE(saved);
                doc_backup_tick(prog());
            }
            // The whole list is compared, so there must be exactly one box, with the full text for
            // 7005 taken from error.txt. Without that file a numbered report brings an extra box,
            // as the search test below counts.
            EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Saving " + backup + " ErrNo=7005 Access was denied. "
                                                                "The file or its folder may be protected, or the name "
                                                                "is that of a folder or of something else that is no "
                                                                "ordinary file."});
            EXPECT_EQ(test::entry_state(backup), before);
            EXPECT_TRUE(contains(read_bytes(name), "j_(1,\"Start\""));
            // fill_sample only appends, so the next round needs an empty document.
            doc().clear();
        }
    }
}

// The mark is brought into line by sending the menu command, which switches it over. The second
// call finds mark and parameter in agreement and must send nothing, since another command would
// switch the mark off again.
TEST_F(LoadSave, InvertCheckFollowsTheParameterOnce) {
    // The Invert command as the main menu runs it: it switches its check mark.
    RecordingShell shell;
    shell.on_command = [&](int32_t id) {
        if (id == mid_invert) menu_toggle(prog(), id);
    };
    prog().services.shell = &shell;
    doc().append(PRec{param_invert_colours, 1});
    doc_sync_menu_check(prog(), param_invert_colours, mid_invert, 1);
    doc_sync_menu_check(prog(), param_invert_colours, mid_invert, 1);
    EXPECT_EQ(shell.commands, std::vector<int32_t>{mid_invert});
    EXPECT_EQ(menu_is_checked(prog(), mid_invert), 1);
}

// Two marks start out set with nothing in the document to support them, and two parameters are set
// whose marks are off. The pass has to correct both directions: marks without a parameter are
// cleared, and those with one are set.
TEST_F(LoadSave, MenuChecksMirrorTheDocument) {
    menu_check(prog(), mid_sequence_shown, 1);
    menu_check(prog(), mid_points_show_xy, 1);
    doc().append(PRec{param_links_hidden, 1});
    doc().append(PRec{param_file_locked, 1});
    doc_sync_menu_checks(prog());
    EXPECT_EQ(menu_is_checked(prog(), mid_sequence_shown), 0);
    EXPECT_EQ(menu_is_checked(prog(), mid_links_hidden), 1);
    EXPECT_EQ(menu_is_checked(prog(), mid_lock), 1);
    EXPECT_EQ(menu_is_checked(prog(), mid_points_show_xy), 0);
    // Sense 0 inverts.
    doc_sync_menu_check(prog(), param_links_hidden, mid_links_hidden, 0);
    EXPECT_EQ(menu_is_checked(prog(), mid_links_hidden), 0);
}

// A missing file, a file that is no document and an empty command line all fall back to the
// current document. The quotation marks around a name are stripped, and the ending is accepted in
// capitals. A name that is accepted also becomes the current document.
TEST_F(LoadSave, CommandLineNamesAnExistingDocument) {
    file_make_current(prog(), 4, path("index.vrn"));
    const std::string plan = path("Plan.VRN");
    write_bytes(plan, "p_(350,20010)\r\n");
    write_bytes(path("notes.txt"), "x");
    EXPECT_EQ(doc_open_command_line_file(prog(), "\"" + path("missing.vrn") + "\""), path("index.vrn"));
    EXPECT_EQ(doc_open_command_line_file(prog(), path("notes.txt")), path("index.vrn"));
    EXPECT_EQ(doc_open_command_line_file(prog(), ""), path("index.vrn"));
    EXPECT_EQ(doc_open_command_line_file(prog(), "\"" + plan + "\""), plan);
    EXPECT_EQ(file_current_document(prog())->name, plan);
    // Without a current document there is nothing to open.
    prog().currentvrn.clear();
    EXPECT_EQ(doc_open_command_line_file(prog(), ""), std::nullopt);
}

// Runs f with the process's current folder set to dir.
template <class F>
void in_folder(const std::string& dir, F f) {
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow. If the folder cannot be entered, the ASSERT returns before f runs. A failed ASSERT
    // inside f leaves only f, so the folder is still restored.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir)));
    f();
    QDir::setCurrent(before);
}

// The name is turned into a full path while the starting folder is still the current one. Opening
// and saving then take place after the folder has been changed back, which would fail or reach
// another file if the relative name had been kept.
TEST_F(LoadSave, ARelativeCommandLineNameOpensTheFileInTheStartingFolderAndSavesItWhole) {
    ASSERT_TRUE(QDir(home_.path()).mkpath("work/docs"));
    const std::string plan = path("work/docs/plan.vrn");
    write_bytes(plan, "p_(350,20010)\r\nj_(1,\"kept\",1,0,0,3,0,161,15,1,0,0,\"\")\r\n");
    file_make_current(prog(), 4, path("index.vrn"));
    std::optional<std::string> name;
    in_folder(path("work"), [&] { name = doc_open_command_line_file(prog(), "docs/plan.vrn"); });
    EXPECT_EQ(name, plan);
    EXPECT_EQ(file_current_document(prog())->name, plan);
    ASSERT_EQ(doc_open_document(prog(), plan), DocOpenResult::loaded);
    ASSERT_EQ(doc().j.size(), 1u);
    EXPECT_TRUE(doc_save_or_export(prog(), plan));
    EXPECT_NE(read_bytes(plan).find("\"kept\""), std::string::npos);
    // No box at all: the file was found and read whole, so the save had no reason to ask before
    // replacing it.
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(LoadSave, ADocumentNamedButNotFoundIsNotSavedOverItsFileWithoutAsking) {
    // A relative name the search cannot find, though the file exists in the
    // current folder: the document in memory is not that file.
    ASSERT_TRUE(QDir(home_.path()).mkpath("work/docs"));
    const std::string original = "p_(350,20010)\r\nj_(1,\"kept\",1,0,0,3,0,161,15,1,0,0,\"\")\r\n";
    write_bytes(path("work/docs/plan.vrn"), original);
    in_folder(path("work"), [&] {
        file_make_current(prog(), 0, "docs/plan.vrn");
        // The search does not look in the process's current folder, but a save under this relative
        // name would land on the very file that exists there. Not found is therefore treated like
        // read in part, and the question protects contents that were never loaded.
        EXPECT_EQ(doc_open_document(prog(), "docs/plan.vrn"), DocOpenResult::not_found);
        boxes().shown.clear();
        boxes().answers = {msg_answer_no};
        EXPECT_FALSE(doc_save_or_export(prog(), "docs/plan.vrn"));
    });
    EXPECT_EQ(boxes().texts(),
              std::vector<std::string>{"File docs/plan.vrn was not read completely. Save it anyway? Its present "
                                       "contents are then kept as docs/plan.vrn.kept."});
    EXPECT_EQ(read_bytes(path("work/docs/plan.vrn")), original);
}

// Opening a pipe for reading waits until something opens it for writing, so a load without a check
// of the file's kind would hang here. The device is reached through a link, which shows that the
// check looks at what the link leads to. Copying refuses both with an exception in place of a box.
TEST_F(LoadSave, ANamedPipeOrADeviceIsRefusedAsNoOrdinaryFileWithoutWaiting) {
    const std::string pipe = path("pipe.vrn");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string device = path("device.vrn");
    ASSERT_TRUE(QFile::link("/dev/null", QString::fromStdString(device)));
    for (const std::string& name : {device, pipe}) {
        SCOPED_TRACE(name);
        boxes().shown.clear();
        EXPECT_EQ(doc_open_document(prog(), name), DocOpenResult::incomplete);
        EXPECT_TRUE(any_box_starts_with("Loading " + name + " ErrNo=7005"));
        EXPECT_THROW(doc_copy_file(name, path("copy.bak")), FactError);
    }
}

// A save that puts a new file in place of the old one would turn the pipe into an ordinary file.
// Both the pipe's own name and a link to it are refused with 7005.
TEST_F(LoadSave, SavingOverANamedPipeOrALinkToOneIsRefusedAndLeavesThePipe) {
    const std::string pipe = path("pipe.vrn");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string link = path("link.vrn");
    ASSERT_TRUE(QFile::link(QString::fromStdString(pipe), QString::fromStdString(link)));
    for (const std::string& name : {pipe, link}) {
        SCOPED_TRACE(name);
        boxes().shown.clear();
        EXPECT_FALSE(doc_save_or_export(prog(), name));
        EXPECT_TRUE(any_box_starts_with("Saving " + name + " ErrNo=7005"));
        struct stat st {};
        // stat is asked about the pipe's own path in both rounds, so this also shows that saving
        // through the link did not replace the pipe behind it.
        ASSERT_EQ(::stat(pipe.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
}

TEST_F(LoadSave, FindFileSearchOrder) {
    EXPECT_EQ(file_find_file(prog(), ""), std::nullopt);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Filename is empty"});
    boxes().shown.clear();

    write_bytes(path("here.vrn"), "");
    EXPECT_EQ(file_find_file(prog(), "here.vrn"), path("here.vrn"));
    EXPECT_EQ(file_find_file(prog(), path("here.vrn")), path("here.vrn"));
    EXPECT_EQ(file_document_dir(prog()), file_program_dir_path(prog(), ""));
    // A backslash from a document is a path separator.
    ASSERT_TRUE(QDir(home_.path()).mkdir("Sub"));
    write_bytes(path("Sub/Deep.vrn"), "");
    EXPECT_EQ(file_find_file(prog(), "Sub\\Deep.vrn"), path("Sub/Deep.vrn"));
    EXPECT_EQ(file_find_file(prog(), "Notes.HTM"), "Notes.HTM");
    EXPECT_EQ(file_find_file(prog(), "HTTP://x"), "HTTP://x");
    EXPECT_TRUE(boxes().shown.empty());
    // A missing name is reported once until the next document switch.
    EXPECT_EQ(file_find_file(prog(), "nowhere.vrn"), std::nullopt);
    EXPECT_EQ(file_find_file(prog(), "nowhere.vrn"), std::nullopt);
    // Both boxes come from the first call; the second one returns nullopt silently.
    EXPECT_EQ(boxes().shown.size(), 2u);  // no error.txt: one extra box
    EXPECT_TRUE(any_box_starts_with("Finding nowhere.vrn ErrNo=102"));
    file_forget_missing_reports(prog());
    boxes().shown.clear();
    EXPECT_EQ(file_find_file(prog(), path("gone.vrn")), std::nullopt);
    EXPECT_EQ(boxes().shown.size(), 2u);
}

// With two records of one name the first one counts, and setting the value leaves a single record
// in place of both. Names are compared with regard to case, so "backup" gets the default {9}.
TEST_F(LoadSave, SettingsLookupsTakeTheFirstRecordOrTheDefault) {
    EXPECT_EQ(file_get_setting_list(prog(), "Backup", {4, 0, 0}), (std::vector<int32_t>{4, 0, 0}));
    EXPECT_EQ(file_get_setting_string(prog(), "ProjDir", "d"), "d");
    prog().settings.i2.append(SettingListRec{"Backup", {1, 1, 1}});
    prog().settings.i2.append(SettingListRec{"Backup", {2, 2, 2}});
    EXPECT_EQ(file_get_setting_list(prog(), "Backup", {}), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(file_get_setting_list(prog(), "backup", {9}), (std::vector<int32_t>{9}));
    file_set_setting_list(prog(), "Backup", {3, 3, 3});
    EXPECT_EQ(prog().settings.i2.size(), 1u);
    file_set_setting_string(prog(), "File1", "a.vrn");
    // An empty text removes a setting that exists, here File1. For one that does not exist yet,
    // File2 below, it is stored as an empty record, which is why the settings file contains
    // i1_("File2","").
    file_set_setting_string(prog(), "File1", "");
    EXPECT_TRUE(prog().settings.i1.empty());
    file_set_setting_string(prog(), "File2", "");
    EXPECT_EQ(prog().settings.i1.size(), 1u);

    // Written and read back through the settings file.
    const std::string ini = file_settings_path(prog());
    file_write_settings(prog(), ini);
    EXPECT_EQ(read_bytes(ini), "i1_(\"File2\",\"\")\r\ni2_(\"Backup\",[3,3,3])\r\n");
    // Emptied so that the list found afterwards must have been read from the file.
    prog().settings.i1.clear();
    prog().settings.i2.clear();
    file_read_settings(prog(), ini);
    EXPECT_EQ(file_get_setting_list(prog(), "Backup", {}), (std::vector<int32_t>{3, 3, 3}));
}

// Besides the four tables of marks, the shapes that only serve as marking go as well. In these
// records those with 0 in the first field, or with 0 or 25 in the second, are removed; {9, 3} is
// an ordinary shape and stays.
TEST_F(LoadSave, UnmarkAllRemovesMarksAndMarkingShapes) {
    prog().registry.marked_obj.append(MarkedIdRec{1});
    prog().registry.marked_shape.append(MarkedIdRec{2});
    prog().registry.marked_link.append(MarkedLinkRec{1, 2});
    prog().registry.marked_para.append(MarkedParaRec{21});
    doc().append(SRec{0, 0, 1, 0, 0, 0, 0, 5, 5});
    doc().append(SRec{7, 25, 1, 0, 0, 0, 0, 5, 5});
    doc().append(SRec{0, 3, 1, 0, 0, 0, 0, 5, 5});
    doc().append(SRec{8, 0, 1, 0, 0, 0, 0, 5, 5});
    doc().append(SRec{9, 3, 1, 0, 0, 0, 0, 5, 5});
    mark_unmark_all(prog());
    EXPECT_TRUE(prog().registry.marked_obj.empty());
    EXPECT_TRUE(prog().registry.marked_shape.empty());
    EXPECT_TRUE(prog().registry.marked_link.empty());
    EXPECT_TRUE(prog().registry.marked_para.empty());
    EXPECT_EQ(doc().s.to_vector(), (std::vector<SRec>{{9, 3, 1, 0, 0, 0, 0, 5, 5}}));
}

// Items beyond the diagram's reach cannot be made or moved there, but a file
// that holds them (written before, or elsewhere) opens with them where they
// lie and is saved again byte for byte.
TEST_F(LoadSave, AFileHoldingItemsBeyondTheReachOpensAndSavesUnchanged) {
    // far lies just outside the reach, while farthest lies 647 below the largest 32-bit number, so
    // its negative still fits too. Loading must neither pull such positions back to the reach nor
    // let them overflow.
    const int32_t far = diagram_reach + 1, farthest = 2147483000;
    doc().append(JRec{1, "Far", 1, far, -far, 3, 0, 161, 15, 0, 0, 0, ""});
    doc().append(JRec{2, "Farthest", 1, -farthest, farthest, 3, 0, 161, 15, 0, 0, 0, ""});
    doc().append(SRec{5, 23, 1, 4, 0x0201, -farthest, farthest, far, -far});
    // A single point, so its run reads the same from both ends and the second save can match the
    // first byte for byte.
    doc().append(XYRec{1, 1, far, farthest, 0x00FF00});
    const std::string name = path("far.vrn");
    ASSERT_TRUE(doc_save_or_export(prog(), name));
    // The tables are taken after the save, when the release record is already among them, so they
    // can equal what the load gives back.
    const std::string written = read_bytes(name), tables = doc().to_text();
    doc().clear();
    doc_open_document(prog(), name);
    EXPECT_TRUE(boxes().shown.empty());
    EXPECT_EQ(doc().to_text(), tables);
    ASSERT_TRUE(doc_save_or_export(prog(), name));
    EXPECT_EQ(read_bytes(name), written);
}

}  // namespace
}  // namespace vp
