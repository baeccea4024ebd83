// The editor of the plain text windows: a QPlainTextEdit that holds the
// program's 8-bit text (Windows-1252 bytes) with its hypertext fields, or,
// for a UTF-8 text file, UTF-8 bytes. A Windows-1252 editor refuses a
// character the code page lacks where it is typed or pasted, so that no
// character becomes '?' unseen.
//
// The document holds only what is shown: each field's visible text carries
// a character format naming the field (an id of its own and its hidden
// text) and is underlined; the markers and hidden texts are rebuilt from
// those formats whenever the stored text is asked for. Every position the
// operations take or give is a stored position (textwin/hypertext.h),
// counted from 1.
//
// Qt keeps a block of its document for every line, and at the first change
// of the editor's width a layout object for every block: some 500 bytes a
// line, more than the line itself, in a long text of short lines. So lines
// that go in together share a block, joined by line separators (U+2028,
// which the editor shows as a line break), until the block holds about
// block_chars characters; the next line feed makes a block of its own. A
// line break the user makes (Enter) is a block of its own too. Wherever the
// text is read, either is one line feed of the stored text. A UTF-8 text
// that holds line separators of its own keeps a block per line, and reads
// them as they are; in a text whose lines are joined, a line separator
// typed or pasted is refused, as a character Windows-1252 lacks is.
//
// A read-only editor refuses every operation that changes the text: it
// answers false and changes nothing.
#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "textwin/hypertext.h"

namespace vp {

// The clipboard format that carries a copied text with its fields.
inline constexpr const char* hypertext_mime_type = "application/x-vornpad-hypertext";

class HyperEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    // With hypertext false the editor keeps no fields: markers are shown as
    // blanks and no field can be made.
    explicit HyperEditor(bool hypertext, QWidget* parent = nullptr);

    bool hypertext() const { return hypertext_; }
    // Whether the stored text is UTF-8 rather than Windows-1252. Set it
    // before the text.
    bool utf8() const { return utf8_; }
    void set_utf8(bool on) {
        utf8_ = on;
        kept_.reset();
    }
    // Whether a UTF-8 file began with the byte order mark, which its writing
    // then keeps.
    bool utf8_bom() const { return utf8_bom_; }
    void set_utf8_bom(bool on) { utf8_bom_ = on; }
    // Replaces the whole text; the editor is then unmodified, without undo.
    // Answers whether bytes had to be replaced (see hyper_parse).
    bool set_stored_text(std::string_view stored);
    // The same in pieces, for a long text that goes in while the program
    // answers between the pieces (textwin/tw_load.h): begin_fill empties the
    // editor, each add_stored adds the next piece of the stored text, cut
    // where hyper_cut cuts, and end_fill leaves the editor as
    // set_stored_text does. add_stored answers whether bytes of its piece
    // had to be replaced. begin_fill is given the whole text that goes in.
    void begin_fill(std::string_view whole);
    bool add_stored(std::string_view piece);
    void end_fill();
    std::string stored_text() const { return std::string(stored_view()); }
    // The stored text without a copy, valid until the text next changes.
    std::string_view stored_view() const { return kept().stored; }
    const HyperPositions& positions() const { return kept().positions; }
    // Whether the stored text is shorter than n bytes, without making it
    // when what is shown is already that long.
    bool stored_shorter_than(size_t n) const;
    // The stored text read a stretch at a time, for a long text written out
    // while the program answers (textwin/tw_save.h), without the whole of
    // it in memory at once: appends to out the stored bytes of the shown
    // text from `from` (0, or where the last stretch ended) to about
    // `want`, and answers where the stretch ended: a place where it cuts no
    // field and no character, shown_end() after the last. The stretches one
    // after the other make the stored text. unstorable is set to the first
    // character of the stretch that the stored text cannot hold (none for
    // UTF-8), as "U+XXXX", and is left as it was when there is none.
    int add_stored_stretch(int from, int want, std::string& out, std::string& unstorable) const;
    // The end of the shown text: the number of its characters.
    int shown_end() const { return document()->characterCount() - 1; }

