// The error report: the composed texts, the error-text file and the shipped
// error texts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "formats/facts.h"
#include "platform/message_box.h"
#include "test_support.h"
#include "util/context.h"
#include "util/errors.h"
#include "util/tool_tip.h"

namespace vp {
namespace {

using Texts = std::vector<std::string>;

class ErrorReport : public test::ContextTest<UtilContext> {
protected:
    // The recorder is in place before a test body runs, so boxes_ holds every box a report shows
    // there.
    ErrorReport() : boxes_(install_recording_message_boxes()) {}

    // The file is opened without text mode, so CR LF reaches the disk as written, and a second
    // call replaces the earlier content. A failed ASSERT leaves this helper but not the test that
    // called it.
    void write_error_file(const std::string& text) {
        QFile f(to_qstring(path("error.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), qint64(text.size()));
    }
    // A small error-text file of the form the program ships.
    void write_sample_error_file() {
        // Number 102 has a placeholder of its own and 7005 is listed twice; the cases below rely
        // on both.
        write_error_file(
            "err_(7002,\"The file does not exist.\")\r\n"
            "err_(102,\"Looked for %s everywhere.\")\r\n"
            "err_(7005,\"Access was denied.\")\r\n"
            "err_(7005,\"A later text for the same number.\")\r\n");
    }

    RecordingMessageBoxes& boxes_;
};

struct ReportCase {
    const char* name;
    const char* format;
    const char* arg;
    // Zero means no number: the " ErrNo=" part is left out. A negative number is still shown.
    int err_no;
    Texts expected;
};

// GoogleTest finds this through the namespace of ReportCase, so it has to stay there. Failures
// then print the case name.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from a GoogleTest class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ReportCases : public ErrorReport, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportCases, ShowsTheComposedText) {
    write_sample_error_file();
    const ReportCase& c = GetParam();
    dlgs_error(c.format, c.arg, c.err_no);
    EXPECT_EQ(boxes_.texts(), c.expected);
}

// A report is built in two steps: the format takes the argument, then the text listed for the
// number takes the same argument. With "a.vrn" and 7002 this gives "Loading a.vrn", then "
// ErrNo=7002", then the listed text. Marks inside the argument are copied as they are, so
// "100%s%.vrn" comes out whole in both places. The case names become test names, so they may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Reports, ReportCases,
    ::testing::Values(
        ReportCase{"no_number", "Loading %s", "a.vrn", 0, {"Loading a.vrn"}},
        ReportCase{"listed_number", "Loading %s", "a.vrn", 7002,
                   {"Loading a.vrn ErrNo=7002 The file does not exist."}},
        ReportCase{"unlisted_number", "Loading %s", "a.vrn", 4242, {"Loading a.vrn ErrNo=4242"}},
        ReportCase{"negative_number", "Saving %s", "b.vrn", -3, {"Saving b.vrn ErrNo=-3"}},
        ReportCase{"text_holding_the_argument", "Finding %s", "x.vrn", 102,
                   {"Finding x.vrn ErrNo=102 Looked for x.vrn everywhere."}},
        ReportCase{"first_text_of_a_number_wins", "Saving %s", "c.vrn", 7005,
                   {"Saving c.vrn ErrNo=7005 Access was denied."}},
        ReportCase{"fixed_text_through_empty_argument", "No links to object%s", "", 0, {"No links to object"}},
        ReportCase{"argument_with_marks_is_not_expanded", "Loading %s", "100%s%.vrn", 102,
                   {"Loading 100%s%.vrn ErrNo=102 Looked for 100%s%.vrn everywhere."}},
        ReportCase{"format_without_number_keeps_marks_of_arg", "Cannot display %s", "%s%%", 0,
                   {"Cannot display %s%%"}}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

TEST_F(ErrorReport, IsAnErrorBoxWithOneOkButton) {
    dlgs_error("Loading %s", "a.vrn", 0);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    const MsgBox& b = boxes_.shown[0];
    EXPECT_EQ(b.title, "Error");
    EXPECT_EQ(b.icon, MsgIcon::stop);
    EXPECT_EQ(b.buttons, MsgButtons::ok);
    EXPECT_EQ(b.modality, MsgModality::task);
}

// The number 7002 makes the report look for error.txt, which this test has not written. The
// failure gets its own box, and the report still follows with the number but no text. A report
// with number 0 shows no such extra box.
TEST_F(ErrorReport, MissingErrorFileIsReportedFirst) {
    dlgs_error("Loading %s", "a.vrn", 7002);
    EXPECT_EQ(boxes_.texts(), (Texts{"Cannot load error.txt", "Loading a.vrn ErrNo=7002"}));
}

TEST_F(ErrorReport, ErrorFileThatIsAFolderCannotBeLoaded) {
    ASSERT_TRUE(QDir(to_qstring(prog().program_dir)).mkdir("error.txt"));
    dlgs_error("Saving %s", "a.vrn", 7112);
    EXPECT_EQ(boxes_.texts(), (Texts{"Cannot load error.txt", "Saving a.vrn ErrNo=7112"}));
}

// The first line alone would give the text for 7002. The second lacks its comma, and that discards
// the whole table instead of keeping the rows read so far.
TEST_F(ErrorReport, DamagedErrorFileGivesNoTextEvenForLinesBeforeTheDamage) {
    write_error_file("err_(7002,\"The file does not exist.\")\r\nerr_(7003 \"no comma\")\r\n");
    dlgs_error("Loading %s", "a.vrn", 7002);
    EXPECT_EQ(boxes_.texts(), (Texts{"Cannot load error.txt", "Loading a.vrn ErrNo=7002"}));
}

// The second CR LF makes an empty line, which counts as damage just like a malformed row.
TEST_F(ErrorReport, TrailingEmptyLineMakesTheFileUnreadable) {
    write_error_file("err_(7002,\"The file does not exist.\")\r\n\r\n");
    dlgs_error("Loading %s", "a.vrn", 7002);
    EXPECT_EQ(boxes_.texts(), (Texts{"Cannot load error.txt", "Loading a.vrn ErrNo=7002"}));
}

TEST_F(ErrorReport, OtherKindsOfTheSectionAreAcceptedAndIgnored) {
    write_error_file(
        "dlg_rect_(10479,0,1,2,3,4)\r\n"
        "last_random_(17)\r\n"
        "err_(7032,\"The file is in use.\")\n");
    // Reading the table directly shows that the two other kinds left no row behind. The last line
    // ends in a bare LF, which is accepted as well.
    FactTable<ErrTextRec> table;
    dlgs_read_error_texts(path("error.txt"), table);
    EXPECT_EQ(table.to_vector(), (std::vector<ErrTextRec>{{7032, "The file is in use."}}));
    dlgs_error("Saving %s", "a.vrn", 7032);
    EXPECT_EQ(boxes_.texts(), (Texts{"Saving a.vrn ErrNo=7032 The file is in use."}));
}

// A write that could not keep its backup copy wrote nothing: the report
// names the file that was not saved and the copy, with the copy's error.
TEST_F(ErrorReport, AFileErrorOfTheBackupCopySaysThatTheFileWasNotSaved) {
    write_error_file("err_(7005,\"Access was denied.\")\r\n");
    dlgs_file_error("Saving %s", "/d/notes.txt", FactError(7005).of_backup("/d/notes.BAK"));
    // The same number without a backup path goes back to the caller's own format, so the
    // difference comes from of_backup alone.
    dlgs_file_error("Saving %s", "/d/notes.txt", FactError(7005));
    EXPECT_EQ(boxes_.texts(),
              (Texts{"File /d/notes.txt was not saved: its backup copy /d/notes.BAK could not be made ErrNo=7005 "
                     "Access was denied.",
                     "Saving /d/notes.txt ErrNo=7005 Access was denied."}));
}

// The file is rewritten between two reports of the same number. A table kept from the first report
// would show "First text." twice.
TEST_F(ErrorReport, ErrorFileIsReadAnewForEachReport) {
    write_error_file("err_(7002,\"First text.\")\r\n");
    dlgs_error("Loading %s", "a.vrn", 7002);
    write_error_file("err_(7002,\"Second text.\")\r\n");
    dlgs_error("Loading %s", "a.vrn", 7002);
    EXPECT_EQ(boxes_.texts(), (Texts{"Loading a.vrn ErrNo=7002 First text.", "Loading a.vrn ErrNo=7002 Second text."}));
}

// Notes at each tip_hide how many boxes had been shown by then, which gives the order of hiding
// and showing. It holds a reference, so the recorder must outlive it.
class RecordingTip : public ToolTipService {
public:
    explicit RecordingTip(const RecordingMessageBoxes& boxes) : boxes_(boxes) {}
    void tip_hide() override { boxes_seen.push_back(boxes_.shown.size()); }
    std::vector<size_t> boxes_seen;

private:
    const RecordingMessageBoxes& boxes_;
};

TEST_F(ErrorReport, HidesTheToolTipBeforeAnyBox) {
    RecordingTip tip(boxes_);
    prog().services.tool_tip = &tip;
    dlgs_error("Loading %s", "a.vrn", 0);
    dlgs_error("Loading %s", "a.vrn", 7002);  // no error.txt: two boxes
    // The tip is a local object while the context lives on after this body, so the pointer must
    // not stay behind.
    prog().services.tool_tip = nullptr;
    // The first report hides the tip at 0 boxes and the second at 1. The second shows two boxes
    // but hides the tip once, hence two entries for three boxes.
    EXPECT_EQ(tip.boxes_seen, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(boxes_.shown.size(), 3u);
}

TEST_F(ErrorReport, ReportsKeptDuringAPaintAreShownFromTheEventLoop) {
    {
        // While this object lives, dlgs_error counts the report and shows nothing. Its end does
        // not show the box either; that waits for processEvents.
        DeferredReports reports;
        dlgs_error("Loading %s", "icon 250", 0);
        EXPECT_EQ(deferred_report_count(), 1u);
    }
    EXPECT_TRUE(boxes_.shown.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes_.texts(), Texts({"Loading icon 250"}));
}

TEST(DeferredReportsOfAnEndedProgram, NeverReachTheNextProgram) {
    {
        vp::test::FilledContext<UtilContext> first;
        install_recording_message_boxes();
        // Locals end in reverse order, so the deferral ends while the first program still exists
        // and the program ends after it. The kept report is thus still waiting when its program is
        // gone.
        DeferredReports reports;
        dlgs_error("Loading %s", "icon 250", 0);
    }
    vp::test::FilledContext<UtilContext> next;
    RecordingMessageBoxes& boxes = install_recording_message_boxes();
    // A report left over from the first program would be shown here, in the recorder of the
    // second.
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.shown.empty());
}

// The numbers the program reports: those of the saved-fact reader, of files,
// of the clipboard, of the file search, of the shell and of exchanges with
// other programs.
std::set<int> reported_numbers() {
    // A number the program newly reports has to be added here too, or the test below will not
    // notice that its text is missing.
    std::set<int> numbers{1031, 1041, 102, 6002, 6450};
    for (int n = 1401; n <= 1411; ++n) numbers.insert(n);
    // These are offsets: 2 gives 7002 and 112 gives 7112.
    for (int n : {2, 3, 4, 5, 29, 30, 32, 112, 206}) numbers.insert(7000 + n);
    for (int n = 6600; n <= 6617; ++n) numbers.insert(n);
    for (int n = 10000; n <= 10031; ++n) numbers.insert(n);
    return numbers;
}

std::string shipped_error_file() { return std::string(VORNPAD_DATA_DIR) + "/error.txt"; }

// The check runs one way: the file may list numbers that are not in the set. A second row for a
// number fails, since a report uses the first one and would not show the other.
TEST(ShippedErrorTexts, ListEveryReportedNumberOnceWithAText) {
    FactTable<ErrTextRec> table;
    ASSERT_NO_THROW(dlgs_read_error_texts(shipped_error_file(), table));
    std::set<int> listed;
    for (const ErrTextRec& r : table.each()) {
        EXPECT_TRUE(listed.insert(r.err_no).second) << "listed twice: " << r.err_no;
        EXPECT_FALSE(r.text.empty()) << r.err_no;
    }
    for (int n : reported_numbers()) EXPECT_TRUE(listed.count(n)) << "no text for " << n;
}

TEST(ShippedErrorTexts, AreInTheFormTheWriterGives) {
    // Written back by the saved-fact writer the file is the same, byte for
    // byte: CR LF after every line, the last one too, and nothing else.
    FactTable<ErrTextRec> table;
    dlgs_read_error_texts(shipped_error_file(), table);
    FactWriter writer;
    writer.add_table(table);
    QFile f(to_qstring(shipped_error_file()));
    // Without text mode the CR LF pairs arrive untranslated, which the comparison byte for byte
    // needs.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    EXPECT_EQ(writer.text(), std::string(bytes.constData(), size_t(bytes.size())));
}

TEST(ShippedErrorTexts, HoldNoMarkThatWouldSwallowTheArgument) {
    // A bare "%" would take the argument as a number and anything after it
    // would be lost; "%%" and "%s" are the only marks a text may use.
    FactTable<ErrTextRec> table;
    dlgs_read_error_texts(shipped_error_file(), table);
    for (const ErrTextRec& r : table.each()) {
        // Stepping by two passes over the mark and its letter, so the second half of "%%" is not
        // taken for a new mark. In "50%% of %s" the search stops at 2 and then at 8.
        for (size_t i = r.text.find('%'); i != std::string::npos; i = r.text.find('%', i + 2)) {
            ASSERT_LT(i + 1, r.text.size()) << r.err_no;
            EXPECT_TRUE(r.text[i + 1] == 's' || r.text[i + 1] == '%') << r.err_no;
        }
    }
}

TEST_F(ErrorReport, ShippedTextsReachTheReport) {
    // QFile::copy does not overwrite, so this holds only while the test folder has no error.txt
    // yet.
    ASSERT_TRUE(QFile::copy(to_qstring(shipped_error_file()), to_qstring(path("error.txt"))));
    dlgs_error("Loading %s", "a.vrn", 7002);
    ASSERT_EQ(boxes_.texts().size(), 1u);
    EXPECT_EQ(boxes_.texts()[0], "Loading a.vrn ErrNo=7002 The file does not exist.");
}

}  // namespace
}  // namespace vp
