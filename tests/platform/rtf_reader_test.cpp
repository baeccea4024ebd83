// The RTF reader on hand-written files of the kinds word processors write:
// fonts, sizes, character styles, colours, paragraph formats, lists,
// special characters and the groups it skips.
#include <QTextList>

#include "platform/rtf.h"
#include "rtf_support.h"

namespace vp {
namespace {

using test::block_of;
using test::block_texts;
using test::format_of;
using test::rtf_fixture;

// \fs counts half points, so \fs20 stands for 10 points. The family is compared as a whole list,
// which means an extra fallback family beside the expected one would fail as well.
TEST(RtfReader, FontsComeFromTheFontTableAndSizesAreHalfPoints) {
    QTextDocument doc;
    rtf_read(rtf_fixture("fonts.rtf"), doc);
    EXPECT_EQ(format_of(doc, "Arial ten").fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_DOUBLE_EQ(format_of(doc, "Arial ten").fontPointSize(), 10.0);
    EXPECT_EQ(format_of(doc, "Times sixteen").fontFamilies().toStringList(), QStringList{"Times New Roman"});
    EXPECT_DOUBLE_EQ(format_of(doc, "Times sixteen").fontPointSize(), 16.0);
    // \plain goes back to the default font (\deff0) at 12 points.
    EXPECT_EQ(format_of(doc, "default").fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_DOUBLE_EQ(format_of(doc, "default").fontPointSize(), 12.0);
    EXPECT_EQ(block_texts(doc), (std::vector<QString>{"Arial ten Times sixteen", "default twelve"}));
}

// The \falt group sits between the name and the semicolon that ends the table entry. The name must
// be complete without the text of that group, or it would read "Courier NewCourier".
TEST(RtfReader, AlternativeFontNamesAreNotPartOfTheName) {
    QTextDocument doc;
    rtf_read("{\\rtf1{\\fonttbl{\\f2\\fmodern Courier New{\\*\\falt Courier};}}\\f2 x}", doc);
    EXPECT_EQ(format_of(doc, "x").fontFamilies().toStringList(), QStringList{"Courier New"});
}

// format_of looks at the first character of the first place where the text occurs. The search
// texts are therefore chosen to tell places apart: "2 H" and "2O" both check a digit 2, one raised
// and one lowered.
TEST(RtfReader, CharacterStylesAndTheirEnds) {
    QTextDocument doc;
    rtf_read(rtf_fixture("styles.rtf"), doc);
    struct Case {
        const char* text;
        bool bold, italic, underline, strike;
        QTextCharFormat::VerticalAlignment valign;
    };
    const Case cases[] = {
        {"plain", false, false, false, false, QTextCharFormat::AlignNormal},
        {"bold", true, false, false, false, QTextCharFormat::AlignNormal},
        {"italic", false, true, false, false, QTextCharFormat::AlignNormal},
        {"underline", false, false, true, false, QTextCharFormat::AlignNormal},
        {"struck", false, false, false, true, QTextCharFormat::AlignNormal},
        {"2 H", false, false, false, false, QTextCharFormat::AlignSuperScript},
        {"2O", false, false, false, false, QTextCharFormat::AlignSubScript},
        {"both", true, true, false, false, QTextCharFormat::AlignNormal},
        {"italic only", false, true, false, false, QTextCharFormat::AlignNormal},
        {"strong", true, false, false, false, QTextCharFormat::AlignNormal},
        {"weak", false, false, false, false, QTextCharFormat::AlignNormal},
        {"raised", false, false, false, false, QTextCharFormat::AlignSuperScript},
        {"lowered", false, false, false, false, QTextCharFormat::AlignSubScript},
        {"none", false, false, false, false, QTextCharFormat::AlignNormal},
    };
    for (const Case& c : cases) {
        QTextCharFormat f = format_of(doc, c.text);
        // The weight is compared with Bold itself, so a run that states no weight counts as not
        // bold, just like one that states the normal weight.
        EXPECT_EQ(f.fontWeight() == QFont::Bold, c.bold) << c.text;
        EXPECT_EQ(f.fontItalic(), c.italic) << c.text;
        EXPECT_EQ(f.fontUnderline(), c.underline) << c.text;
        EXPECT_EQ(f.fontStrikeOut(), c.strike) << c.text;
        EXPECT_EQ(f.verticalAlignment(), c.valign) << c.text;
    }
}

TEST(RtfReader, ColoursComeFromTheColourTableAndEntryZeroIsAutomatic) {
    QTextDocument doc;
    rtf_read(rtf_fixture("colours.rtf"), doc);
    // Automatic means that the format holds no foreground brush at all. A check for black would
    // not do, because a file may also ask for black explicitly, and the two must stay distinct
    // when the text is written again.
    EXPECT_FALSE(format_of(doc, "auto").hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(format_of(doc, "red").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(format_of(doc, "green").foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(format_of(doc, "marked").background().color(), QColor(255, 255, 0));
    EXPECT_EQ(format_of(doc, "background").background().color(), QColor(255, 255, 0));
    EXPECT_FALSE(format_of(doc, "back to auto").hasProperty(QTextFormat::ForegroundBrush));
}

// Distances in the document are pixels at 96 to the inch, so 15 twips make one pixel: a right
// margin of 48 is 720 twips, a text indent of -24 is -360, and the tabs at 96 and 288 are 1440 and
// 4320.
TEST(RtfReader, ParagraphIndentsAlignmentTabsAndLineBreaks) {
    QTextDocument doc;
    rtf_read(rtf_fixture("paragraphs.rtf"), doc);
    QTextBlockFormat indented = block_of(doc, "indented").blockFormat();
    EXPECT_DOUBLE_EQ(indented.leftMargin(), 96.0);  // 1440 twips, one inch
    EXPECT_DOUBLE_EQ(indented.rightMargin(), 48.0);
    EXPECT_DOUBLE_EQ(indented.textIndent(), -24.0);
    EXPECT_EQ(block_of(doc, "centred").blockFormat().alignment(), Qt::AlignHCenter);
    // Paragraph formats carry on to the next paragraph until \pard.
    EXPECT_EQ(block_of(doc, "right").blockFormat().alignment(), Qt::AlignRight);
    EXPECT_EQ(block_of(doc, "justified").blockFormat().alignment(), Qt::AlignJustify);
    EXPECT_EQ(block_of(doc, "left again").blockFormat().alignment(), Qt::AlignLeft);
    QList<QTextOption::Tab> tabs = block_of(doc, "one").blockFormat().tabPositions();
    // An assertion that stops the test, since the next lines index both entries.
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_DOUBLE_EQ(tabs[0].position, 96.0);
    EXPECT_EQ(tabs[0].type, QTextOption::LeftTab);
    EXPECT_DOUBLE_EQ(tabs[1].position, 288.0);
    EXPECT_EQ(tabs[1].type, QTextOption::RightTab);
    EXPECT_EQ(block_of(doc, "one").text(), "one\ttwo\tthree");
    // A \line does not end the paragraph: it becomes the line separator U+2028 inside the same
    // block, so both lines are found in one text.
    EXPECT_EQ(block_of(doc, "first line").text(), QString("first line") + QChar(0x2028) + "second line");
    // A text that does not end with \par still ends with its last paragraph.
    EXPECT_EQ(doc.blockCount(), 7);
}

TEST(RtfReader, WordPadBulletsAndNumbersBecomeLists) {
    QTextDocument doc;
    rtf_read(rtf_fixture("bullets_wordpad.rtf"), doc);
    EXPECT_EQ(block_texts(doc), (std::vector<QString>{"Shopping:", "bread", "milk", "first", "second", "done"}));
    // Paragraphs of one list share one QTextList object, so comparing the pointers tells whether
    // two items belong together, and a null pointer means a paragraph outside lists.
    QTextList* bullets = block_of(doc, "bread").textList();
    ASSERT_NE(bullets, nullptr);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(block_of(doc, "milk").textList(), bullets);
    QTextList* numbers = block_of(doc, "first").textList();
    ASSERT_NE(numbers, nullptr);
    // The numbers follow the bullets directly, with no plain paragraph between, so the change of
    // kind by itself has to begin a new list.
    EXPECT_NE(numbers, bullets);
    EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(numbers->format().numberSuffix(), ".");
    EXPECT_EQ(block_of(doc, "second").textList(), numbers);
    EXPECT_EQ(block_of(doc, "done").textList(), nullptr);
    EXPECT_EQ(block_of(doc, "Shopping").textList(), nullptr);
    // The bullet's hang: text at \li, bullet before it.
    QTextCursor c(block_of(doc, "bread"));
    // start_indent is where the bullet stands and offset is the way from there to the text. Their
    // sum is the left margin: 360 + 360 = 720 twips, which the margin of 48 pixels below confirms.
    RtfParagraphFormat f = rtf_paragraph_format(c);
    EXPECT_EQ(f.numbering, 1);
    EXPECT_EQ(f.start_indent, 360);
    EXPECT_EQ(f.offset, 360);
    EXPECT_DOUBLE_EQ(block_of(doc, "bread").blockFormat().leftMargin(), 48.0);
}

// The same checks as for WordPad's lists, on a file that gives its markers as \listtext. The
// expected paragraphs hold the item texts without these markers; the kind of list shows in the
// style of the QTextList instead.
TEST(RtfReader, WordListsWithListTextBecomeLists) {
    QTextDocument doc;
    rtf_read(rtf_fixture("list_word.rtf"), doc);
    EXPECT_EQ(block_texts(doc),
              (std::vector<QString>{"Before the lists.", "apples", "pears", "step one", "step two", "After."}));
    QTextList* bullets = block_of(doc, "apples").textList();
    ASSERT_NE(bullets, nullptr);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(block_of(doc, "pears").textList(), bullets);
    QTextList* numbers = block_of(doc, "step one").textList();
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(block_of(doc, "step two").textList(), numbers);
    EXPECT_EQ(block_of(doc, "After.").textList(), nullptr);
    EXPECT_EQ(block_of(doc, "Before").textList(), nullptr);
    // Style sheet, list table and document information leave no text.
    EXPECT_EQ(doc.toPlainText().indexOf("Normal"), -1);
    EXPECT_EQ(doc.toPlainText().indexOf("Someone"), -1);
}

TEST(RtfReader, ListMarkersTellTheirKind) {
    struct Case {
        const char* marker;
        QTextListFormat::Style style;
        const char* before;
        const char* after;
    };
    // Some markers could be read in two ways. "C." is taken as a letter although C is also a roman
    // numeral, while "iv." is taken as roman. \'95 is the bullet of Windows-1252, and a plain
    // hyphen counts as a bullet too.
    const Case cases[] = {
        {"3)", QTextListFormat::ListDecimal, "", ")"},
        {"(b)", QTextListFormat::ListLowerAlpha, "(", ")"},
        {"C.", QTextListFormat::ListUpperAlpha, "", "."},
        {"iv.", QTextListFormat::ListLowerRoman, "", "."},
        {"\\'95", QTextListFormat::ListDisc, "", ""},
        {"-", QTextListFormat::ListDisc, "", ""},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        // For the first row this gives {\rtf1 {\listtext 3)\tab}\ls1 item\par}. \ls1 refers to a
        // list table that the text does not have, so the kind of list can be told from the marker
        // alone.
        rtf_read(std::string("{\\rtf1 {\\listtext ") + c.marker + "\\tab}\\ls1 item\\par}", doc);
        QTextList* list = doc.begin().textList();
        ASSERT_NE(list, nullptr) << c.marker;
        EXPECT_EQ(list->format().style(), c.style) << c.marker;
        // A bullet has no number to stand around, so the texts before and after are compared for
        // the numbered kinds.
        if (c.style != QTextListFormat::ListDisc) {
            EXPECT_EQ(list->format().numberPrefix(), c.before) << c.marker;
            EXPECT_EQ(list->format().numberSuffix(), c.after) << c.marker;
        }
        // The marker is used up in making the list; if it also stayed in the text, every item
        // would show it twice.
        EXPECT_EQ(doc.toPlainText(), "item") << c.marker;
    }
}

// The first paragraph mixes characters from Windows-1252 with Greek letters outside it. The second
// has a blank that does not break, literal braces and a backslash, and U+1F600, which a QString
// holds as two code units that must end up as a proper pair.
TEST(RtfReader, EightBitUnicodeAndSymbolCharacters) {
    QTextDocument doc;
    rtf_read(rtf_fixture("characters.rtf"), doc);
    EXPECT_EQ(block_texts(doc)[0], QString::fromUtf8("café € “quoted” α βγ end"));
    EXPECT_EQ(block_texts(doc)[1], QString::fromUtf8("—–•‘’“”\u00A0{}\\ \U0001F600"));
}

// Hidden text is left out too, and a section end ends a paragraph only when
// it has not ended already.
TEST(RtfReader, UnknownGroupsAreSkippedAndTheTextAroundThemKept) {
    QTextDocument doc;
    rtf_read(rtf_fixture("skipped.rtf"), doc);
    // The texts are compared blank for blank: the two blanks in "binary  done" and the one at the
    // start of " visible kept" belong to the expected result.
    EXPECT_EQ(block_texts(doc), (std::vector<QString>{"before after picture", "object result", "link text and more",
                                                      " visible kept", "binary  done", "shown", "after section"}));
    // The field result keeps its own format.
    EXPECT_TRUE(format_of(doc, "link text").fontUnderline());
}

TEST(RtfReader, TextThatIsNoRtfIsReadAsPlainWindowsText) {
    QTextDocument doc;
    // \r\n counts as one line end, and the one that closes the text adds no empty paragraph. The
    // bytes 0x93 and 0x94 are the curly quotes of Windows-1252; read as Latin-1 they would be
    // control characters.
    rtf_read("first line\r\nsecond \x93line\x94\r\n", doc);
    EXPECT_EQ(block_texts(doc), (std::vector<QString>{"first line", QString::fromUtf8("second “line”")}));
    // Reading an empty text into the same document must remove the two lines from before. One
    // block remains, as a QTextDocument has at least one.
    rtf_read("", doc);
    EXPECT_EQ(doc.blockCount(), 1);
    EXPECT_TRUE(doc.toPlainText().isEmpty());
}

TEST(RtfReader, ReadingReplacesTheWholeDocumentAndClearsItsUndo) {
    QTextDocument doc;
    QTextCursor(&doc).insertText("typed before");
    // Makes sure there is something to undo first; without it the later check that undo is gone
    // would pass even if reading cleared nothing.
    ASSERT_TRUE(doc.isUndoAvailable());
    rtf_read("{\\rtf1 new}", doc);
    EXPECT_EQ(doc.toPlainText(), "new");
    EXPECT_FALSE(doc.isUndoAvailable());
    // An empty undo history must not come from undo being switched off, or later typing in the
    // document could not be undone.
    EXPECT_TRUE(doc.isUndoRedoEnabled());
}

// One file that joins what the tests above check singly, so that features which work alone are
// also seen working next to each other. The margins of 48 pixels are 720 twips, half an inch.
TEST(RtfReader, AWordProcessorFileOpensWithItsFormatting) {
    QTextDocument doc;
    rtf_read(rtf_fixture("word_processor.rtf"), doc);
    QTextCharFormat title = format_of(doc, "Project notes");
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(title.fontPointSize(), 16.0);
    EXPECT_EQ(block_of(doc, "Project notes").blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(format_of(doc, "bold").fontWeight(), QFont::Bold);
    EXPECT_EQ(format_of(doc, "This").fontFamilies().toStringList(), QStringList{"Times New Roman"});
    EXPECT_EQ(format_of(doc, "red").foreground().color(), QColor(192, 0, 0));
    EXPECT_EQ(format_of(doc, "highlighted").background().color(), QColor(Qt::yellow));
    QTextBlockFormat quote = block_of(doc, "A quoted").blockFormat();
    EXPECT_EQ(quote.alignment(), Qt::AlignJustify);
    EXPECT_DOUBLE_EQ(quote.leftMargin(), 48.0);
    EXPECT_DOUBLE_EQ(quote.rightMargin(), 48.0);
    EXPECT_TRUE(format_of(doc, "A quoted").fontItalic());
    // Stops the test if the paragraph is in no list. Otherwise the comparison on the next line
    // would also pass for two paragraphs that both have none.
    ASSERT_NE(block_of(doc, "first bullet").textList(), nullptr);
    EXPECT_EQ(block_of(doc, "second bullet").textList(), block_of(doc, "first bullet").textList());
    EXPECT_EQ(block_of(doc, "numbered two").textList()->format().style(), QTextListFormat::ListDecimal);
    // The three fields are one paragraph with tabs between them, and the two tab positions checked
    // next place the second and third field.
    EXPECT_EQ(block_of(doc, "Ada").text(), "Ada\tAnalyst\t12");
    EXPECT_EQ(block_of(doc, "Ada").blockFormat().tabPositions().size(), 2);
    EXPECT_TRUE(format_of(doc, "by mail").fontUnderline());
    EXPECT_EQ(format_of(doc, "by mail").foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(block_of(doc, "Signed").text(), QString("Signed by mail") + QChar(0x2028) + "second line");
    // The count catches a stray empty paragraph that none of the searches by text would notice.
    EXPECT_EQ(doc.blockCount(), 10);
}

TEST(RtfPlainText, ParagraphsAndLineBreaksBecomeLineFeedsWithoutListMarkers) {
    struct Case {
        std::string rtf;
        std::string plain;
    };
    // The \par that ends the last paragraph adds no line feed, so "\par\par" leaves one for the
    // empty line. The result is Windows-1252: é is the byte 0xE9 and € is 0x80, while α has no
    // place there and becomes "?". A text that is no RTF passes through with \r\n made into \n.
    const Case cases[] = {
        {"{\\rtf1 one\\par two\\line three\\par}", "one\ntwo\nthree"},
        {"{\\rtf1 last paragraph mark only\\par}", "last paragraph mark only"},
        {"{\\rtf1 empty line after\\par\\par}", "empty line after\n"},
        {"{\\rtf1 caf\\'e9 \\u945? \\u8364?}", "caf\xE9 ? \x80"},
        {"{\\rtf1 a\\tab b}", "a\tb"},
        {"not rich\r\ntext", "not rich\ntext"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(rtf_plain_text(c.rtf), c.plain) << c.rtf;
    // The markers of bullets and numbers are not part of the plain text, so the items come out as
    // bare lines.
    EXPECT_EQ(rtf_plain_text(test::rtf_fixture("bullets_wordpad.rtf")), "Shopping:\nbread\nmilk\nfirst\nsecond\ndone");
}

TEST(RtfPlainText, OfASelection) {
    QTextDocument doc;
    rtf_read("{\\rtf1 one\\par {\\b two}\\line three\\par four}", doc);
    QTextCursor c(&doc);
    c.setPosition(2);
    // Breaks count as one character both in the plain text and in cursor positions, so the index
    // can serve as a position: "four" starts at 14 and the selection ends at 16. It starts at 2,
    // on the "e" of "one", and crosses two paragraph ends and one \line, all of which become line
    // feeds.
    c.setPosition(doc.toPlainText().indexOf("four") + 2, QTextCursor::KeepAnchor);
    EXPECT_EQ(rtf_selected_text(c), "e\ntwo\nthree\nfo");
}

}  // namespace
}  // namespace vp
