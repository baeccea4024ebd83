// The Analyzer's report editor with lines longer than a piece: held as
// pieces of the editor's document, read, addressed, copied, pasted and
// edited as the one line they are.
#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include "analysis/analyses.h"
#include "analysiswin/report_edit.h"
#include "formats/codec.h"

namespace vp {
namespace {

std::string words(size_t bytes, const char* word = "word") {
    std::string s;
    while (s.size() < bytes) s += std::string(" ") + word + std::to_string(s.size() % 97);
    return s;
}

// Long texts compared, a failure showing where they part.
::testing::AssertionResult same(const std::string& a, const std::string& b) {
    if (a == b) return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at "
                                         << i << ": \"" << a.substr(i, 40) << "\" and \"" << b.substr(i, 40) << "\"";
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The lines of the report as the editor holds them: none longer than a
// piece, none beginning inside a character.
void expect_pieces(const ReportEdit& e, int at_least) {
    EXPECT_GE(e.document()->blockCount(), at_least);
    for (QTextBlock b = e.document()->begin(); b.isValid(); b = b.next()) {
        EXPECT_LE(b.length() - 1, report_piece_chars) << b.blockNumber();
        if (!b.text().isEmpty()) EXPECT_FALSE(b.text().front().isLowSurrogate()) << b.blockNumber();
    }
}

struct LongText {
    const char* name;
    std::string text;
    int blocks;  // at least
};
void PrintTo(const LongText& c, std::ostream* os) { *os << c.name; }

class ReportPieces : public ::testing::TestWithParam<LongText> {
protected:
    ReportPieces() { edit.resize(400, 300); }
    ReportEdit edit;
};

TEST_P(ReportPieces, AreReadAsTheTextWrittenWhetherSetOrInsertedInParts) {
    const LongText& c = GetParam();
    edit.set_report_text(c.text);
    EXPECT_TRUE(same(edit.report_text(), c.text));
    expect_pieces(edit, c.blocks);

    // The same text written in parts of random sizes (never inside a
    // character), as an analysis writes it.
    edit.set_report_text("");
    std::mt19937 random(7);
    for (size_t at = 0; at < c.text.size();) {
        size_t n = std::min(c.text.size() - at, size_t(1 + random() % 20000));
        while (at + n < c.text.size() && (static_cast<unsigned char>(c.text[at + n]) & 0xC0) == 0x80) ++n;
        edit.insert_at_caret(std::string_view(c.text).substr(at, n));
        at += n;
    }
    EXPECT_TRUE(same(edit.report_text(), c.text));
    expect_pieces(edit, c.blocks);

    // Select all and copy: the clipboard holds the one text.
    QApplication::clipboard()->clear();
    edit.selectAll();
    edit.copy();
    EXPECT_TRUE(same(to_utf8(QApplication::clipboard()->text()), c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReportPieces,
    ::testing::Values(LongText{"one_line_of_words", words(100000), 100000 / report_piece_chars + 1},
                      LongText{"one_line_without_blanks", std::string(50000, 'a'), 50000 / report_piece_chars + 1},
                      LongText{"long_and_short_lines", "first\n" + words(30000) + "\nshort\n\n" + words(20000) + "\nlast",
                               6 + 30000 / report_piece_chars},
                      LongText{"two_byte_letters", repeat(" \xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", 8000),
                               (8000 * 7) / report_piece_chars + 1},
                      LongText{"characters_of_two_code_units", repeat("\xf0\x9f\x98\x80", 30000),
                               (30000 * 2) / report_piece_chars + 1}),
    [](const ::testing::TestParamInfo<LongText>& info) { return std::string(info.param.name); });

class ReportPiecesEdited : public ::testing::Test {
protected:
    ReportPiecesEdited() {
        edit.resize(400, 300);
        edit.set_report_text(all);
    }
    // Where the second piece begins, as a position of the report (from 1):
    // the break before it is no character of the report.
    int second_piece() const { return edit.document()->begin().next().position(); }
    void key(Qt::Key k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &release);
    }
    const std::string all = "  x" + words(30000);
    ReportEdit edit;
};

TEST_F(ReportPiecesEdited, PositionsAndSelectionsCountTheReportsCharacters) {
    const int p = second_piece();
    for (int at : {1, p - 1, p, p + 1, int(all.size()) + 1}) {
        edit.move_caret(at);
        EXPECT_EQ(edit.selection_range(), std::make_pair(at, at)) << at;
    }
    for (auto [from, to] : {std::pair{p - 5, p + 5}, std::pair{1, int(all.size()) + 1}, std::pair{p, p + 1}}) {
        edit.select_range(from, to);
        EXPECT_EQ(edit.selection_range(), std::make_pair(from, to));
        QApplication::clipboard()->clear();
        edit.copy();
        EXPECT_TRUE(same(to_utf8(QApplication::clipboard()->text()), all.substr(size_t(from - 1), size_t(to - from))));
    }
}

TEST_F(ReportPiecesEdited, TheKeysPassOverTheBreakBetweenPiecesAsOverNoCharacter) {
    const size_t p = size_t(second_piece());
    // The caret keys step one character of the report at a time.
    edit.move_caret(int(p) - 1);
    key(Qt::Key_Right);
    EXPECT_EQ(edit.selection_range().first, int(p));
    key(Qt::Key_Right);
    EXPECT_EQ(edit.selection_range().first, int(p) + 1);
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(edit.selection_range().first, int(p) - 1);
    // Backspace at the start of a piece and Delete at the end of one each
    // remove one character.
    QTextCursor c = edit.textCursor();
    c.setPosition(edit.document()->begin().next().position());
    edit.setTextCursor(c);
    key(Qt::Key_Backspace);
    std::string expected = all;
    expected.erase(p - 2, 1);
    EXPECT_TRUE(same(edit.report_text(), expected));
    edit.set_report_text(all);
    c = edit.textCursor();
    c.setPosition(edit.document()->begin().next().position() - 1);
    edit.setTextCursor(c);
    key(Qt::Key_Delete);
    expected = all;
    expected.erase(p - 1, 1);
    EXPECT_TRUE(same(edit.report_text(), expected));
}

TEST_F(ReportPiecesEdited, EnterInALaterPieceBreaksTheLineWithItsIndent) {
    const int at = second_piece() + 3;
    edit.move_caret(at);
    edit.enter();
    EXPECT_TRUE(same(edit.report_text(), all.substr(0, size_t(at - 1)) + "\n  " + all.substr(size_t(at - 1))));
    EXPECT_EQ(edit.selection_range().first, at + 3);
}

TEST_F(ReportPiecesEdited, APastedLongLineGoesInPiecesAndItsLineBreaksStay) {
    edit.set_report_text("ab");
    edit.move_caret(2);
    const std::string pasted = words(20000) + "\nnext line";  // 3 pieces and a line
    QApplication::clipboard()->setText(QString::fromStdString(pasted));
    edit.paste();
    EXPECT_TRUE(same(edit.report_text(), "a" + pasted + "b"));
    expect_pieces(edit, 2 + 20000 / report_piece_chars);
}

// Data without text, on the clipboard or dropped (no format at all, as the
// X11 clipboard offers when no program owns it, or a picture alone), leaves
// the report and its selection as they were, by Ctrl+V, Shift+Insert, the
// editor's paste and a drop alike; text goes in place of the selection.
TEST(ReportPastes, TakeTextAloneAndLeaveTheReportAsItWasWithout) {
    struct Data {
        const char* name;
        std::function<QMimeData*()> make;
        const char* expected;
    };
    const Data data[] = {
        {"no format", [] { return new QMimeData; }, "a report"},
        {"a picture",
         [] {
             auto* d = new QMimeData;
             QImage picture(4, 4, QImage::Format_RGB32);
             picture.fill(Qt::red);
             d->setImageData(picture);
             return d;
         },
         "a report"},
        {"text", [] { auto* d = new QMimeData; d->setText("pasted"); return d; }, "a pasted"},
    };
    const std::pair<const char*, std::function<void(ReportEdit&, const QMimeData*)>> ways[] = {
        {"Ctrl+V",
         [](ReportEdit& e, const QMimeData*) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "");
             QCoreApplication::sendEvent(&e, &press);
         }},
        {"Shift+Insert",
         [](ReportEdit& e, const QMimeData*) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
             QCoreApplication::sendEvent(&e, &press);
         }},
        {"paste", [](ReportEdit& e, const QMimeData*) { e.paste(); }},
        {"drop",
         [](ReportEdit& e, const QMimeData* d) {
             const QPoint at(e.viewport()->width() - 5, e.viewport()->height() - 5);
             QDragEnterEvent enter(at, Qt::CopyAction, d, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(e.viewport(), &enter);
             QDragMoveEvent move(at, Qt::CopyAction, d, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(e.viewport(), &move);
             QDropEvent drop(at, Qt::CopyAction, d, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(e.viewport(), &drop);
         }},
    };
    for (const Data& d : data) {
        for (const auto& [way, act] : ways) {
            SCOPED_TRACE(std::string(d.name) + " by " + way);
            ReportEdit edit;
            edit.resize(400, 300);
            edit.set_report_text("a report");
            edit.select_range(3, 9);
            QApplication::clipboard()->setMimeData(d.make());
            const std::unique_ptr<QMimeData> dropped(d.make());
            act(edit, dropped.get());
            if (std::string_view(way) == "drop" && std::string_view(d.name) == "text") {
                // A drop goes where it falls, here behind the report.
                EXPECT_EQ(edit.report_text(), "a reportpasted");
            } else {
                EXPECT_EQ(edit.report_text(), d.expected);
            }
        }
    }
    QApplication::clipboard()->clear();
}

// An analysis that writes one long line: the report shows it as written,
// in pieces, after its last pump and at its end.
TEST(EditReportOfALongLine, HandsItOverInPieces) {
    ReportEdit edit;
    AnalyzerState st;
    EditReport out(&edit, st);
    const std::string line = words(60000);
    for (size_t at = 0; at < line.size(); at += 1000) {
        out.append(std::string_view(line).substr(at, 1000));
        out.pump();
    }
    out.finish();
    EXPECT_TRUE(same(edit.report_text(), line));
    expect_pieces(edit, 60000 / report_piece_chars + 1);
}

}  // namespace
}  // namespace vp
