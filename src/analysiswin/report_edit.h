// The Analyzer's report: a plain-text editor the user may read, edit,
// select and copy. Lines wrap at its width; Enter breaks the line when the
// key is released (its press is swallowed) and carries the line's leading
// blanks and tabs to the new line. Positions count from 1.
#pragma once

#include <QPlainTextEdit>

#include <string>
#include <string_view>
#include <utility>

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

}  // namespace vp
