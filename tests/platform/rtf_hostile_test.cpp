// Damaged and hostile RTF: the reader reads as far as it can, within its
// limits, and whatever it read the writer writes as a fixed point.
#include <QRandomGenerator>

#include "platform/rtf.h"
#include "formats/rtf_model.h"
#include "rtf_support.h"

namespace vp {
namespace {

using test::expect_writer_fixed_point;
using test::repeat;

TEST(RtfHostile, DamagedFilesReadAsFarAsTheyAreReadable) {
    struct Case {
        std::string rtf;
        std::string plain;
    };
    const Case cases[] = {
        {"{\\rtf1 {\\b unclosed bold", "unclosed bold"},
        {"{\\rtf1 closed}}}}} after the end", "closed"},
        {"{\\rtf1 }}{{{ x", ""},
        {"{\\rtf1 a\\", "a"},
        {"{\\rtf1 a\\'4", "a4"},
        {"{\\rtf1 a\\'zzb}", "azzb"},
        {"{\\rtf1 \\fs99999999999999999999999 big}", "big"},
        {"{\\rtf1 \\li-99999999999999\\fi99999999999 in}", "in"},
        {"{\\rtf1 \\u99999999999?\\u-99999999? u}", " u"},
        {"{\\rtf1 \\cf4294967296\\highlight-5 c}", "c"},
        {"{\\rtf1 \\bin99999999999 gone}", ""},
        {"{\\rtf1 \\bin-5 kept}", "kept"},
        {"{\\rtf1 \\uc999999\\u65 {x}y}", "Axy"},
        {"{\\rtf1 \\" + std::string(100000, 'a') + " word}", "word"},
        {std::string("{\\rtf1 a\0b\x01\x7F" "c}", 14), "abc"},
        {"{\\rtf1 \\'00\\'0d\\u0?\\u13?d}", "d"},
        {"{\\rtf1 {\\*\\pn\\pnlvlbody stray text}{\\pntext\\pntext deep}x\\par}", "x"},
        {"{\\rtf1 {\\fonttbl{\\f1 " + std::string(100000, 'n') + ";}}\\f1 f}", "f"},
        {"{\\rtf1 {\\colortbl" + repeat("\\red1;", 10000) + "}\\cf9999 c}", "c"},
        {"{\\rtf1 \\tx1" + repeat("\\tx5", 1000) + " t}", "t"},
        {"{\\rtf1{\\fonttbl{\\f0 \x7f\t;}}\\f0 name of controls}", "name of controls"},
        {"{\\rtf1{\\*\\pn\\pnlvlbody\\pndec{\\pntxta \x7f)}}number\\par}", "number"},
        {"{\\rtf1{\\pntext\\'95\\tab}\\li31000\\fi31000 far bullet\\par}", "far bullet"},
    };
    for (const Case& c : cases) {
        // Some cases run to 100000 characters and more, so a failure shows just the start.
        SCOPED_TRACE(c.rtf.substr(0, 80));
        EXPECT_EQ(rtf_plain_text(c.rtf), c.plain);
        QTextDocument doc;
        // No result is compared here; the step is that filling a document from the same damaged
        // bytes comes to an end.
        rtf_read(c.rtf, doc);
        expect_writer_fixed_point(c.rtf);
    }
}

TEST(RtfHostile, NumbersAreClampedToWhatALayoutCanTake) {
    QTextDocument doc;
    rtf_read("{\\rtf1 \\fs99999999999 \\li-99999999999\\ri99999999 x}", doc);
    QTextCursor c(&doc);
    // Position 1 is just behind the x, and charFormat gives the format of the character before the
    // cursor.
    c.setPosition(1);
    // \fs counts half points, hence the division by two.
    EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), rtf::max_half_points / 2.0);
    RtfParagraphFormat f = rtf_paragraph_format(c);
    // The limit works in both directions: a large negative indent stops at minus max_indent and
    // does not become zero.
    EXPECT_EQ(f.start_indent, -rtf::max_indent);
    EXPECT_EQ(f.right_indent, rtf::max_indent);
}

