// What the reader cannot read whole it says so, and what files say about
// page breaks, capitals and the numbering of lists is kept.
#include <QTextList>

#include "platform/rtf.h"
#include "formats/rtf_model.h"
#include "rtf_support.h"

namespace vp {
namespace {

using test::repeat;

TEST(RtfLimits, TextBeyondALimitIsReportedAsCut) {
    struct Case {
        const char* what;
        std::string rtf;
        RtfCut cut;
    };
    const Case cases[] = {
        {"a small file", "{\\rtf1 {{{x}}}\\par y}", RtfCut::none},
        {"300 groups deep", "{\\rtf1 " + std::string(300, '{') + "deep" + std::string(300, '}') + " after}",
         RtfCut::depth},
        {"deep only inside a skipped group", "{\\rtf1 {\\*\\skipme " + std::string(300, '{') + std::string(300, '}') + "}x}",
         RtfCut::none},
        {"300,000 paragraphs", "{\\rtf1 " + repeat("line\\par ", 300000) + "}", RtfCut::paragraphs},
        {"300,000 lines of plain text", repeat("line\n", 300000), RtfCut::paragraphs},
        {"more characters than a rich text holds", "{\\rtf1 " + std::string(rtf::max_text + 10, 'a') + "}",
         RtfCut::length},
        // Laying out one paragraph takes time that grows with the square of
        // its changes of format: 200,000 took minutes.
        {"200,000 changes of format in one paragraph", "{\\rtf1\\ansi " + repeat("{\\b a}{\\i b}", 100000) + "\\par}",
         RtfCut::formats},
        {"1,000 changes of format in one paragraph", "{\\rtf1\\ansi " + repeat("{\\b a}{\\i b}", 500) + "\\par}",
         RtfCut::none},
        {"more changes of format in all than a rich text keeps",
         "{\\rtf1\\ansi " + repeat(repeat("{\\b a}{\\i b}", 400) + "\\par ", rtf::max_runs / 800 + 1) + "}",
         RtfCut::formats},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        EXPECT_EQ(rtf_read(c.rtf, doc), c.cut) << c.what;
        EXPECT_EQ(rtf_cut_message(c.cut).empty(), c.cut == RtfCut::none) << c.what;
    }
    EXPECT_EQ(rtf_cut_message(RtfCut::depth),
              "This text could not be read whole. Its groups are nested more than 200 deep. It is shown read-only, "
              "so that saving cannot cut it short.");
}

TEST(RtfBreaks, PageBreaksEndTheirParagraphAndCapitalsShowInCapitals) {
    struct Case {
        const char* rtf;
        std::vector<QString> blocks;
    };
    const Case cases[] = {
        {"{\\rtf1 one\\page two}", {u"one"_qs, u"two"_qs}},
        {"{\\rtf1 one\\par\\page two}", {u"one"_qs, u"two"_qs}},
        {"{\\rtf1 {\\caps Small} words {\\scaps too}\\caps0  no}", {u"SMALL words TOO no"_qs}},
        {"{\\rtf1 \\caps \\'e9t\\'e9 \\u1087?}", {u"ÉTÉ П"_qs}},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        rtf_read(c.rtf, doc);
        EXPECT_EQ(test::block_texts(doc), c.blocks) << c.rtf;
    }
}

// The shown numbers of the list paragraphs: "-" for a paragraph in no list.
std::vector<QString> numbers(const QTextDocument& doc) {
    std::vector<QString> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out.push_back(b.textList() ? b.textList()->itemText(b) : u"-"_qs);
    return out;
}

TEST(RtfLists, NumberingContinuesAcrossLevelsAndInterruptionsAsTheMarkersSay) {
    struct Case {
        const char* what;
        std::string rtf;
        std::vector<QString> shown;
    };
    const std::string i1 = "\\pard\\li720\\fi-360{\\listtext ";
    const std::string i2 = "\\pard\\li1440\\fi-360{\\listtext ";
    const Case cases[] = {
        {"a level below and back", "{\\rtf1 " + i1 + "1.\\tab}a\\par " + i2 + "a.\\tab}b\\par " + i2 + "b.\\tab}c\\par " +
                                       i1 + "2.\\tab}d\\par " + i2 + "a.\\tab}e\\par}",
         {u"1."_qs, u"a."_qs, u"b."_qs, u"2."_qs, u"a."_qs}},
        {"a paragraph between items of one list",
         "{\\rtf1 " + i1 + "1.\\tab}a\\par \\pard\\li720 more\\par " + i1 + "2.\\tab}b\\par}",
         {u"1."_qs, u"-"_qs, u"2."_qs}},
        {"a new list after a paragraph", "{\\rtf1 " + i1 + "1.\\tab}a\\par \\pard text\\par " + i1 + "1.\\tab}b\\par}",
         {u"1."_qs, u"-"_qs, u"1."_qs}},
        {"two lists next to each other", "{\\rtf1 " + i1 + "1.\\tab}a\\par " + i1 + "2.\\tab}b\\par " + i1 +
                                             "1.\\tab}c\\par}",
         {u"1."_qs, u"2."_qs, u"1."_qs}},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        rtf_read(c.rtf, doc);
        EXPECT_EQ(numbers(doc), c.shown) << c.what;
        // What the writer writes reads back to the same numbers, and writes
        // the same bytes again.
        QTextDocument again;
        rtf_read(rtf_write(doc), again);
        EXPECT_EQ(numbers(again), c.shown) << c.what;
        test::expect_writer_fixed_point(c.rtf);
    }
}

TEST(RtfLists, AListsFirstNumberIsKeptAndWritten) {
    QTextDocument doc;
    rtf_read("{\\rtf1 {\\*\\pn\\pnlvlbody\\pndec\\pnstart4{\\pntxta .}}four\\par}", doc);
    const std::string written = rtf_write(doc);
    EXPECT_NE(written.find("\\pnstart4"), std::string::npos) << written;
    EXPECT_NE(written.find("{\\pntext 4.\\tab}"), std::string::npos) << written;
    test::expect_writer_fixed_point(written);
}

}  // namespace
}  // namespace vp
