// Code pages of rich text: the reader takes every byte in the code page its
// font or the document names and keeps the text as Unicode; the writer
// writes what Windows-1252 cannot hold as \uN with a fallback.
#include <QStringDecoder>

#include "formats/code_pages.h"
#include "platform/rtf.h"
#include "formats/rtf_model.h"
#include "rtf_support.h"

namespace vp {
namespace {

// Takes the text alone from a fresh document, so formats and the reader's return value play no
// part in the comparisons that use it.
QString read_text(const std::string& rtf) {
    QTextDocument doc;
    rtf_read(rtf, doc);
    return doc.toPlainText();
}

TEST(CodePages, EachNamedPageHasAConverterAndDecodesItsBytes) {
    struct Case {
        int page;
        std::string bytes;
        QString text;
    };
    // In the two-byte pages a byte's meaning depends on its neighbour: in 932 the bytes 96 7B are
    // 本, though 7B alone is an opening brace. Pages 936 and 950 reach the same text from different
    // bytes, so mixing the two up would show.
    const Case cases[] = {
        {1250, "\xaf\xf3\xb3\xe6", u"Żółć"_qs},
        {1251, "\xcf\xf0\xe8\xe2\xe5\xf2", u"Привет"_qs},
        {1253, "\xca\xe1\xeb\xe7", u"Καλη"_qs},
        {1254, "\xd0\xfe\xdd", u"Ğşİ"_qs},
        {1255, "\xf9\xec\xe5\xed", u"שלום"_qs},
        {1256, "\xe3\xd1\xcd\xc8\xc7", u"مرحبا"_qs},
        {1257, "\xc0\xe8", u"Ąč"_qs},
        {874, "\xca\xc7\xd1\xca\xb4\xd5", u"สวัสดี"_qs},
        {932, "\x93\xfa\x96\x7b", u"日本"_qs},
        {936, "\xd6\xd0\xce\xc4", u"中文"_qs},
        {949, "\xc7\xd1\xb1\xdb", u"한글"_qs},
        {950, "\xa4\xa4\xa4\xe5", u"中文"_qs},
        {10000, "\x8e\xa5\xd2\xd3", u"é•“”"_qs},
        {10007, "\x8f\xf0\xe8", u"При"_qs},
        {437, "\x82\xb0", u"é░"_qs},
        {850, "\x82\xb5", u"éÁ"_qs},
        {1252, "\x80\xe9", u"€é"_qs},
        {code_page_symbol, "\x61\x44\xa5", u"αΔ∞"_qs},
        {code_page_utf8, "\xc3\xa9", u"é"_qs},
        {12345, "\x80", u"€"_qs},  // a page nothing knows reads as Windows-1252
    };
    for (const Case& c : cases) {
        EXPECT_EQ(code_page_decode(c.page, c.bytes), c.text) << c.page;
        // Decoding and being known are separate questions: 12345 decodes through the fallback and
        // still has to report itself unknown.
        if (c.page != 12345) EXPECT_TRUE(code_page_known(c.page)) << c.page;
    }
    EXPECT_FALSE(code_page_known(12345));
}

TEST(CodePages, OwnTablesAgreeWithQtWhereBothHaveThePage) {
    for (int page : {874, 1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258}) {
        // Asserted before the loop below reads through the pointer. ASSERT ends the whole test, so
        // pages later in the list go unchecked after a failure.
        const std::array<char16_t, 128>* table = code_page_table(page);
        ASSERT_TRUE(table) << page;
        QStringDecoder qt(code_page_qt_name(page));
        ASSERT_TRUE(qt.isValid()) << page;
        // The table has 128 entries for the upper half only, so byte 0xCF is found at entry 0x4F.
        for (int b = 0x80; b < 0x100; ++b) {
            if ((*table)[size_t(b - 0x80)] == 0xFFFD) continue;  // unassigned: converters differ
            const char byte = char(b);
            // One decoder can take the bytes in turn because these are single-byte pages: nothing
            // is carried over from one byte to the next.
            const QString from_qt = qt.decode(QByteArrayView(&byte, 1));
            EXPECT_EQ(QString(QChar((*table)[size_t(b - 0x80)])), from_qt) << page << " byte " << b;
        }
    }
}

TEST(CodePages, FontCharacterSetsNameTheirPages) {
    // A result of 0 means that the character set names no page: 1 gives it, and so does 99, which
    // is not a listed set. Character set 0 is different and does name one, 1252.
    const std::pair<int, int> cases[] = {{0, 1252}, {1, 0}, {2, code_page_symbol}, {77, 10000}, {128, 932},
                                         {129, 949}, {134, 936}, {136, 950}, {161, 1253}, {162, 1254},
                                         {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},
                                         {238, 1250}, {255, 850}, {99, 0}};
    for (auto [charset, page] : cases) EXPECT_EQ(code_page_of_charset(charset), page) << charset;
}

TEST(RtfCodePages, BytesReadInTheCodePageOfTheirFontOrDocument) {
    struct Case {
        const char* what;
        std::string rtf;
        QString text;
    };
    const Case cases[] = {
        {"document page", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}", u"Привет"_qs},
        {"raw bytes of the document page", "{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8}", u"При"_qs},
        {"font character set over the document page",
         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Arial CE;}}\\f0 \\'e9\\f1 \\'e6}", u"éć"_qs},
        {"charset 0 is Windows-1252 whatever the document page",
         "{\\rtf1\\ansi\\ansicpg950{\\fonttbl{\\f0\\fcharset0 Lucida;}}\\f0 \\'a9}", u"©"_qs},
        {"a font's \\cpg", "{\\rtf1{\\fonttbl{\\f0\\cpg1253 Greek;}}\\f0 \\'c1}", u"Α"_qs},
        {"\\mac", "{\\rtf1\\mac \\'8e\\'d2x\\'d3}", u"é“x”"_qs},
        {"\\pc", "{\\rtf1\\pc \\'82}", u"é"_qs},
        {"two-byte pairs", "{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b}", u"日本"_qs},
        {"a second byte written as text", "{\\rtf1\\ansi\\ansicpg932 \\'83e\\'83L}", u"テキ"_qs},
        {"a second byte that is an escaped backslash or brace",
         "{\\rtf1\\ansi\\ansicpg932 \\'83\\\\\\'96\\{x}", u"ソ本x"_qs},
        {"raw two-byte text", "{\\rtf1\\ansi\\ansicpg936 \xd6\xd0\xce\xc4}", u"中文"_qs},
        {"a pair cut by a group is no character", "{\\rtf1\\ansi\\ansicpg932 {\\'93}x}", u"\uFFFDx"_qs},
        {"\\u with a two-byte fallback", "{\\rtf1\\ansi\\ansicpg936\\uc2 \\u20013\\'d6\\'d0 x}", u"中 x"_qs},
        {"Symbol font bytes", "{\\rtf1{\\fonttbl{\\f0 Times;}{\\f1\\fcharset2 Symbol;}}\\f1 a\\'b7\\f0 a}", u"α•a"_qs},
        {"Symbol font private-use characters",
         "{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}\\f1 \\u-4031\\'41\\u-3931\\'a5}", u"Α∞"_qs},
        {"other symbol fonts keep Windows-1252", "{\\rtf1{\\fonttbl{\\f1\\fcharset2 Wingdings;}}\\f1 a\\'a7}", u"a§"_qs},
        {"unknown \\ansicpg keeps Windows-1252", "{\\rtf1\\ansi\\ansicpg4242 \\'e9}", u"é"_qs},
    };
    for (const Case& c : cases) EXPECT_EQ(read_text(c.rtf), c.text) << c.what;
}

