// The Analyzer's report: a plain-text editor the user may read, edit,
// select and copy. Lines wrap at its width; Enter breaks the line when the
// key is released (its press is swallowed) and carries the line's leading
// blanks and tabs to the new line. Its texts are UTF-8, as the analyses
// write them. Positions count from 1.
#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>

#include <string>
#include <string_view>
#include <utility>

#include "analysis/analyses.h"

namespace vp {

class ReportEdit : public QPlainTextEdit {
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
};

// The report as the analyses write it into the editor. Events run by time:
// at the first pump of an analysis, then once the last run lies
// report_pump_interval_ms back, however often the analysis asks. What the
// analysis appends is kept and handed to the editor at those times as far
// as its last whole line, the rest at the end: the editor lays a changed
// line out again whole, so a line goes in once, however long it grows (the
// Abstract is one line). It goes in by blocks of whole lines of about
// report_block_chars characters, with the events between them when they are
// due; a Stop then drops the rest: the report keeps what it shows. The
// editor is held weakly: once it is gone nothing is written.
inline constexpr int report_pump_interval_ms = 50;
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
