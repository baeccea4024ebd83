// The Analyzer's report: a plain-text editor the user may read, edit,
// select and copy. Lines wrap at its width; Enter breaks the line when the
// key is released (its press is swallowed) and carries the line's leading
// blanks and tabs to the new line. Its texts are UTF-8, as the analyses
// write them. Positions count from 1.
//
// The editor lays out a paragraph whole whenever it changes or comes into
// view, so a line of a megabyte (the Abstract's report is one line) would
// hold the window for a third of a second each time. A line longer than
// report_piece_chars characters is therefore held as pieces of about that
// many characters, each a paragraph of the editor that continues the one
// before it (marked in its block format), cut after a blank where the last
// part of the piece holds one: the line then costs the pieces written or
// shown, and on the screen each piece ends its line a little early.
// Wherever the text leaves the editor (the report's text, positions,
// the clipboard, a drag) the pieces are the one line again; a pasted or
// dropped long line is cut into pieces too, and the caret keys, Backspace
// and Delete pass over the break between two pieces as over no character.
// Pastes and drops bring text alone (platform/plain_text_editor.h): data
// without text leaves the report as it was.
#pragma once

#include <QElapsedTimer>
#include <QStringView>
#include <QPointer>

#include <string>
#include <string_view>
#include <utility>

#include "analysis/analyses.h"
#include "platform/plain_text_editor.h"

namespace vp {

inline constexpr int report_piece_chars = 4096;

class ReportEdit : public PlainTextEditor {
    Q_OBJECT

public:
    explicit ReportEdit(QWidget* parent = nullptr);

    std::string report_text() const;
    // Replaces the whole text; no change notification leaves the editor.
    void set_report_text(std::string_view text);
    // Inserts text at the caret, which then stands behind it.
    void insert_at_caret(std::string_view text);
    // Puts the caret at a position, 1 being the start.
    void move_caret(int position);
    // The selection as start and end positions; equal when nothing is selected.
    std::pair<int, int> selection_range() const;
    // Selects from position start up to position end.
    void select_range(int start, int end);
    // Breaks the line at the caret, carrying its leading blanks and tabs.
    void enter();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insert_pasted_text(const QString& text) override;

private:
    // Text at the cursor, its long lines in pieces.
    void insert_text(QTextCursor& c, QStringView text);
    // The report's text between two positions of the editor's document,
    // the breaks between pieces left out.
    QString plain_between(int from, int to) const;
    // The document's position for a count of the report's characters, and
    // back.
    int document_position(int index) const;
    int report_index(int position) const;
};

// The report as the analyses write it into the editor. Events run by time:
// at the first pump of an analysis, then once the last run lies
// report_pump_interval_ms back, however often the analysis asks. What the
// analysis appends is kept and handed to the editor at those times as far
// as its last whole line, or, of a line longer than report_block_chars
// bytes (the Abstract is one line), as far as its last blank; the rest at
// the end. It goes in by blocks of about report_block_chars bytes, each
// ending at the end of a line when one comes soon, else after a blank,
// with the events between them when they are due; a Stop then drops the
// rest: the report keeps what it shows. The editor is held weakly: once it
// is gone nothing is written. With the block that goes in and the
// painting of it, the window then waits well under a tenth of a second.
inline constexpr int report_pump_interval_ms = 35;
inline constexpr size_t report_block_chars = 8192;

class EditReport : public ReportSink {
public:
    EditReport(ReportEdit* edit, const AnalyzerState& st) : edit_(edit), st_(st) {}

    void set_text(std::string_view text) override;
    void append(std::string_view text) override { kept_.append(text); }
    void pump() override;
    bool due() override { return !clock_.isValid() || clock_.elapsed() >= report_pump_interval_ms; }
    void finish() override;

private:
    // Hands what is kept to the editor, block by block: with all, the whole
    // of it, else up to the end of its last line.
    void flush(bool all);
    void run_events();

    QPointer<ReportEdit> edit_;
    const AnalyzerState& st_;
    std::string kept_;
    QElapsedTimer clock_;
};

}  // namespace vp
