// The RTF writer and the round trips through it: what the writer writes
// reads back to the same document and writes again to the same bytes;
// indents keep their twips; selections are written and inserted as a copy
// and a paste do; the paragraph format of the window's commands.
#include <QRandomGenerator>
#include <QTextList>

#include "platform/rtf.h"
#include "rtf_support.h"

namespace vp {
namespace {

using test::block_of;
using test::block_texts;
using test::expect_writer_fixed_point;
using test::format_of;

// Family, size and weight are all set, the normal weight too, so that text made with it does not
// depend on the default font of the document it goes into.
QTextCharFormat chars(const QString& family, double points, bool bold = false) {
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(points);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

// What a reader sees of a document: per paragraph its format in the window's
// terms and list style, per run its text and the formats RTF keeps.
std::vector<std::string> describe(const QTextDocument& doc) {
    std::vector<std::string> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        RtfParagraphFormat p = rtf_paragraph_format(QTextCursor(b));
        // Indents and tabs are in twips, as the window's commands use them. Qt's list styles are
        // negative numbers, so 0 is free to stand for a paragraph in no list.
        std::string line = "para " + std::to_string(p.start_indent) + "/" + std::to_string(p.offset) + "/" +
                           std::to_string(p.right_indent) + " align " + std::to_string(p.alignment) + " list " +
                           std::to_string(b.textList() ? int(b.textList()->format().style()) : 0) + " tabs";
        for (int t : p.tabs) line += " " + std::to_string(t);
        // Cleared for every paragraph, so that the first run of each one states its format even if
        // it equals the last run of the paragraph before.
        std::string last;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextCharFormat f = it.fragment().charFormat();
            // Whatever the run leaves open is filled in from the default font. A run that states a
            // value and one that inherits the same value look alike to a reader and so must
            // compare equal here.
            QFont font = f.font().resolve(doc.defaultFont());
            std::string desc = "[" + font.family().toStdString() + " " + std::to_string(font.pointSizeF()) +
                               (font.weight() > QFont::Medium ? " b" : "") + (font.italic() ? " i" : "") +
                               (f.fontUnderline() ? " u" : "") + (font.strikeOut() ? " s" : "") + " v" +
                               std::to_string(int(f.verticalAlignment())) +
                               (f.hasProperty(QTextFormat::ForegroundBrush)
                                    ? " fg" + f.foreground().color().name().toStdString()
                                    : "") +
                               (f.hasProperty(QTextFormat::BackgroundBrush)
                                    ? " bg" + f.background().color().name().toStdString()
                                    : "") +
                               "]";
            // Neighbouring fragments with the same description are joined. Qt may split a text
            // where formats differ in something RTF does not keep, and such a split must not count
            // as a difference after a round trip.
            if (desc != last) line += desc;
            last = desc;
            line += it.fragment().text().toStdString();
        }
        out.push_back(line);
    }
    return out;
}

// A document of random paragraphs and runs, made as an editor makes them.
void random_document(QTextDocument& doc, quint32 seed) {
    // The seed fixes the sequence of random numbers, so a seed named in a failure can be run
    // again. Adding or moving a draw below changes what every seed produces from there on.
    QRandomGenerator rng(seed);
    const QString families[] = {"Arial", "Times New Roman", "Liberation Mono"};
    const double sizes[] = {8, 10.5, 12, 20, 36};
    const QColor colours[] = {Qt::black, Qt::red, QColor(0, 128, 255), QColor(1, 2, 3)};
    // Chosen to give trouble: braces, a backslash and a tab need escapes, "1;2" holds digits that
    // could run into a control word before them, α and β lie outside Windows-1252, and the emoji
    // takes two code units. U+2028 breaks a line without a new paragraph. The draws with
    // bounded(12) below rely on there being twelve entries.
    const QString words[] = {"alpha", " ", "caf\u00E9", "\u20AC", "\u03B1\u03B2", "{x}", "\\", "\t", "1;2",
                             QString(QChar(0x2028)), QString::fromUtf8("\U0001F600"), "end."};
    QTextCursor c(&doc);
    int paragraphs = 1 + rng.bounded(6);
    for (int p = 0; p < paragraphs; ++p) {
        // A new document already has its first paragraph, so a block is inserted from the second
        // turn on.
        if (p > 0) c.insertBlock();
        RtfParagraphFormat pf;
        // The start indent runs from -500 to 2499 and the offset from -700 to 799, so text left of
        // the margin, hanging first lines and indented first lines all can occur. Most values are
        // no whole number of pixels, at 15 twips each, which tests the rounding.
        pf.start_indent = rng.bounded(3000) - 500;
        pf.offset = rng.bounded(1500) - 700;
        pf.right_indent = rng.bounded(2000);
        pf.alignment = 1 + rng.bounded(4);
        pf.numbering = rng.bounded(3) == 0 ? 1 : 0;
        // The first tab lies between 720 and 819, below the second at 2000, so the positions are
        // in rising order.
        if (rng.bounded(2)) pf.tabs = {720 + rng.bounded(100), 2000};
        rtf_set_paragraph_format(c, pf, rtf_para_all);
        // Gives the paragraph mark a format of its own in about one paragraph of four. It matters
        // most where no run follows, since an empty paragraph has no other place for a font.
        if (rng.bounded(4) == 0) c.setBlockCharFormat(chars(families[rng.bounded(3)], sizes[rng.bounded(5)], true));
        // From no runs up to five, so empty paragraphs turn up among the others.
        int runs = rng.bounded(6);
        for (int r = 0; r < runs; ++r) {
            QTextCharFormat f = chars(families[rng.bounded(3)], sizes[rng.bounded(5)], rng.bounded(2));
            f.setFontItalic(rng.bounded(2));
            f.setFontUnderline(rng.bounded(3) == 0);
            f.setFontStrikeOut(rng.bounded(4) == 0);
            // The values 0 to 2 are normal, superscript and subscript in Qt's enumeration.
            f.setVerticalAlignment(QTextCharFormat::VerticalAlignment(rng.bounded(3)));
            // Half of the runs keep the automatic colour. Black is among the colours, so explicit
            // black and no colour both occur and have to stay apart.
            if (rng.bounded(2)) f.setForeground(colours[rng.bounded(4)]);
            if (rng.bounded(4) == 0) f.setBackground(colours[rng.bounded(4)]);
            c.insertText(words[rng.bounded(12)] + words[rng.bounded(12)], f);
        }
    }
}

TEST(RtfWriter, WritesSevenBitRtfWithFontTableAndOneParagraphPerPar) {
    QTextDocument doc;
    rtf_read("", doc);  // as a rich text window starts
    QTextCursor c(&doc);
    RtfParagraphFormat centred;
    // The mask passed with the format names the alignment alone, so the other fields of centred,
    // still at their defaults, are not applied.
    centred.alignment = rtf_align_centre;
    rtf_set_paragraph_format(c, centred, rtf_para_alignment);
    c.setBlockCharFormat(chars("Arial", 12));
    c.insertText("Hello ", chars("Arial", 12));
    c.insertText("bold", chars("Arial", 12, true));
    // Pins the output byte for byte: 12 points are \fs24, \deff0 points to the Arial entry \f0,
    // and the bold run stands in a group of its own that starts from \plain, so its weight ends
    // with the group.
    EXPECT_EQ(rtf_write(doc),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\n"
              "\\pard\\qc\\plain\\f0\\fs24 Hello {\\plain\\f0\\fs24\\b bold}\\par\n"
              "}");
}

TEST(RtfWriter, CharactersBeyondAsciiAreEscaped) {
    QTextDocument doc;
    QTextCursor(&doc).insertText(QString::fromUtf8("caf\u00E9 \u20AC \u03B1 \U0001F600 {x}\\ a\tb"), chars("Arial", 12));
    std::string rtf = rtf_write(doc);
    // The cast matters where char is signed: a byte such as 0xE9 would then be negative and pass
    // as less than 0x80.
    for (char ch : rtf) EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
    EXPECT_NE(rtf.find("caf\\'e9 \\'80 \\u945? \\u-10179?\\u-8704? \\{x\\}\\\\ a\\tab b"), std::string::npos) << rtf;
    QTextDocument back;
    rtf_read(rtf, back);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
}

// 720 twips is what RTF assumes when a file names no default tab width, so the writer leaves it
// out. A width of 360 twips, 24 pixels, has to be stated, or reading the text back would return it
// to 48.
TEST(RtfWriter, TheDefaultTabWidthIsKept) {
    QTextDocument doc;
    rtf_read("{\\rtf1 a\\tab b}", doc);
    EXPECT_DOUBLE_EQ(doc.defaultTextOption().tabStopDistance(), 48.0);  // 720 twips
    EXPECT_EQ(rtf_write(doc).find("deftab"), std::string::npos);
    rtf_read("{\\rtf1\\deftab360 a\\tab b}", doc);
    EXPECT_DOUBLE_EQ(doc.defaultTextOption().tabStopDistance(), 24.0);
    QTextDocument back;
    rtf_read(rtf_write(doc), back);
    EXPECT_DOUBLE_EQ(back.defaultTextOption().tabStopDistance(), 24.0);
}

// In the font table a semicolon ends a name and braces delimit groups. Written bare, this name
// would be cut at "Odd" and the braces would upset the groups around it.
TEST(RtfWriter, FontNamesWithTableCharactersSurvive) {
    QTextDocument doc;
    QTextCursor(&doc).insertText("x", chars("Odd;Name {1}", 12));
    QTextDocument back;
    rtf_read(rtf_write(doc), back);
    EXPECT_EQ(format_of(back, "x").fontFamilies().toStringList(), QStringList{"Odd;Name {1}"});
}

// A family with no name, or with blanks only, is written as the document's
// default family: the text reads back in the family it showed, and writing
// it again gives the same bytes (no empty font table entry that the reader
// would take as no family and the next write would number away).
TEST(RtfWriter, AFamilyWithoutANameIsWrittenAsTheDefaultFamily) {
    // Both kinds of missing name are tried: a null string, and one that is not empty but holds
    // blanks alone.
    for (const QString& nameless : {QString(), QString("  ")}) {
        SCOPED_TRACE(nameless.toStdString());
        QTextDocument doc;
        // The default font differs from the two named families, so that text b coming back as
        // "DejaVu Sans" shows where its name came from.
        doc.setDefaultFont(QFont("DejaVu Sans"));
        QTextCursor c(&doc);
        c.insertText("a", chars("Liberation Serif", 12));
        c.insertText("b", chars(nameless, 12));
        c.insertText("c", chars("Courier New", 12));
        const std::string once = rtf_write(doc);
        EXPECT_EQ(once.find("\\fnil;"), std::string::npos) << once;
        QTextDocument back;
        back.setDefaultFont(QFont("DejaVu Sans"));
        rtf_read(once, back);
        EXPECT_EQ(format_of(back, "b").fontFamilies().toStringList(), QStringList{"DejaVu Sans"});
        // Text c uses the entry after the nameless one. If that entry were dropped or counted
        // differently in reading, c would come back in the wrong family.
        EXPECT_EQ(format_of(back, "c").fontFamilies().toStringList(), QStringList{"Courier New"});
        // The second document has the same default font, set before it was read, so equal bytes
        // show that no default was replaced on the way.
        EXPECT_EQ(rtf_write(back), once);
    }
}

TEST(RtfWriter, ReadingWhatItWroteGivesTheSameDocumentAndTheSameBytes) {
    // Sixty fixed seeds rather than fresh random ones, so every run covers the same ground and a
    // failure can be repeated by its number.
    for (quint32 seed = 1; seed <= 60; ++seed) {
        QTextDocument doc;
        random_document(doc, seed);
        std::string once = rtf_write(doc);
        QTextDocument back;
        rtf_read(once, back);
        // Comparing the documents comes first because equal bytes alone could hide a loss: a
        // format that the writer drops each time would still give the same bytes twice.
        EXPECT_EQ(describe(back), describe(doc)) << "seed " << seed << "\n" << once;
        EXPECT_EQ(rtf_write(back), once) << "seed " << seed;
    }
}

// What is compared is the writer's output for each fixture and what it writes after reading that
// output, not the fixture's own bytes, which other programs may lay out differently.
TEST(RtfWriter, WhatItWritesOfEveryFixtureIsAFixedPoint) {
    for (const char* name : {"fonts.rtf", "styles.rtf", "colours.rtf", "paragraphs.rtf", "bullets_wordpad.rtf",
                             "list_word.rtf", "characters.rtf", "skipped.rtf", "word_processor.rtf"}) {
        // The comparison happens inside a helper, so a failure would point there; the trace adds
        // which fixture was being read.
        SCOPED_TRACE(name);
        expect_writer_fixed_point(test::rtf_fixture(name));
    }
}

// Most of these texts are malformed, with groups left open or markers outside any group. What the
// reader makes of them is not checked, just that its result can be written and read without
// changing further. The first literal is split after \xb8 because a hex escape would otherwise
// take the following 1 as one more digit.
TEST(RtfWriter, WhatItWritesOfOddListMarksIsAFixedPoint) {
    // Found by fuzzing: a paragraph of another start joined to the list
    // above, texts around the number that hold digits or letters of their
    // own, a list that begins at another number than its definition names,
    // and roman numerals of many thousands.
    for (const char* rtf : {"{\\rtf{\\pn{\\pndec}}\\par{\\pntext\xb8" "1\\pn\\pnlvl\\pnstart}",
                            "{\\rtf{\\listtext\\18 301t.}\\par\\listtext\\18 301t.",
                            "{\\rtf{\\pntext 2.}\\par\\pntext 2.",
                            "{\\rtf{\\pn\\pnstart\\pndec}\\\n{\\pntext 2}\\\nB",
                            "{\\rtf{\\pn{\\pntxtb 1.}\\pndec}\\\na",
                            "{\\rtf{\\pn\\pnlvl{\\pntxtb:l}}\\par\\pntext 1",
                            "{\\rtf{\\pn\\pnlvl\\pntxtb.B}\\\\pntext 1",
                            "{\\rtf\\pntext<MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM",
                            "{\\rtf\\pntext1llDDDDDDDDDDDDDDDDDDDiDDDDDDDDDDDDDDDDDDDDDDDDiDDDDD"}) {
        SCOPED_TRACE(rtf);
        expect_writer_fixed_point(rtf);
    }
}

TEST(RtfWriter, EmptyDocumentAndEmptyParagraphsKeepTheirMarks) {
    QTextDocument empty;
    QTextDocument back;
    // An empty document must not gain a paragraph through the \par that its one paragraph is
    // written with.
    rtf_read(rtf_write(empty), back);
    EXPECT_EQ(back.blockCount(), 1);
    EXPECT_TRUE(back.toPlainText().isEmpty());

    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText("above", chars("Arial", 12));
    // The paragraph has no text, so its 20 points and bold weight can survive through the format
    // of the paragraph mark alone. Losing it would change the height of the empty line and the
    // font of what is typed there next.
    c.insertBlock(QTextBlockFormat(), chars("Arial", 20, true));  // an empty line in a large font
    c.insertBlock(QTextBlockFormat(), chars("Arial", 12));
    rtf_read(rtf_write(doc), back);
    EXPECT_EQ(block_texts(back), (std::vector<QString>{"above", "", ""}));
    // The second block is reached by position because an empty paragraph cannot be searched for by
    // its text.
    QTextCharFormat mark = back.begin().next().charFormat();
    EXPECT_DOUBLE_EQ(mark.fontPointSize(), 20.0);
    EXPECT_EQ(mark.fontWeight(), QFont::Bold);
}

TEST(RtfWriter, ExplicitBlackIsNotTheAutomaticColour) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat black = chars("Arial", 12);
    // Sets a brush, which the second text does not have. Both show black on an ordinary window,
    // but the automatic one follows the colours of the system and the other must stay black.
    black.setForeground(Qt::black);
    c.insertText("black", black);
    c.insertText(" auto", chars("Arial", 12));
    QTextDocument back;
    rtf_read(rtf_write(doc), back);
    EXPECT_EQ(format_of(back, "black").foreground().color(), QColor(Qt::black));
    EXPECT_FALSE(format_of(back, "auto").hasProperty(QTextFormat::ForegroundBrush));
}

