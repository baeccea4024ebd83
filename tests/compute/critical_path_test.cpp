// The compute modes and the critical path: durations from link labels, the
// passes, the checks of the network, the event labels, the report, the
// chart rows and the link marks.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "compute/critical_path.h"
#include "compute_support.h"
#include "object_builder.h"
#include "files/load.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "store/current_document.h"
#include "store/diagram_reach.h"
#include "links/shape_draw.h"
#include "objects/object_tables.h"
#include "store/link_flags.h"
#include "store/lookups.h"
#include "store/notifier.h"
#include "store/params.h"
#include "store/view_edit_service.h"
#include "util/run_time_error.h"

namespace vp {
namespace {

// A file that can't be opened gives an empty string, not an error. Binary mode keeps the report's
// "\r\n" line ends as they are, so whole reports can be compared byte for byte.
std::string read_bytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The unnamed stream is closed at the end of the statement, so the bytes are on disk when this
// returns. A file that is already there is cut to nothing first.
void write_bytes(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// Records the user events sent to the view.
class RecordingViewEdit final : public ViewEditService {
public:
    // Nothing is drawn in reply: the event is only noted, in the order it came. That is why the
    // charts these tests count hold rows and a header but no time axis.
    int32_t view_send(int32_t code, int32_t param) override {
        sent.emplace_back(code, param);
        return 0;
    }
    bool view_capture_with_cursor(int32_t) override { return false; }
    std::vector<std::pair<int32_t, int32_t>> sent;
};

// Each test starts with a view that records instead of drawing. After load_project the ids 1 to 4
// are A to D and 5 is the object without links, which is what the bare numbers in the tests refer
// to.
class CriticalPathTest : public test::ComputeTest {
protected:
    // proj.vrn: A -> B "2", B -> D "2", A -> C "5", C -> D "1", and an
    // object without links.
    void load_project(const std::string& as = "proj.vrn") {
        // An ASSERT returns from the function it stands in, so this helper has to be void.
        ASSERT_TRUE(doc_consult_file(prog(), VORNPAD_FIXTURES "/documents/proj.vrn"));
        // The fixture is read from the source tree, but the document then takes a name under
        // path(). The report is named after it, so proj.vrn gives the path("proj.txt") that the
        // tests read.
        file_make_current(prog(), 1, path(as));
    }
    // "none" stands for a missing object, which keeps it apart from an object whose text is empty.
    std::string text(uint16_t id) { return doc_get_object_ext(prog().doc, id).value_or("none"); }
    // A missing link counts as not critical. With parallel links this looks at one link of the
    // pair, so the parallel test walks the link table instead.
    bool critical(uint16_t from, uint16_t to) {
        const std::optional<BRec> b = doc_get_link(prog().doc, from, to);
        return b && (b->flags & link_flag_critical);
    }
    // In table order, so comparing two results shows a link that was moved as well as one that was
    // added or lost.
    std::vector<std::pair<int, int>> link_order() {
        std::vector<std::pair<int, int>> out;
        for (const BRec& b : prog().doc.b.each()) out.emplace_back(b.from, b.to);
        return out;
    }
    std::vector<JRec> level2_objects() {
        std::vector<JRec> out;
        for (const JRec& j : prog().doc.j.each())
            if (j.level == 2) out.push_back(j);
        return out;
    }
    // Everything of the document a run may change.
    auto snapshot() { return std::tuple(prog().doc.j.to_vector(), prog().doc.b.to_vector(), prog().doc.s.to_vector()); }

    // Declared before the slot that holds its address: members are destroyed in reverse order, so
    // the recorder outlives the slot.
    RecordingViewEdit view_;
    test::ScopedSlot<ViewEditService> view_slot_{prog().services.view_edit, &view_};
};

TEST(LinkDuration, TheFirstTokenOfTheLabelIsTheDuration) {
    struct Case {
        const char* label;
        double dur;
        bool capped;
    };
    // The number must start the label: "Task 7" and " .5" give 0, while "5days" gives 5 since the
    // digits come first. Negative numbers and "nan" also count as 0. The cut to 1000 has a little
    // play: 1000.005 passes as it is, 1000.01 is cut and flagged.
    const Case cases[] = {
        {"3e2", 300.0, false},    {"2.5e-1", 0.25, false},   {"-3", 0.0, false},      {"Task 7", 0.0, false},
        {"", 0.0, false},         {"   ", 0.0, false},       {"12.5 days", 12.5, false}, {"5days", 5.0, false},
        {".5", 0.5, false},       {" .5", 0.0, false},       {".5e4", 5000.0, false}, {"1000.005", 1000.005, false},
        {"1000.01", 1000.0, true}, {"2000", 1000.0, true},   {"nan", 0.0, false},     {"#", 0.0, false},
    };
    for (const Case& c : cases) {
        const PertDuration d = pert_link_duration(c.label);
        EXPECT_DOUBLE_EQ(d.value, c.dur) << c.label;
        EXPECT_EQ(d.capped, c.capped) << c.label;
    }
    // Too large for a double, so the number can't be read at all and an error is raised. 2000 can
    // be read and is merely cut.
    EXPECT_THROW(pert_link_duration("1e999"), RunTimeError);
}

TEST_F(CriticalPathTest, TheProjectGetsLabelsMarksReportAndChart) {
    load_project();
    ASSERT_EQ(pert_compute(prog(), 2), PertRun::done);
    // The longest path is A -> C -> D, 5 + 1 = 6, and a project that short is pointed out while
    // the run goes on.
    EXPECT_EQ(texts(), std::vector<std::string>{"Duration too short = 6"});
    // ES is the longest way from the start: D gets max(2 + 2, 5 + 1) = 6. LC goes back from the
    // end by the smallest remainder: B gets 6 - 2 = 4, and A gets min(4 - 2, 5 - 5) = 0.
    EXPECT_EQ(text(1), "Start [ES=0  LC=0]");
    EXPECT_EQ(text(2), "Build [ES=2  LC=4]");
    EXPECT_EQ(text(3), "[ES=5  LC=5]");
    EXPECT_EQ(text(4), "[ES=6  LC=6]");
    // The object without links is no event of the network, so its text stays as it was loaded.
    EXPECT_EQ(text(5), "5");
    EXPECT_TRUE(critical(1, 3));
    EXPECT_TRUE(critical(3, 4));
    EXPECT_FALSE(critical(1, 2));
    EXPECT_FALSE(critical(2, 4));
    // The other flag bits stay.
    EXPECT_EQ(doc_get_link(prog().doc, 1, 3)->flags, 1 | link_flag_critical);
    EXPECT_EQ(view_.sent, (std::vector<std::pair<int32_t, int32_t>>{{vev_pert_time_axis, 0}}));

    // Names are filled up to 20 characters. The numbers then fit duration, earliest start and end,
    // latest start and end, and float: for B -> D that is 2, 2, 2 + 2 = 4, 6 - 2 = 4, 6 and 4 - 2
    // = 2. A line without "CP" still ends in a blank.
    const std::string pad(19, ' ');
    const std::string expected = std::string(pert_report_header) + "\r\n" +
        "A" + pad + " C" + pad + "        5        0        5        0        5        0 CP\r\n" +
        "B" + pad + " D" + pad + "        2        2        4        4        6        2 \r\n" +
        "A" + pad + " B" + pad + "        2        0        2        2        4        2 \r\n" +
        "C" + pad + " D" + pad + "        1        5        6        5        6        0 CP\r\n";
    EXPECT_EQ(read_bytes(path("proj.txt")), expected);

    // One row per activity above the time axis, listed by start time from
    // the top (A -> C and A -> B start at 0, in report order), and the
    // header row above them.
    std::vector<std::tuple<int32_t, std::string>> rows;
    for (const JRec& j : level2_objects()) {
        // A row's text lies 8 units below the top of its bar, so adding 8 gives the row itself.
        // The first 22 characters are the padded first name, a blank and the first letter of the
        // second name.
        rows.emplace_back(j.y + 8, j.id_text.substr(0, 22));
        // Written in the time axis's colour, as the header row is.
        EXPECT_EQ(j.colour, 15);
    }
    EXPECT_EQ(rows, (std::vector<std::tuple<int32_t, std::string>>{{80, "C" + pad + " D"},
                                                                   {120, "B" + pad + " D"},
                                                                   {160, "A" + pad + " B"},
                                                                   {200, "A" + pad + " C"},
                                                                   {260, "EVENT1               E"}}));
    // A -> C: its window from ES(A) to LC(C), its bar as long as it lasts,
    // critical in colour 4.
    std::vector<SRec> shapes;
    // Both conditions are needed: A -> B also starts at 0 but lies in row 160, so the top of 200
    // singles out A -> C.
    for (const SRec& s : prog().doc.s.each())
        if (s.left == 0 && s.top == 200) shapes.push_back(s);
    ASSERT_EQ(shapes.size(), 2u);
    for (const SRec& s : shapes) {
        EXPECT_EQ(s.level, 2);
        EXPECT_EQ(s.curve_colour, 4);
        // Ten units for each unit of time: 5 * 10 = 50. The window and the bar end at the same
        // place because A -> C has no float.
        EXPECT_EQ(s.right, 50);
        EXPECT_EQ(s.bottom, 160);
    }
    // Adding the two pens checks the pair without relying on which of the shapes comes first in
    // the table.
    EXPECT_EQ(shapes[0].fill_pen + shapes[1].fill_pen, 1025);
}

TEST_F(CriticalPathTest, ParallelLinksCountTheLongestDurationAndAreNamedInTheReport) {
    // A -> B twice, B -> C 5: the project lasts the longer A -> B and 5;
    // each A -> B link is marked by its own float.
    struct Case {
        const char* first;
        const char* second;
        const char* label_b;
        const char* label_c;
        bool first_critical, second_critical;
        const char* note;
    };
    // In the first case B is reached at 8, so the link of 3 has a float of 8 - 0 - 3 = 5 and isn't
    // critical. In the last, 2000 is cut to 1000 before the two are compared, so B stands at 1000,
    // C at 1005, and the note names 1000.
    const Case cases[] = {
        {"8", "3", "[ES=8  LC=8]", "[ES=13  LC=13]", true, false, "8"},
        {"3", "8", "[ES=8  LC=8]", "[ES=13  LC=13]", false, true, "8"},
        {"6 days", "6", "[ES=6  LC=6]", "[ES=11  LC=11]", true, true, "6"},
        {"2000", "7", "[ES=1000  LC=1000]", "[ES=1005  LC=1005]", true, false, "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " and " + c.second);
        // Only the document is emptied: object() goes on counting, so each case gets new ids and
        // has to use the ones returned here.
        prog().doc.clear();
        boxes().shown.clear();
        file_make_current(prog(), 1, path("parallel.vrn"));
        const uint16_t a = object("A", "", -400, 0);
        const uint16_t b = object("B", "", 0, 0);
        const uint16_t cc = object("C", "", 400, 0);
        link(a, b, c.first);
        // Placed between the two A -> B links, so the pair isn't adjacent in the table and must be
        // found by its ends.
        link(b, cc, "5");
        link(a, b, c.second);
        ASSERT_EQ(pert_compute(prog(), 2), PertRun::done);
        EXPECT_EQ(text(b), c.label_b);
        EXPECT_EQ(text(cc), c.label_c);
        // Keyed by label, so the two labels of a case must differ. That is why the case of equal
        // durations writes "6 days" and "6".
        std::map<std::string, bool> marks;
        for (const BRec& l : prog().doc.b.each())
            if (l.from == a && l.to == b) marks[l.label] = (l.flags & link_flag_critical) != 0;
        EXPECT_EQ(marks, (std::map<std::string, bool>{{c.first, c.first_critical}, {c.second, c.second_critical}}));
        EXPECT_TRUE(critical(b, cc));
        const std::string report = read_bytes(path("parallel.txt"));
        const std::string note =
            std::string("Parallel links from A to B: only the longest of their durations, ") + c.note + ", counts.\r\n";
        EXPECT_TRUE(report.ends_with(note)) << report;
        // The first and last find agree only if the word occurs once, so B -> C gets no note and
        // the pair isn't named twice.
        EXPECT_EQ(report.find("Parallel"), report.rfind("Parallel"));
    }
}

TEST_F(CriticalPathTest, ASecondRunReplacesTheTimesWhereTheyStandAndKeepsEveryWordAroundThem) {
    load_project();
    pert_compute(prog(), 2);
    // The user writes after the times, and a note of one's own before and
    // after the times of another event.
    const std::string note = "\nMy own note: call the builder first.";
    // This is a copy; the change reaches the document only through doc_set_object.
    JRec b = *doc_get_object(prog().doc, 2);
    ASSERT_EQ(b.ext, "Build [ES=2  LC=4]");
    b.ext += note;
    doc_set_object(prog(), b);
    JRec d = *doc_get_object(prog().doc, 4);
    // The times are wrong on purpose, so the test can tell a replaced label from one left alone.
    d.ext = "Done by [ES=0  LC=0] at the latest";
    doc_set_object(prog(), d);
    // A text that holds earlier times twice: each is the run's.
    JRec c = *doc_get_object(prog().doc, 3);
    c.ext = "Door [ES=18  LC=53] and again [ES=3  LC=4] twice";
    doc_set_object(prog(), c);
    pert_compute(prog(), 2);
    EXPECT_EQ(text(1), "Start [ES=0  LC=0]");
    EXPECT_EQ(text(2), "Build [ES=2  LC=4]" + note);
    EXPECT_EQ(text(3), "Door [ES=5  LC=5] and again [ES=5  LC=5] twice");
    EXPECT_EQ(text(4), "Done by [ES=6  LC=6] at the latest");
    // A third run finds them again.
    pert_compute(prog(), 2);
    EXPECT_EQ(text(2), "Build [ES=2  LC=4]" + note);
    EXPECT_EQ(text(3), "Door [ES=5  LC=5] and again [ES=5  LC=5] twice");
    EXPECT_EQ(text(4), "Done by [ES=6  LC=6] at the latest");
}

TEST(PertEventLabel, TakesThePlaceOfTheEarlierTimesOrGoesAtTheEndApartFromTheLastWord) {
    // Numbers are written without needless zeros: 2 and not 2.0, but 4.5 in full.
    const std::string label = pert_event_label(2, 4.5);
    EXPECT_EQ(label, "[ES=2  LC=4.5]");
    struct Case {
        std::string text, placed;
    };
    // A label counts as the run's when both parts hold one number, with blanks and no line break
    // before "LC". A failed match must not swallow what follows: in "[ES=[ES=0  LC=0]" the search
    // has to find the second "[ES=", leaving the first in place.
    const Case cases[] = {
        {"", label},
        {"\n", label},
        // After a blank, or on a line of their own: never glued to a word.
        {"Start", "Start " + label},
        {"Keep the receipts.", "Keep the receipts. " + label},
        {"Ends with a blank ", "Ends with a blank " + label},
        {"Line one\nline two\n", "Line one\nline two\n" + label},
        // Times written with one blank, or more, before "LC" are the
        // times: replaced where they stand.
        {"Start [ES=1 LC=2]", "Start " + label},
        {"[ES=1 LC=2]\nnote", label + "\nnote"},
        {"Keep the receipts.[ES=3  LC=3]", "Keep the receipts." + label},
        {"a [ES=1    LC=2] b", "a " + label + " b"},
        {"[ES=1LC=2]", "[ES=1LC=2] " + label},
        {"[ES=1 2 LC=3]", "[ES=1 2 LC=3] " + label},
        {"[ES=0  LC=0]", label},
        {"[ES=0  LC=0]\nMy own note: call the builder first.", label + "\nMy own note: call the builder first."},
        {"Before [ES=1e+03  LC=-0.5] after", "Before " + label + " after"},
        // Every earlier label is replaced, each where it stands, with the
        // user's words between them kept.
        {"[ES=0  LC=0][ES=1  LC=1]", label + label},
        {"Door [ES=18  LC=53] and again [ES=3  LC=4] twice", "Door " + label + " and again " + label + " twice"},
        {"[ES=1  LC=1]\nnote [ES=2 LC=3]\n", label + "\nnote " + label + "\n"},
        {"a [ES=1  LC=1] [ES= b [ES=1 2 LC=3] c [ES=9  LC=9]", "a " + label + " [ES= b [ES=1 2 LC=3] c " + label},
        // A "[ES=" that opens no whole label is the user's: kept, and the
        // times go where they stand or at the end.
        {"Ask [ES= first", "Ask [ES= first " + label},
        {"Cost [ES=5] [ES=0  LC=0] end", "Cost [ES=5] " + label + " end"},
        {"[ES=0\n  LC=0]", "[ES=0\n  LC=0] " + label},
        {"[ES=[ES=0  LC=0]", "[ES=" + label},
        {"[ES=  LC=]", "[ES=  LC=] " + label},
        {"=A+B[ES=3  LC=3]", "=A+B" + label},
    };
    for (const Case& c : cases) EXPECT_EQ(pert_place_label(c.text, label), c.placed) << c.text;
}

TEST_F(CriticalPathTest, ChecksOfTheNetworkStopTheRunWithNothingChanged) {
    struct Case {
        std::vector<std::pair<uint16_t, uint16_t>> links;
        std::string box;
    };
    // The 3 in the second box is the number of events without a link going out: B, C and D. The
    // fourth case has a proper start and end, so its cycle between 2 and 3 shows only when the
    // inner links are followed. A link from an object to itself is a cycle too.
    const Case cases[] = {
        {{}, std::string(pert_msg_no_activity)},
        {{{1, 2}, {1, 3}, {1, 4}}, "Cannot have multiple (3) end nodes"},
        {{{1, 2}, {2, 1}}, std::string(pert_msg_cycle)},
        {{{1, 2}, {2, 3}, {3, 2}, {3, 4}}, std::string(pert_msg_cycle)},
        {{{1, 1}}, std::string(pert_msg_cycle)},
    };
    for (const Case& c : cases) {
        prog().doc.j.clear();
        prog().doc.b.clear();
        // The 0 in front makes ids[1] to ids[4] stand for A to D. The true ids differ from case to
        // case, since object() keeps counting.
        std::vector<uint16_t> ids{0};
        for (const char* name : {"A", "B", "C", "D"}) ids.push_back(object(name, ""));
        // 20 is long enough not to raise the box about a short project, so a box that appears
        // comes from the checks.
        for (auto [from, to] : c.links) link(ids[from], ids[to], "20");
        file_make_current(prog(), 1, path("checks.vrn"));
        boxes().shown.clear();
        view_.sent.clear();
        // Taken after all the setting up, so that any difference is the run's doing.
        const auto before = snapshot();
        // A refused network still returns done; the refusal shows only in the box and in the
        // unchanged document.
        EXPECT_EQ(pert_compute(prog(), 2), PertRun::done);
        EXPECT_EQ(texts(), std::vector<std::string>{c.box});
        EXPECT_TRUE(before == snapshot()) << c.box;
        EXPECT_TRUE(view_.sent.empty());
        EXPECT_FALSE(file_exists(path("checks.txt")));
    }
}

TEST_F(CriticalPathTest, AShortProjectIsReportedAndStillComputed) {
    // The limit itself still counts as short: 10 raises the box, 10.5 doesn't.
    for (auto [label, box] : {std::pair<const char*, bool>{"10", true}, {"10.5", false}}) {
        prog().doc.j.clear();
        prog().doc.b.clear();
        const uint16_t a = object("A", ""), b = object("B", "");
        link(a, b, label);
        boxes().shown.clear();
        pert_compute(prog(), 2);
        EXPECT_EQ(texts(), box ? std::vector<std::string>{"Duration too short = 10"} : std::vector<std::string>{});
        EXPECT_TRUE(critical(a, b)) << label;
        EXPECT_NE(text(b).find("[ES="), std::string::npos);
    }
}

TEST_F(CriticalPathTest, LargeDurationsAreCutWithOneNotePerLink) {
    const uint16_t a = object("A", ""), b = object("B", ""), c = object("C", "");
    link(a, b, "5000");
    link(b, c, "1000.01 days");
    pert_compute(prog(), 2);
    // The same box comes twice because each link is cut by itself. The sum isn't cut: C ends up at
    // 1000 + 1000 = 2000.
    EXPECT_EQ(texts(), (std::vector<std::string>{"Max Duration is 1000.0", "Max Duration is 1000.0"}));
    EXPECT_EQ(text(c), "[ES=2000  LC=2000]");
}

TEST_F(CriticalPathTest, AChartWhoseBarsPassTheDiagramsReachIsLeftOutWithItsReport) {
    // A chain of n links of 1000: the last bar ends at 10 * 1000 * n units.
    for (const int links : {25, 26}) {
        SCOPED_TRACE(links);
        prog().doc.clear();
        boxes().shown.clear();
        file_make_current(prog(), 1, path("long.vrn"));
        uint16_t last = object("A", "", 0, 0);
        for (int i = 0; i < links; ++i) {
            const uint16_t next = object("E" + std::to_string(i), "", 0, 30 * i);
            link(last, next, "1000");
            last = next;
        }
        ASSERT_EQ(pert_compute(prog(), 2), PertRun::done);
        // Stays 0 when there are no shapes, which is the value expected for a chart left out.
        int32_t right = 0;
        for (const SRec& sh : prog().doc.s.each()) right = std::max(right, sh.right);
        // A bar that ends exactly at the reach is still inside.
        const bool inside = 10 * 1000 * links <= diagram_reach;
        EXPECT_EQ(right, inside ? 10 * 1000 * links : 0);
        const std::vector<std::string> shown = texts();
        // Counts this one message, however many bars would pass the reach, and leaves other boxes
        // out of the check.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string(diagram_reach_message)), inside ? 0 : 1);
        // The rows and the labels are made either way.
        EXPECT_EQ(level2_objects().size(), size_t(links + 1));
        EXPECT_EQ(text(last), "[ES=" + std::to_string(1000 * links) + "  LC=" + std::to_string(1000 * links) + "]");
    }
}

TEST_F(CriticalPathTest, ARunOnTheSameNetworkWritesNothingAndAChartMadeAgainKeepsItsIds) {
    load_project();
    ASSERT_EQ(pert_compute(prog(), 2), PertRun::done);
    const auto first = snapshot();
    const auto order = link_order();
    // Equal contents alone wouldn't show a table that was rewritten with the same records; the
    // generation numbers do.
    const uint64_t objects = prog().doc.j.generation(), links = prog().doc.b.generation(),
                   shapes = prog().doc.s.generation();
    ASSERT_EQ(pert_compute(prog(), 2), PertRun::done);
    EXPECT_EQ(snapshot(), first);
    EXPECT_EQ(prog().doc.j.generation(), objects);
    EXPECT_EQ(prog().doc.b.generation(), links);
    EXPECT_EQ(prog().doc.s.generation(), shapes);
    // The links keep their order whatever their marks.
    EXPECT_EQ(link_order(), order);
    // A job takes longer: the rows and bars are drawn again under the ids
    // and in the places of the ones before.
    const auto ids = [&] {
        std::vector<uint16_t> out;
        for (const JRec& j : level2_objects()) out.push_back(j.id);
        for (const SRec& sh : prog().doc.s.each())
            if (sh.level == 2) out.push_back(sh.id);
        return out;
    };
    const std::vector<uint16_t> chart = ids();
    // A -> C goes from 5 to 7, so C is reached at 7 and D at 7 + 1 = 8. The link is replaced in
    // its place so that the order taken above still holds.
    BRec ac = *doc_get_link(prog().doc, 1, 3);
    ac.label = "7";
    doc_replace_link_in_place(prog(), *doc_first_link(prog().doc, 1, 3), ac);
    ASSERT_EQ(pert_compute(prog(), 2), PertRun::done);
    EXPECT_EQ(text(4), "[ES=8  LC=8]");
    EXPECT_EQ(ids(), chart);
    EXPECT_EQ(link_order(), order);
}

TEST_F(CriticalPathTest, ModeZeroClearsTheMarksInPlaceAndKeepsLabelsChartAndTheLinksOrder) {
    load_project();
    pert_compute(prog(), 2);
    const std::vector<JRec> chart = level2_objects();
    const auto order = link_order();
    // The expected table is the one before the run with a single bit cleared, so a lost flag,
    // label or position would show.
    std::vector<BRec> expected = prog().doc.b.to_vector();
    for (BRec& b : expected) b.flags &= ~link_flag_critical;
    ASSERT_EQ(pert_compute(prog(), 0), PertRun::done);
    EXPECT_EQ(prog().doc.b.to_vector(), expected);
    EXPECT_EQ(text(2), "Build [ES=2  LC=4]");
    EXPECT_EQ(level2_objects().size(), chart.size());
    // Marks already clear: the link table does not change at all.
    const uint64_t generation = prog().doc.b.generation();
    pert_compute(prog(), 0);
    EXPECT_EQ(prog().doc.b.generation(), generation);
    EXPECT_EQ(link_order(), order);
}

TEST_F(CriticalPathTest, ALevelHoldingTheUsersOwnItemsIsClearedOnlyWhenTheUserAgrees) {
    // What the chart's level holds besides the chart, and whether the run
    // asks before it clears the level.
    struct Case {
        const char* what;
        std::function<void()> add;
        bool asks;
    };
    // The id is 50 plus the number of objects, which grows with each call, so the ids of one case
    // differ. The user's objects carry the same level, action, shape and size as the chart's own,
    // so only position, label and text can tell them apart.
    const auto level2_object = [&](int32_t x, int32_t y, const std::string& label, const std::string& text) {
        return test::object(uint16_t(50 + prog().doc.j.size()))
            .label(label)
            .level(pert_chart_level)
            .at(x, y)
            .action(action_no_action)
            .shape(obj_shape_symbol)
            .size(pert_chart_text_size)
            .text(text)
            .add_to(prog().doc);
    };
    // Copies what a run leaves for one activity: a label 8 units below the row at 80, and two
    // rectangles of the same extent, one of them with the bar's fill pen.
    const auto chart_row = [&] {
        level2_object(pert_chart_text_x, 72, "A   ...", "");
        SRec outline;
        outline.id = 60;
        outline.kind = shape_kind_rectangle;
        outline.level = pert_chart_level;
        outline.top = 80;
        outline.bottom = 40;
        outline.right = 50;
        prog().doc.s.append(outline);
        outline.id = 61;
        outline.fill_pen = 1025;
        prog().doc.s.append(outline);
    };
    // A link to the chart counts as the user's even when the row it starts from belongs to the
    // chart, since clearing the level would take that row away.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"an earlier chart", [&] {
             chart_row();
             for (int32_t t = 0; t <= pert_axis_end; t += pert_axis_step)
                 level2_object(pert_axis_scale * t, pert_axis_y, std::to_string(t), "");
         }, false},
        {"an object of the user's", [&] { level2_object(100, 100, "Mine", "my notes"); }, true},
        {"a tick moved by the user", [&] { level2_object(200, 0, "20", ""); }, true},
        {"a shape of the user's", [&] {
             SRec e;
             e.id = 70;
             e.kind = 2;
             e.level = pert_chart_level;
             e.right = 100;
             e.bottom = -50;
             prog().doc.s.append(e);
         }, true},
        {"a point", [&] { prog().doc.xy.append(XYRec{1, pert_chart_level, 10, 10, 0}); }, true},
        {"a link to the chart", [&] {
             chart_row();
             BRec b;
             b.from = prog().doc.j.last()->id;
             b.to = 1;
             prog().doc.b.append(b);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prog().doc.clear();
        load_project();
        c.add();
        // A report left by the case before would make the file checks below meaningless.
        std::remove(path("proj.txt").c_str());
        // Cancel comes first because it leaves the level as it is. After OK the user's item is
        // gone and there would be nothing left to ask about.
        for (int answer : {2, 1}) {
            view_.sent.clear();
            boxes().shown.clear();
            // The first answer is for the box about the short project, the second for the question
            // about the level.
            boxes().answers = {msg_answer_ok, answer};
            const auto before = snapshot();
            const PertRun run = pert_compute(prog(), 2);
            if (!c.asks) {
                EXPECT_EQ(texts(), std::vector<std::string>{"Duration too short = 6"});
                EXPECT_EQ(run, PertRun::done);
                // Without a question the answer plays no part, so one run is enough.
                break;
            }
            ASSERT_EQ(boxes().shown.size(), 2u);
            EXPECT_EQ(boxes().shown[1].text, std::string(pert_msg_clear_level));
            EXPECT_EQ(boxes().shown[1].buttons, MsgButtons::ok_cancel);
            EXPECT_EQ(boxes().shown[1].default_button, 1);  // Cancel
            if (answer == 2) {
                // Cancel: nothing changes, no report, no labels.
                EXPECT_EQ(run, PertRun::cancelled);
                // The question has to come before the first change to the document: a cancelled
                // run has nothing to take back.
                EXPECT_TRUE(before == snapshot());
                EXPECT_TRUE(view_.sent.empty());
                EXPECT_FALSE(file_exists(path("proj.txt")));
                EXPECT_EQ(text(2), "Build");
            } else {
                EXPECT_EQ(run, PertRun::done);
                EXPECT_EQ(view_.sent, (std::vector<std::pair<int32_t, int32_t>>{{vev_pert_time_axis, 0}}));
                EXPECT_EQ(text(2), "Build [ES=2  LC=4]");
                EXPECT_TRUE(file_exists(path("proj.txt")));
            }
        }
    }
}

TEST_F(CriticalPathTest, ARecomputeRefreshesWhatFollowsTheChangedFlagOnce) {
    // Each value cached and each label written changes the document; what
    // follows the flag (the toolbar's Save button) is told once, when the
    // run is over.
    load_project();
    // The ids run from 10 to 59, clear of the project's 1 to 5. Object 15 holds "=5 * 2", which is
    // the 10 looked for below. Appending straight to the table keeps the setup short.
    for (uint16_t k = 0; k < 50; ++k) {
        JRec v;
        v.id = uint16_t(10 + k);
        v.id_text = "V" + std::to_string(k);
        v.ext = "=" + std::to_string(k) + " * 2";
        prog().doc.j.append(v);
    }
    // Cleared before the follower is attached, so that the run has a change of the flag to report.
    file_clear_document_changed(prog());
    int told = 0;
    StoreSubscription follower(prog().notifier, change_flag, [&](uint32_t, int32_t) { ++told; });
    pert_compute(prog(), 1);
    // Still 0, because the follower is told from the Qt event loop and not during the run;
    // processEvents delivers it.
    EXPECT_EQ(told, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(doc_first_formula(prog().doc, 15)->value, "10");
    // The flag has to be clear again, or the second run would not change it and there would be
    // nothing to tell.
    file_clear_document_changed(prog());  // saved
    told = 0;
    pert_compute(prog(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(file_document_changed(prog()));
}

TEST_F(CriticalPathTest, OtherModesDoNothing) {
    load_project();
    const auto before = snapshot();
    // The values just outside the modes 0 to 2, one on each side.
    EXPECT_EQ(pert_compute(prog(), 3), PertRun::unknown_mode);
    EXPECT_EQ(pert_compute(prog(), -1), PertRun::unknown_mode);
    EXPECT_TRUE(before == snapshot());
    EXPECT_TRUE(boxes().shown.empty());
}

TEST(ChartRows, EachActivityTakesTheFirstFreeRowFromItsOwnRowUpward) {
    // Rows 0 and 40 are never taken; a taken row sends the next activity
    // that wants it 40 further. The rows taken are those of the plain walk
    // upward from each wanted row, for many wants that meet.
    PertNetwork n;
    // 0 and 40 are refused, so the walk ends at 80. The next want, 40, passes 80 as taken and gets
    // 120. The second want of -40 passes -40, 0, 40, 80 and 120 and ends at 160.
    EXPECT_EQ(pert_free_row(n, 0), 80);
    EXPECT_EQ(pert_free_row(n, 40), 120);
    EXPECT_EQ(pert_free_row(n, -40), -40);
    EXPECT_EQ(pert_free_row(n, -40), 160);
    EXPECT_EQ(n.rows, (std::vector<int32_t>{80, 120, -40, 160}));
    std::mt19937 rng(11);
    PertNetwork m;
    std::set<int32_t> taken;
    for (int i = 0; i < 3000; ++i) {
        // Wants lie on 41 rows from -800 to 800, so 3000 of them collide heavily. About one in ten
        // is shifted by 7: those rows never meet the others, nor the refused 0 and 40.
        const int32_t y0 = (int32_t(rng() % 41) - 20) * 40 + (rng() % 10 == 0 ? 7 : 0);
        // The walk spelled out step by step, as the measure for pert_free_row. Its set must take
        // each row as it is given, or the two would drift apart.
        int32_t y = y0;
        while (y == 0 || y == 40 || taken.count(y)) y += 40;
        taken.insert(y);
        ASSERT_EQ(pert_free_row(m, y0), y) << i;
    }
}

TEST(CriticalMark, TheToleranceDecidesWhichFloatsAreCritical) {
    struct Case {
        double slack;
        int32_t tol;
        bool critical;
    };
    // The tolerance is in hundredths: 50 allows a float of 0.5. About one ten-thousandth is added
    // on top, so 0.50009 passes and 0.5002 doesn't.
    const Case cases[] = {{0.0, 0, true},     {0.0001, 0, true},  {0.0002, 0, false},
                          {0.5, 50, true},    {0.50009, 50, true}, {0.5002, 50, false}};
    for (const Case& c : cases) EXPECT_EQ(pert_critical_mark(c.slack, c.tol), c.critical) << c.slack << " " << c.tol;
}

TEST_F(CriticalPathTest, ADocumentNotNamedVrnGetsLabelsAndMarksButNoReportOrRows) {
    // The ending is compared with its case, so ".VRN" doesn't count as ".vrn".
    load_project("proj.VRN");
    pert_compute(prog(), 2);
    EXPECT_EQ(text(4), "[ES=6  LC=6]");
    EXPECT_TRUE(critical(1, 3));
    EXPECT_TRUE(level2_objects().empty());
    // Both names a report could have been given are checked, with the ending replaced and with it
    // kept.
    EXPECT_FALSE(file_exists(path("proj.txt")));
    EXPECT_FALSE(file_exists(path("proj.VRN.txt")));
}

TEST_F(CriticalPathTest, AForeignTextFileIsReplacedOnlyWhenTheUserAgrees) {
    load_project();
    write_bytes(path("proj.txt"), "my own notes\r\n");
    // OK to the short duration, then No.
    boxes().answers = {msg_answer_ok, msg_answer_no};
    pert_compute(prog(), 2);
    ASSERT_EQ(boxes().shown.size(), 2u);
    EXPECT_EQ(boxes().shown[1].text, path("proj.txt") + " is not a critical path report. Replace it?");
    EXPECT_EQ(read_bytes(path("proj.txt")), "my own notes\r\n");
    // Only the report is skipped.
    EXPECT_EQ(level2_objects().size(), 5u);
    EXPECT_TRUE(critical(3, 4));
    // An earlier report is replaced without a question.
    boxes().shown.clear();
    boxes().answers = {};
    // The header at the start of the file is what marks it as an earlier report; the rest may be
    // anything.
    write_bytes(path("proj.txt"), std::string(pert_report_header) + "\r\nold\r\n");
    pert_compute(prog(), 2);
    // A single box also shows that the chart left by the first run is taken as the run's own and
    // cleared without asking.
    EXPECT_EQ(texts(), std::vector<std::string>{"Duration too short = 6"});
    EXPECT_EQ(read_bytes(path("proj.txt")).find("old"), std::string::npos);
}

TEST_F(CriticalPathTest, AReportThatCannotBeWrittenIsNamedAndTheRestIsStillMade) {
    // The folder isn't there, so the report can't be opened for writing, while the ending .vrn
    // still calls for one.
    load_project("missing/folder/proj.vrn");
    pert_compute(prog(), 2);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Duration too short = 6",
                                                 "Unable to open " + path("missing/folder/proj.txt")}));
    EXPECT_EQ(text(2), "Build [ES=2  LC=4]");
    // Four activities and the header row: the chart doesn't depend on the report having been
    // written.
    EXPECT_EQ(level2_objects().size(), 5u);
    EXPECT_TRUE(critical(1, 3));
}

TEST(CriticalMark, TheConstantsLieJustAboveAHundredthAndATenThousandth) {
    // With tolerance 1 the bound is one hundredth plus one ten-thousandth,
    // each nudged up as the comparison needs.
    EXPECT_TRUE(pert_critical_mark(0.0101, 1));
    EXPECT_FALSE(pert_critical_mark(0.010101, 1));
}

}  // namespace
}  // namespace vp
