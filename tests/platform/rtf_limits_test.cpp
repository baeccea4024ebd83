// What the reader cannot read whole it says so, and what files say about
// page breaks, capitals and the numbering of lists is kept.
#include "platform/rtf.h"
#include "formats/rtf_model.h"
#include "rtf_support.h"

namespace vp {
namespace {

using test::repeat;

// Each row is read into an empty document and rtf_read must return the cut named for it. The
// neighbouring rows show where a limit lies: 500 copies of {\b a}{\i b} make 1,000 changes of
// format in one word and pass, 501 copies make 1,002 and are reported.
TEST(RtfLimits, TextBeyondALimitIsReportedAsCut) {
    struct Case {
        const char* what;
        std::string rtf;
        RtfCut cut;
    };
    // Division rounds down, so max_paragraph_runs / 2 + 1 pairs of a bold and a plain run still
    // come to more than max_paragraph_runs. The last row gives each paragraph 800 changes, fewer
    // than the 1,000 a word may have, so that the total is what goes over. The row with \~ has 600
    // changes on either side of a blank that does not break, which count together as 1,200.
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
        // Laying out one word takes time that grows with the square of its
        // changes of format: 200,000 took minutes.
        {"200,000 changes of format in one word", "{\\rtf1\\ansi " + repeat("{\\b a}{\\i b}", 100000) + "\\par}",
         RtfCut::formats},
        {"1,000 changes of format in one word", "{\\rtf1\\ansi " + repeat("{\\b a}{\\i b}", 500) + "\\par}",
         RtfCut::none},
        {"1,002 changes of format in one word after others", "{\\rtf1\\ansi x y " + repeat("{\\b a}{\\i b}", 501) + "\\par}",
         RtfCut::formats},
        // Changes between words cost what their characters cost.
        {"1,100 words in one paragraph, bold and plain by turns",
         "{\\rtf1\\ansi " + repeat("{\\b bold} plain ", 550) + "\\par}", RtfCut::none},
        {"a word of 1,000 changes of format after each blank, tab and line break",
         "{\\rtf1\\ansi " + repeat("{\\b a}{\\i b}", 500) + "{\\i  }" + repeat("{\\b a}{\\i b}", 500) + "{\\i\\tab}" +
             repeat("{\\b a}{\\i b}", 500) + "{\\i\\line}" + repeat("{\\b a}{\\i b}", 500) + "\\par}",
         RtfCut::none},
        {"a blank that glues words together ends no word",
         "{\\rtf1\\ansi " + repeat("{\\b a}{\\i b}", 300) + "\\~" + repeat("{\\b a}{\\i b}", 300) + "\\par}",
         RtfCut::formats},
        {"more changes of format in one paragraph than it keeps, word by word",
         "{\\rtf1\\ansi " + repeat("{\\b bold} plain ", rtf::max_paragraph_runs / 2 + 1) + "\\par}", RtfCut::formats},
        {"more changes of format in all than a rich text keeps",
         "{\\rtf1\\ansi " + repeat(repeat("{\\b a}{\\i b}", 400) + "\\par ", rtf::max_runs / 800 + 1) + "}",
         RtfCut::formats},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        EXPECT_EQ(rtf_read(c.rtf, doc), c.cut) << c.what;
        // The message must be empty exactly when nothing was cut: a message for RtfCut::none would
        // report a whole text as cut, and an empty one for another value would leave a cut
        // unexplained.
        EXPECT_EQ(rtf_cut_message(c.cut).empty(), c.cut == RtfCut::none) << c.what;
    }
    // The wording is compared in full, so the depth of 200 it names has to change here when the
    // limit in the message changes. The rows above use 300 groups, well past it.
    EXPECT_EQ(rtf_cut_message(RtfCut::depth),
              "This text could not be read whole. Its groups are nested more than 200 deep. It is shown read-only, "
              "so that saving cannot cut it short.");
}

TEST(RtfLimits, ATextTheProgramWroteReadsBackWhole) {
    // A paragraph of 1,100 words, bold and plain by turns, as the program
    // holds and writes it.
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold, plain;
    bold.setFontWeight(QFont::Bold);
    plain.setFontWeight(QFont::Normal);
    // Even turns are bold and odd ones plain, which gives 1,100 runs, more than the 1,000 changes
    // allowed in one word. The blank at the end of each "word " ends the word, so the count starts
    // again and nothing is cut.
    for (int i = 0; i < 1100; ++i) c.insertText(QStringLiteral("word "), i % 2 ? plain : bold);
    const std::string written = rtf_write(doc);
    QTextDocument back;
    EXPECT_EQ(rtf_read(written, back), RtfCut::none);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    // Equal plain text would not show a lost weight; equal bytes on the second writing do, since
    // the bold and plain runs are part of what is written.
    EXPECT_EQ(rtf_write(back), written);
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

// What each paragraph shows before its text: "-" for none.
std::vector<QString> markers(const QTextDocument& doc) {
    std::vector<QString> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QString m = rtf_list_marker(b);
        // The dash keeps one entry per paragraph, so the result can be compared place by place and
        // an unnumbered paragraph in the wrong spot shows up.
        out.push_back(m.isEmpty() ? u"-"_qs : m);
    }
    return out;
}

// Each paragraph shows the number its file gives it.
TEST(RtfLists, NumberingContinuesAcrossLevelsAndInterruptionsAsTheMarkersSay) {
    struct Case {
        const char* what;
        std::string rtf;
        std::vector<QString> shown;
    };
    // i1 and i2 stop inside an open \listtext group; each use adds the marker and the closing
    // brace, as in i1 + "1.\tab}a\par". They differ in \li alone, 720 against 1440, which sets the
    // level below apart.
    const std::string i1 = "\\pard\\li720\\fi-360{\\listtext ";
    const std::string i2 = "\\pard\\li1440\\fi-360{\\listtext ";
    // Every heading repeats \pnstart1, also those marked II to IV, so the number has to come from
    // the \pntext marker and not from the definition.
    const std::string heading = "\\pard\\fi-720\\li720{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart1{\\pntxta .}}";
    const std::string continued = "\\pard{\\*\\pn\\pnlvlcont\\pndec}";
    // The cells of a table row land in one paragraph, which shows the marker of its last cell: 3
    // and 4 give "4.", 5 and 6 give "6.". After plain text in between, a marker of 2 carries the
    // list on and a marker of 1 begins a new one.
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
        {"headings numbered I to IV, with paragraphs between that continue them unnumbered",
         "{\\rtf1 {\\pntext I.\\tab}" + heading + "Left\\par " + continued + "\\par Some text\\par {\\pntext II.\\tab}" +
             heading + "Right\\par " + continued + "More text\\par {\\pntext III.\\tab}" + heading + "Centred\\par " +
             continued + "Text\\par {\\pntext IV.\\tab}" + heading + "Justified\\par}",
         {u"I."_qs, u"-"_qs, u"-"_qs, u"II."_qs, u"-"_qs, u"III."_qs, u"-"_qs, u"IV."_qs}},
        {"a list that runs on through the cells of a table",
         "{\\rtf1 " + i1 + "1.\\tab}one\\par " + i1 + "2.\\tab}two\\par \\trowd\\cellx2000\\cellx4000 "
             "\\pard\\intbl{\\listtext 3.\\tab}a\\cell{\\listtext 4.\\tab}b\\cell\\row "
             "\\pard\\intbl{\\listtext 5.\\tab}c\\cell{\\listtext 6.\\tab}d\\cell\\row " +
             i1 + "7.\\tab}after\\par}",
         {u"1."_qs, u"2."_qs, u"4."_qs, u"6."_qs, u"7."_qs}},
        {"a list that begins at its definition's first number",
         "{\\rtf1 {\\pntext 4.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart4{\\pntxta .}}four\\par "
         "{\\pntext 5.\\tab}five\\par}",
         {u"4."_qs, u"5."_qs}},
        {"a list whose first marker shows another number than its definition",
         "{\\rtf1 {\\pntext c)\\tab}{\\*\\pn\\pnlvlbody\\pnlcltr\\pnstart1{\\pntxta )}}third\\par "
         "{\\pntext d)\\tab}fourth\\par}",
         {u"c)"_qs, u"d)"_qs}},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        rtf_read(c.rtf, doc);
        EXPECT_EQ(markers(doc), c.shown) << c.what;
        // What the writer writes reads back to the same numbers, and writes
        // the same bytes again.
        QTextDocument again;
        rtf_read(rtf_write(doc), again);
        EXPECT_EQ(markers(again), c.shown) << c.what;
        // This starts again from the source text and compares bytes, where the check above
        // compares the numbers shown.
        test::expect_writer_fixed_point(c.rtf);
    }
}

TEST(RtfLists, AListsFirstNumberIsKeptAndWritten) {
    QTextDocument doc;
    // There is no \pntext here, so the 4 can come from \pnstart4 alone. The writer must then state
    // it twice, in the definition and as marker text.
    rtf_read("{\\rtf1 {\\*\\pn\\pnlvlbody\\pndec\\pnstart4{\\pntxta .}}four\\par}", doc);
    const std::string written = rtf_write(doc);
    EXPECT_NE(written.find("\\pnstart4"), std::string::npos) << written;
    EXPECT_NE(written.find("{\\pntext 4.\\tab}"), std::string::npos) << written;
    test::expect_writer_fixed_point(written);
}

}  // namespace
}  // namespace vp