TEST(RtfWriter, ListsKeepTheirKindAndNumberTexts) {
    QTextDocument doc;
    // The second item has no \ls1 of its own: paragraph settings last until \pard, so it belongs
    // to the same list as the first. The \pard before the bullet ends that list.
    rtf_read("{\\rtf1 {\\listtext (a)\\tab}\\ls1 first\\par {\\listtext (b)\\tab}second\\par"
             "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\li720\\fi-360 dot\\par}",
             doc);
    QTextDocument back;
    rtf_read(rtf_write(doc), back);
    QTextList* letters = block_of(back, "first").textList();
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(letters->format().style(), QTextListFormat::ListLowerAlpha);
    EXPECT_EQ(letters->format().numberPrefix(), "(");
    EXPECT_EQ(letters->format().numberSuffix(), ")");
    EXPECT_EQ(block_of(back, "second").textList(), letters);
    ASSERT_NE(block_of(back, "dot").textList(), nullptr);
    EXPECT_EQ(block_of(back, "dot").textList()->format().style(), QTextListFormat::ListDisc);
    // Readers without lists see the numbers and the bullet as text.
    std::string rtf = rtf_write(doc);
    // Each item is written with the marker it shows, worked out from its place in the list: (a)
    // for the first, (b) for the second. The bullet came in as \'b7 and goes out as \'95, the
    // bullet of Windows-1252.
    EXPECT_NE(rtf.find("{\\pntext (a)\\tab}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\pntext (b)\\tab}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\pntext\\'95\\tab}"), std::string::npos) << rtf;
}