TEST(RtfHostile, DeepNestingIsReadWithoutExhaustingTheStack) {
    const int depth = 200000;
    // The groups are left open, so the end of the input has to close them. A reader that called
    // itself for each group would need 200000 nested calls.
    std::string open = "{\\rtf1 " + std::string(depth, '{') + "\\b deep";
    EXPECT_EQ(rtf_plain_text(open), "deep");
    // After these braces only the outermost group is open. Were the count off by one closing
    // brace, the document would end early and " after" would be lost.
    std::string balanced = open + std::string(depth, '}') + " after}";
    EXPECT_EQ(rtf_plain_text(balanced), "deep after");
    QTextDocument doc;
    rtf_read(balanced, doc);
    EXPECT_EQ(doc.toPlainText(), "deep after");
}

TEST(RtfHostile, TextParagraphsAndRunsAreLimited) {
    std::string text = "{\\rtf1 " + std::string(rtf::max_text + 1000, 'a') + "}";
    EXPECT_EQ(rtf_plain_text(text).size(), size_t(rtf::max_text));

    std::string pars = "{\\rtf1 " + repeat("x\\par ", rtf::max_paragraphs + 1000) + "}";
    std::string plain = rtf_plain_text(pars);
    // Line ends stand between paragraphs, so there is one fewer than there are paragraphs: three
    // paragraphs have two.
    EXPECT_EQ(std::count(plain.begin(), plain.end(), '\n'), rtf::max_paragraphs - 1);

    // Beyond the run limit the text is kept in the last run's format.
    std::string runs = "{\\rtf1 " + repeat("{\\b a}{\\i b}", rtf::max_runs) + "}";
    // The input has twice max_runs runs of one character each, and none of them may be dropped.
    // The sum holds only while that length stays within max_text.
    EXPECT_EQ(rtf_plain_text(runs).size(), size_t(rtf::max_runs) * 2);
}

TEST(RtfHostile, BinaryJunkNeverStopsTheReader) {
    // The fixed seed repeats the same junk on each run, so the round number in the trace is enough
    // to find a failing input again.
    QRandomGenerator rng(20240531);
    for (int i = 0; i < 300; ++i) {
        std::string junk = "{\\rtf1 ";
        int n = rng.bounded(3000);
        for (int k = 0; k < n; ++k) {
            // Weighted towards the bytes that mean something to the reader, and
            // towards opening groups, so that the text does not end early.
            static const char meaningful[] = "{{{}\\'*;0123456789-abuflpn ";
            // One byte in three comes from the list, the others from the full range, NUL included.
            // The subtraction leaves out the literal's own terminator.
            junk += rng.bounded(3) == 0 ? meaningful[rng.bounded(int(sizeof meaningful) - 1)] : char(rng.bounded(256));
        }
        SCOPED_TRACE(i);
        // Raw zero bytes do occur in the junk, so this shows that the reader drops them from the
        // text.
        for (char ch : rtf_plain_text(junk)) EXPECT_NE(ch, '\0');
        expect_writer_fixed_point(junk);
    }
}

TEST(RtfHostile, MutatedWordProcessorFilesNeverStopTheReader) {
    const std::string sources[] = {test::rtf_fixture("list_word.rtf"), test::rtf_fixture("bullets_wordpad.rtf"),
                                   test::rtf_fixture("skipped.rtf"), test::rtf_fixture("characters.rtf"),
                                   test::rtf_fixture("word_processor.rtf")};
    QRandomGenerator rng(7);
    for (int i = 0; i < 400; ++i) {
        std::string s = sources[rng.bounded(5)];
        int edits = 1 + rng.bounded(8);
        // An erase or a cut at position 0 can leave nothing, and then there is no position left to
        // pick for the next edit.
        for (int e = 0; e < edits && !s.empty(); ++e) {
            size_t at = rng.bounded(int(s.size()));
            switch (rng.bounded(5)) {
            case 0: s[at] = char(rng.bounded(256)); break;
            case 1: s.erase(at, rng.bounded(40)); break;
            // substr makes a copy first, so inserting into the same string is well defined.
            // Repeating a piece can double a table or unbalance its groups.
            case 2: s.insert(at, s.substr(rng.bounded(int(s.size())), rng.bounded(60))); break;
            case 3: s.insert(at, 1, "{}\\"[rng.bounded(3)]); break;
            case 4: s.resize(at); break;
            }
        }
        SCOPED_TRACE(i);
        // The edits are random, so there is no expected text to compare; what can be checked is
        // that the writer's output stays the same when read and written again.
        expect_writer_fixed_point(s);
    }
}

}  // namespace
}  // namespace vp
