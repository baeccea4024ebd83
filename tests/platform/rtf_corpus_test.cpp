// Real RTF files from the test folders of two public RTF readers (see
// tests/fixtures/rtf-corpus/README.md), and a few written here for the code
// pages they lack: each reads with the characters another reader found in
// it, its list paragraphs show the numbers the file gives them, and what
// the writer makes of it reads back the same.
#include <QDir>
#include <QFile>
#include <QTextList>

#include "formats/rtf_model.h"
#include "platform/rtf.h"
#include "rtf_support.h"

namespace vp {
namespace {

QString corpus_dir() { return QString::fromUtf8(VORNPAD_FIXTURES) + u"/rtf-corpus"_qs; }

std::string file_bytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray b = f.readAll();
    return std::string(b.constData(), size_t(b.size()));
}

// The text with every run of blanks, tabs and line ends as one blank.
QString simplified(QString s) {
    s.replace(QChar(QChar::LineSeparator), u' ');
    s.replace(QChar(QChar::ParagraphSeparator), u' ');
    s.replace(QChar(0x00A0), u' ');
    return s.simplified();
}

QStringList corpus_files() {
    return QDir(corpus_dir()).entryList({u"*.rtf"_qs}, QDir::Files, QDir::Name);
}

TEST(RtfCorpus, HoldsFilesOfEveryCodePageItIsMeantToShow) {
    const QStringList files = corpus_files();
    EXPECT_GE(files.size(), 20);
    // cp1251, cp1250, cp1253, Shift-JIS, GBK, Thai, Mac Roman
    for (const char* name : {"Issue34.rtf", "own_cp1250_polish.rtf", "testGreekEncoding.rtf", "testMultiByteHex.rtf",
                             "Issue23.rtf", "own_gbk_hex.rtf", "own_cp874_thai.rtf", "char_upper_ranges_hex.rtf",
                             "own_macroman_raw.rtf"})
        EXPECT_TRUE(files.contains(QString::fromLatin1(name))) << name;
}

TEST(RtfCorpus, EveryFileReadsWithTheCharactersAnotherReaderFound) {
    for (const QString& name : corpus_files()) {
        SCOPED_TRACE(name.toStdString());
        QTextDocument doc;
        EXPECT_EQ(rtf_read(file_bytes(corpus_dir() + u'/' + name), doc), RtfCut::none);
        const QString text = simplified(doc.toPlainText());
        QFile ref(corpus_dir() + u'/' + name.chopped(4) + u".txt"_qs);
        ASSERT_TRUE(ref.open(QIODevice::ReadOnly)) << "no reference text";
        const QStringList lines = QString::fromUtf8(ref.readAll()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        for (const QString& line : lines)
            EXPECT_TRUE(text.contains(simplified(line))) << "missing \"" << line.toStdString() << "\" in \""
                                                         << text.left(2000).toStdString() << "\"";
        // No byte of the file became a replacement character.
        EXPECT_FALSE(text.contains(QChar(0xFFFD))) << text.toStdString();
    }
}

TEST(RtfCorpus, ReadWriteReadKeepsTextAndFormatsAndWritingTwiceGivesTheSameBytes) {
    for (const QString& name : corpus_files()) {
        SCOPED_TRACE(name.toStdString());
        QTextDocument first;
        rtf_read(file_bytes(corpus_dir() + u'/' + name), first);
        const std::string once = rtf_write(first);
        EXPECT_EQ(rtf_write(first), once);
        QTextDocument second;
        EXPECT_EQ(rtf_read(once, second), RtfCut::none);
        EXPECT_EQ(second.toPlainText(), first.toPlainText());
        EXPECT_EQ(second.blockCount(), first.blockCount());
        // The formats of every character, as the writer sees them, survive.
        EXPECT_EQ(rtf_write(second), once);
        // So do the lists: the same paragraphs are list items.
        for (QTextBlock a = first.begin(), b = second.begin(); a.isValid() && b.isValid(); a = a.next(), b = b.next())
            EXPECT_EQ(a.textList() != nullptr, b.textList() != nullptr) << a.text().toStdString();
    }
}

TEST(RtfCorpus, PageBreaksCapitalsListsAndSymbolsShowAsTheFileMeansThem) {
    auto read = [](QTextDocument& doc, const char* name) {
        rtf_read(file_bytes(corpus_dir() + u'/' + QString::fromLatin1(name)), doc);
    };
    QTextDocument page;
    read(page, "simple_page_break1.rtf");
    EXPECT_NE(test::block_of(page, u"second page"_qs).blockNumber(), test::block_of(page, u"Hello world"_qs).blockNumber());
    QTextDocument caps;
    read(caps, "caps_mixed.rtf");
    EXPECT_TRUE(caps.toPlainText().startsWith(u"CAPS non-caps"_qs)) << caps.toPlainText().toStdString();
    // Word's numbered list: "Third point" continues the list of "this is a
    // list" across the level below it.
    QTextDocument nested;
    read(nested, "nested_lists_indents.rtf");
    QTextBlock third = test::block_of(nested, u"Third point"_qs);
    QTextBlock first = test::block_of(nested, u"this is a list"_qs);
    ASSERT_TRUE(third.textList() && first.textList());
    EXPECT_EQ(third.textList(), first.textList());
    EXPECT_EQ(third.textList()->itemText(third), u"3."_qs);
}

TEST(RtfCorpus, EveryListParagraphShowsTheNumberItsFileGivesIt) {
    for (const QString& name : corpus_files()) {
        SCOPED_TRACE(name.toStdString());
        const std::string bytes = file_bytes(corpus_dir() + u'/' + name);
        const rtf::Text text = rtf::parse(bytes);
        QTextDocument doc;
        rtf_read(bytes, doc);
        ASSERT_EQ(size_t(doc.blockCount()), text.paragraphs.size());
        QTextBlock b = doc.begin();
        for (const rtf::Paragraph& p : text.paragraphs) {
            const rtf::ParaProps& para = p.para;
            if (para.list == rtf::ListKind::none || para.list == rtf::ListKind::bullet)
                EXPECT_EQ(rtf_list_marker(b), QString()) << b.text().toStdString();
            else if (para.number > 0)
                EXPECT_EQ(rtf_list_marker(b), para.before + rtf::list_number(para.list, para.number) + para.after)
                    << b.text().toStdString();
            b = b.next();
        }
    }
    // Where the numbers go on as the file's own markers say.
    struct Shown {
        const char* file;
        QString paragraph;
        QString marker;
    };
    const Shown shown[] = {
        {"Issue46.rtf", u"Align left :"_qs, u"I."_qs},
        {"Issue46.rtf", u"The text you are reading is aligned left"_qs, QString()},
        {"Issue46.rtf", u"Align right:"_qs, u"II."_qs},
        {"Issue46.rtf", u"Align justified:"_qs, u"IV."_qs},
        {"list_in_table.rtf", u"likewise"_qs, u"4."_qs},
        {"list_in_table.rtf", u"item 2"_qs, u"2."_qs},
        {"lists_with_breaks.rtf", u"cell one"_qs, u"7."_qs},
        {"lists_with_breaks.rtf", u"after table"_qs, u"10."_qs},
    };
    for (const Shown& c : shown) {
        QTextDocument doc;
        rtf_read(file_bytes(corpus_dir() + u'/' + QString::fromLatin1(c.file)), doc);
        EXPECT_EQ(rtf_list_marker(test::block_of(doc, c.paragraph)), c.marker) << c.file << ": " << c.paragraph.toStdString();
    }
}

}  // namespace
}  // namespace vp