TEST(RtfParagraphFormat, IndentsRoundTripInTwips) {
    struct Case {
        int start, offset, right, numbering;
        const char* words;  // what the writer states
    };
    // \li is start plus offset and \fi is the offset with its sign turned: 7 and 13 give
    // \li20\fi-13, and 2880 and -720 give \li2160\fi720. Values of 0 are left out. A single twip
    // is a fifteenth of a pixel, so the rows with 1, 7 and 13 fail if margins are rounded to whole
    // pixels.
    const Case cases[] = {
        {0, 0, 0, 0, "\\pard\\plain"},
        {1, 0, 1, 0, "\\pard\\li1\\ri1\\plain"},
        {2880, -720, 0, 0, "\\pard\\li2160\\fi720\\plain"},  // Left 1.5", First line 0.5"
        {7, 13, 1441, 0, "\\pard\\li20\\ri1441\\fi-13\\plain"},
        {-100, 200, 5, 0, "\\pard\\li100\\ri5\\fi-200\\plain"},
        {0, 360, 0, 1, "\\pard\\li360\\fi-360{\\pntext"},  // the Bulleted List default
        {1000, 17, 3, 1, "\\pard\\li1017\\ri3\\fi-17{\\pntext"},
        {31680, 0, -31680, 0, "\\pard\\li31680\\ri-31680\\plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        QTextDocument doc;
        QTextCursor cur(&doc);
        cur.insertText("text");
        RtfParagraphFormat f;
        f.start_indent = c.start;
        f.offset = c.offset;
        f.right_indent = c.right;
        f.numbering = c.numbering;
        rtf_set_paragraph_format(cur, f, rtf_para_all);
        // Read back before anything is written, so a failure here lies in storing the format and
        // one further down in the writer or the reader.
        EXPECT_EQ(rtf_paragraph_format(cur), f);
        std::string rtf = rtf_write(doc);
        // The expected words run on to \plain or {\pntext, so finding them also proves that no
        // further paragraph setting was written in between.
        EXPECT_NE(rtf.find(c.words), std::string::npos) << rtf;
        QTextDocument back;
        rtf_read(rtf, back);
        EXPECT_EQ(rtf_paragraph_format(QTextCursor(&back)), f);
        EXPECT_EQ(rtf_write(back), rtf);
    }
}

TEST(RtfParagraphFormat, MaskedFieldsChangeAloneInEverySelectedParagraph) {
    QTextDocument doc;
    // \li720 with \fi-360 is a start indent of 360 and an offset of 360. No \pard follows, so all
    // four paragraphs have the same format.
    rtf_read("{\\rtf1\\li720\\fi-360\\ri100\\qr\\tx500 one\\par two\\par three\\par four}", doc);
    QTextCursor c(&doc);
    c.setPosition(block_of(doc, "two").position() + 1);
    // The selection begins and ends inside a word; a paragraph that is touched at all is changed
    // as a whole.
    c.setPosition(block_of(doc, "three").position() + 1, QTextCursor::KeepAnchor);
    RtfParagraphFormat change;
    change.alignment = rtf_align_centre;
    change.offset = 0;
    // The mask decides which fields count. The tabs are in it and change.tabs is empty, so they
    // are cleared, while start_indent and right_indent are 0 in change but not in the mask, so 360
    // and 100 stay.
    rtf_set_paragraph_format(c, change, rtf_para_alignment | rtf_para_offset | rtf_para_tabs);
    for (const char* text : {"two", "three"}) {
        RtfParagraphFormat f = rtf_paragraph_format(QTextCursor(block_of(doc, text)));
        EXPECT_EQ(f.alignment, rtf_align_centre) << text;
        EXPECT_EQ(f.start_indent, 360) << text;  // start indent kept, offset set
        EXPECT_EQ(f.offset, 0) << text;
        EXPECT_EQ(f.right_indent, 100) << text;
        EXPECT_TRUE(f.tabs.empty()) << text;
    }
    // The neighbours of the selection keep their old values, which also shows that the cleared
    // tabs at 500 were there to begin with.
    for (const char* text : {"one", "four"}) {
        RtfParagraphFormat f = rtf_paragraph_format(QTextCursor(block_of(doc, text)));
        EXPECT_EQ(f.alignment, rtf_align_right) << text;
        EXPECT_EQ(f.offset, 360) << text;
        EXPECT_EQ(f.tabs, std::vector<int>{500}) << text;
    }
    // Undone as one edit.
    doc.undo();
    // A single undo has to restore both paragraphs; if each had been its own step, one of them
    // would still be centred.
    EXPECT_EQ(rtf_paragraph_format(QTextCursor(block_of(doc, "two"))).alignment, rtf_align_right);
    EXPECT_EQ(rtf_paragraph_format(QTextCursor(block_of(doc, "three"))).alignment, rtf_align_right);
}

TEST(RtfParagraphFormat, BulletsJoinOneListAndComeOffAgain) {
    QTextDocument doc;
    rtf_read("{\\rtf1 one\\par two\\par three}", doc);
    QTextCursor c(&doc);
    // The cursor starts at 0 and the anchor stays there, so the selection reaches from "one" into
    // "three".
    c.setPosition(block_of(doc, "three").position() + 2, QTextCursor::KeepAnchor);
    RtfParagraphFormat bulleted;
    bulleted.offset = 360;
    bulleted.numbering = 1;
    rtf_set_paragraph_format(c, bulleted, rtf_para_all);
    QTextList* list = block_of(doc, "one").textList();
    ASSERT_NE(list, nullptr);
    // All three in one list, not three lists of one item each.
    EXPECT_EQ(list->count(), 3);
    QTextCursor middle(block_of(doc, "two"));
    // Starting from the present format keeps the other fields as they are, and the mask limits the
    // change to the numbering as well.
    RtfParagraphFormat plain = rtf_paragraph_format(middle);
    plain.numbering = 0;
    rtf_set_paragraph_format(middle, plain, rtf_para_numbering);
    EXPECT_EQ(block_of(doc, "two").textList(), nullptr);
    // The list goes on with "one" and "three" in it: taking out the middle item neither splits nor
    // deletes it, so the pointer from before can still be used.
    EXPECT_EQ(list->count(), 2);
    // Taking the bullet off leaves the indent alone, so the text does not move.
    EXPECT_EQ(rtf_paragraph_format(middle).offset, 360);
    EXPECT_EQ(rtf_plain_text(rtf_write(doc)), "one\ntwo\nthree");
}

TEST(RtfSelection, ARangeIsWrittenWithItsFormatsAndItsParagraphBreaks) {
    QTextDocument doc;
    rtf_read("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\qc alpha {\\b beta}\\par\\qr gamma\\par delta}", doc);
    QTextDocument part;
    int from = test::find_text(doc, "ha");
    // Five characters from the "h" reach over the blank into the bold word, so the range cuts
    // through two runs and each part must bring its own format.
    rtf_read(rtf_write_range(doc, from, from + 5), part);  // "ha be"
    EXPECT_EQ(block_texts(part), std::vector<QString>{"ha be"});
    EXPECT_EQ(format_of(part, "be").fontWeight(), QFont::Bold);
    EXPECT_NE(format_of(part, "ha").fontWeight(), QFont::Bold);

    // This range crosses a paragraph end. Both halves are incomplete paragraphs, yet each comes
    // with the alignment of the one it was taken from. Reading into part again replaces what it
    // held.
    rtf_read(rtf_write_range(doc, test::find_text(doc, "beta"), test::find_text(doc, "gamma") + 2), part);
    EXPECT_EQ(block_texts(part), (std::vector<QString>{"beta", "ga"}));
    EXPECT_EQ(block_of(part, "beta").blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(block_of(part, "ga").blockFormat().alignment(), Qt::AlignRight);

    // A selection that ends after a paragraph's end carries the break.
    QTextCursor c(&doc);
    c.setPosition(test::find_text(doc, "gamma"));
    c.setPosition(test::find_text(doc, "delta"), QTextCursor::KeepAnchor);
    rtf_read(rtf_write_selection(c), part);
    // The selection ends at the start of "delta", just after the break, so the break is copied as
    // an empty last paragraph. Without it, pasting would run the next text on to "gamma".
    EXPECT_EQ(block_texts(part), (std::vector<QString>{"gamma", ""}));
}

TEST(RtfSelection, InsertingKeepsTheFormatOfTheParagraphItLandsIn) {
    QTextDocument source;
    rtf_read("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\qr A\\par\\qj {\\i B}\\par}", source);
    std::string copied = rtf_write(source);

    QTextDocument doc;
    rtf_read("{\\rtf1\\qc xyz}", doc);
    // Position 1 lies between "x" and "yz", so the paragraph is split around what is inserted.
    QTextCursor c = test::cursor_at(doc, 1);
    rtf_insert(c, copied);
    // The copied text has two paragraphs, each ended by \par, but the last end makes no paragraph
    // of its own: "yz" follows directly on "B". Right and justified alignment are dropped in
    // favour of the centring that was there, while the italics of "B" are kept.
    EXPECT_EQ(block_texts(doc), (std::vector<QString>{"xA", "Byz"}));
    EXPECT_EQ(block_of(doc, "xA").blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(block_of(doc, "Byz").blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_TRUE(format_of(doc, "B").fontItalic());
    // The cursor must end behind the inserted text, where typing goes on after a paste.
    EXPECT_EQ(c.position(), test::find_text(doc, "yz"));
    doc.undo();  // one edit
    EXPECT_EQ(block_texts(doc), std::vector<QString>{"xyz"});
}

TEST(RtfSelection, InsertingIntoEmptyParagraphsBringsTheParagraphFormats) {
    // As the outline export composes its window: a heading typed as plain
    // text, then an object's rich text, then a line feed.
    QTextDocument doc;
    QTextCursor c(&doc);
    // Each line feed starts a paragraph, so the cursor stands in the third one, which is empty.
    // There the inserted paragraphs bring their own alignment and indent, unlike in a paragraph
    // that already has text.
    c.insertText("1 [Label]\n\n");
    rtf_insert(c, "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\qc\\li720 {\\b centred}\\par\\pard\\qr right\\par}");
    // The line feed leaves one empty paragraph after "right"; if the insertion had also ended with
    // a break, there would be two.
    c.insertText("\n");
    EXPECT_EQ(block_texts(doc), (std::vector<QString>{"1 [Label]", "", "centred", "right", ""}));
    EXPECT_EQ(block_of(doc, "centred").blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(block_of(doc, "centred").blockFormat().leftMargin(), 48.0);
    EXPECT_EQ(block_of(doc, "right").blockFormat().alignment(), Qt::AlignRight);
    EXPECT_EQ(format_of(doc, "centred").fontWeight(), QFont::Bold);
}

TEST(RtfSelection, CopyAndPasteOfASelectionReproducesIt) {
    QTextDocument doc;
    // Seed 77 lies outside the 1 to 60 used for the round trip above, so this adds one more
    // document.
    random_document(doc, 77);
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    QTextDocument pasted;
    QTextCursor c(&pasted);
    rtf_insert(c, rtf_write_selection(all));
    // The target was empty, so every paragraph format comes across, the last one's too. Comparing
    // descriptions covers text, runs, indents, tabs and list styles at once.
    EXPECT_EQ(describe(pasted), describe(doc));
}

}  // namespace
}  // namespace vp