    int32_t caret() const;
    void go_to(int32_t pos);
    // The caret's line and column (visible characters), from 1.
    std::pair<int32_t, int32_t> line_col() const;
    // How many characters a block gathers before the next line feed makes
    // a block of its own.
    static constexpr int block_chars = 1024;
    void caret_left();
    // To the start of the last line.
    void caret_to_end();
    bool select_word();
    // Start and end (the position after the last selected byte); both the
    // caret without a selection.
    std::pair<int32_t, int32_t> selection() const;
    // The stored bytes from start up to, not including, end.
    std::string range_text(int32_t start, int32_t end) const;
    void select(int32_t start, int32_t end);
    // Selects the whole text, as select(1, its stored length + 1) does,
    // without making its stored form.
    void select_whole_text();
    // Whether the caret stands between two shown characters of one field
    // (after its first, before its last), as the stored text tells it.
    bool caret_inside_field() const;
    // Puts the caret at the start of the first field at or after the shown
    // position from; false when no field follows.
    bool go_to_field_from(int from);
    // Inserts stored text (fields included) at pos; broken markers and
    // control characters are repaired as on loading.
    bool paste_at(int32_t pos, std::string_view stored);
    bool delete_selection();
    void new_line();
    // Makes the selection a field with the hidden text. Refused without a
    // selection, across lines, over a field, or without hypertext.
    bool make_field(const std::string& hidden);
    // Removes the field before one of whose visible characters the caret
    // stands, keeping its visible text.
    bool remove_field();
    bool upper_case();
    bool lower_case();
    bool cut_selection();
    bool paste_clipboard();
    // Delete: the selection, else the character after the caret.
    bool delete_forward();

    bool is_modified() const;
    void clear_modified();
    std::pair<bool, bool> undo_state() const;

    // A left double-click without Shift that leaves the caret between two
    // visible characters of a field calls this with the field's hidden
    // text; any other double-click selects the word.
    std::function<void(const std::string& hidden)> on_field_double_click;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    // Runs of the shown characters from..to (0-based document positions).
    // unstorable, when given and empty, is set as add_stored_stretch sets it.
    // The first run of plain text takes over room's memory, when given.
    std::vector<HyperRun> runs_between(int from, int to, std::string* unstorable = nullptr,
                                       std::string* room = nullptr) const;
    // The first place at or after want where a stretch may end (see
    // add_stored_stretch).
    int stretch_end(int want) const;
    // The shown characters from..to of one block.
    QString text_between(int from, int to) const;
    // Appends the stored form of shown text to out; with unstorable, sets
    // it as add_stored_stretch does.
    void append_stored(std::string& out, QStringView shown, std::string* unstorable) const;
    int shown_of(int32_t stored) const;
    void insert_runs(QTextCursor& c, const std::vector<HyperRun>& runs, const QTextCharFormat* inside_field);
    // The shown text of stored plain text, its line feeds made line
    // separators while the block they go into (in_block characters so far)
    // is short.
    QString shown_lines(std::string_view stored, int& in_block) const;
    // The line around the shown position: its first position and the
    // position of its end (its line separator or block end).
    std::pair<int, int> line_at(int shown) const;
    QTextCharFormat format_at(int shown) const;
    bool change_case(bool upper);
    void stop_field_growth();
    QString shown_text(std::string_view stored) const;
    std::string stored_bytes(const QString& shown) const;
    // Whether the text can go into the stored text; else says so and
    // answers false.
    bool accepts(const QString& text) const;

    // The stored form of the whole text, made again only after the text
    // (or a format) changed: reading the text, the caret and positions
    // again and again costs nothing more while the text stays as it is.
    struct Kept {
        std::string stored;
        HyperPositions positions;
    };
    const Kept& kept() const;
    // The text changed: the kept form goes, its memory kept for the next.
    void forget_kept();
    // Whether a UTF-8 text holds a line separator of its own, which the
    // editor keeps apart from the separators it joins lines with.
    bool holds_line_separator(std::string_view stored) const;

    bool hypertext_;
    mutable std::optional<Kept> kept_;
    // The memory of the last stored text, for the next one: a long text
    // made again after each change costs no fresh pages of memory then.
    mutable std::string room_;
    // Whether line feeds may become line separators (see above).
    bool joins_ = true;
    // Where add_stored puts the next piece.
    std::optional<QTextCursor> fill_;
    // The caret is to be scrolled to once the editor is shown.
    bool caret_on_show_ = false;
    // A press soon after a double-click near it selects the line (Qt would
    // select the whole block).
    QElapsedTimer double_click_;
    QPoint double_click_at_;
    bool utf8_ = false;
    bool utf8_bom_ = false;
    int next_field_id_ = 1;
};

}  // namespace vp