TEST(RtfCodePages, FontNamesAreReadInTheirOwnCharacterSet) {
    QTextDocument doc;
    // The document page is 1252, so the name comes out right only if character set 128 already
    // applies inside the font table: 82 6C and 82 72 are the full-width M and S. The x is there to
    // carry the font, so that its format can be looked up.
    rtf_read("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset128 \\'82\\'6c\\'82\\'72 Mincho;}}\\f0 x}", doc);
    EXPECT_EQ(test::format_of(doc, "x").fontFamilies().toStringList(), QStringList{u"ＭＳ Mincho"_qs});
}

TEST(RtfCodePages, TheWriterKeepsEveryCharacterAndReadsBackTheSame) {
    QTextDocument doc;
    rtf_read("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial Cyr;}}\\f0 \\'cf\\'f0\\'e8 caf\\u233\\'e9}", doc);
    const std::string once = rtf_write(doc);
    // Cyrillic is no character of the written code page: \uN with a fallback.
    EXPECT_NE(once.find("\\u1055?"), std::string::npos) << once;
    // The source byte must not be passed through: in Windows-1252 CF is Ï, not П.
    EXPECT_EQ(once.find("\\'cf"), std::string::npos) << once;
    QTextDocument again;
    rtf_read(once, again);
    EXPECT_EQ(again.toPlainText(), u"При café"_qs);
    // Writing the reread document gives the same bytes, so a second trip through the file loses
    // nothing more than the first.
    EXPECT_EQ(rtf_write(again), once);
    // Characters beyond the 16 bits of \uN are written as their two halves.
    doc.setPlainText(u"a\U0001F600b"_qs);
    QTextDocument emoji;
    rtf_read(rtf_write(doc), emoji);
    // The halves are 0xD83D and 0xDE00. They form one character only when they end up side by
    // side, so a fallback left between them would fail here.
    EXPECT_EQ(emoji.toPlainText(), u"a\U0001F600b"_qs);
}

}  // namespace
}  // namespace vp
