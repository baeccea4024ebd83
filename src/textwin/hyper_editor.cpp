/*
 * Holds a text with fields, each a visible part and a hidden part, in a Qt plain-text document and
 * turns it back into its stored bytes. Loading runs from the stored text through parsed runs into
 * formatted characters; saving, copying and position lookups walk the document's fragments back
 * into runs. The stored form and its position map are built on demand and dropped at the next
 * document change. Positions that callers pass count stored text from 1, those of the document
 * count shown characters from 0. Edits are refused while the editor is read-only, and typed or
 * pasted text the stored form cannot hold is turned away.
 */
#include "textwin/hyper_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>

#include "formats/codec.h"
#include "platform/cp1252_input.h"

namespace vp {

namespace {

// A field has no object of its own: it exists only as these properties on the format of its
// characters. An edit that replaces characters must carry their format along, or the field is
// lost.
constexpr int prop_field_id = QTextFormat::UserProperty + 1;
constexpr int prop_field_hidden = QTextFormat::UserProperty + 2;
constexpr int prop_field_empty = QTextFormat::UserProperty + 3;
// What an empty field shows: a character without width.
constexpr char16_t empty_field_char = 0x200B;

// A format without the property gives 0, so 0 means plain text and no field may be given the id 0.
int field_id(const QTextCharFormat& f) { return f.property(prop_field_id).toInt(); }

QTextCharFormat field_format(int id, const std::string& hidden, bool empty) {
    QTextCharFormat f;
    f.setFontUnderline(true);
    f.setProperty(prop_field_id, id);
    // The hidden text is kept as raw bytes with its length, not as a QString, so it comes back
    // byte for byte whatever the text's encoding.
    f.setProperty(prop_field_hidden, QByteArray(hidden.data(), qsizetype(hidden.size())));
    if (empty) f.setProperty(prop_field_empty, true);
    return f;
}

std::string hidden_of(const QTextCharFormat& f) {
    const QByteArray b = f.property(prop_field_hidden).toByteArray();
    return std::string(b.constData(), size_t(b.size()));
}

}  // namespace

// The two connections carry rules the rest relies on: moving the caret ends a field at its edge,
// and a change of the contents drops the stored form built from them.
HyperEditor::HyperEditor(bool hypertext, QWidget* parent) : QPlainTextEdit(parent), hypertext_(hypertext) {
    setTabChangesFocus(false);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { stop_field_growth(); });
    // Every change of the text or of a format comes through here, once
    // its edit is complete.
    connect(document(), &QTextDocument::contentsChange, this, [this] { forget_kept(); });
}

// The string's memory goes to room_ and serves the next build, so that typing in a long text does
// not allocate it anew at each rebuild. References and views taken from the kept form end here.
void HyperEditor::forget_kept() {
    if (!kept_) return;
    room_ = std::move(kept_->stored);
    kept_.reset();
}

// Builds the stored bytes and the position map together from one walk, so that they agree with
// each other. Repeated questions between two edits cost only the first walk; the first one after
// an edit walks the whole document.
const HyperEditor::Kept& HyperEditor::kept() const {
    if (!kept_) {
        std::vector<HyperRun> r = runs_between(0, shown_end(), nullptr, &room_);
        // The map must be made before the next statement, which may move the text out of the only
        // run.
        HyperPositions pos(r, utf8_);
        // A text of plain text alone is its one run.
        std::string stored = r.size() == 1 && !r[0].field ? std::move(r[0].visible) : hyper_stored(r);
        kept_.emplace(Kept{std::move(stored), std::move(pos)});
    }
    return *kept_;
}

// The whole load in one call. A text that comes in pieces takes the same steps: begin_fill with
// the whole text, add_stored for each piece in order, then end_fill. The answer tells whether a
// marker had to be repaired or flattened.
bool HyperEditor::set_stored_text(std::string_view stored) {
    begin_fill(stored);
    const bool repaired = add_stored(stored);
    end_fill();
    return repaired;
}

namespace {

// U+2028 in UTF-8.
constexpr std::string_view utf8_line_separator = "\xe2\x80\xa8";

}  // namespace

// Only a UTF-8 text can hold U+2028; in the 8-bit set the same three bytes are three ordinary
// characters.
bool HyperEditor::holds_line_separator(std::string_view stored) const {
    return utf8_ && stored.find(utf8_line_separator) != std::string_view::npos;
}

// Must come before add_stored, which writes through the cursor made here. Switching undo off
// empties the undo history, so the load cannot be undone and the old text cannot be brought back.
void HyperEditor::begin_fill(std::string_view whole) {
    // With joins_ set, a shown U+2028 stands for a stored line feed. A text that holds U+2028
    // itself would then be saved with line feeds in its place, so its lines each get a block
    // instead. This needs the whole text, as the separator may stand in a later piece.
    joins_ = !holds_line_separator(whole);
    document()->setUndoRedoEnabled(false);
    document()->clear();
    fill_.emplace(document());
}

// In a plain editor a field with the visible text "ab" and the hidden text "x" becomes " ab x ",
// one blank for each of its three markers. The stored text then differs from what was loaded,
// which is why it counts as repaired.
bool HyperEditor::add_stored(std::string_view piece) {
    HyperText t = hyper_parse(piece);
    if (!hypertext_) {
        // A plain editor shows every marker as a blank.
        std::string flat;
        for (HyperRun& r : t.runs) {
            if (r.field) {
                t.repaired = true;
                flat += ' ' + r.visible + ' ' + r.hidden + ' ';
            } else {
                flat += r.visible;
            }
        }
        t.runs = flat.empty() ? std::vector<HyperRun>{} : std::vector<HyperRun>{HyperRun{flat, false, {}}};
    }
    // The editor lays out what changed once for the whole piece, not
    // again for each run that goes in.
    fill_->beginEditBlock();
    insert_runs(*fill_, t.runs, nullptr);
    fill_->endEditBlock();
    return t.repaired;
}

// Undo is switched on again only now, and the modified flag is cleared last, since filling the
// document sets it.
void HyperEditor::end_fill() {
    fill_.reset();
    document()->setUndoRedoEnabled(true);
    document()->setModified(false);
    QTextCursor start(document());
    setTextCursor(start);
    // A hidden editor has no size to scroll to the caret by yet: a block of
    // several lines would be shown from one of its later lines.
    caret_on_show_ = !isVisible();
}

// The flag is taken back as it is read, so only the first showing after a fill scrolls to the
// caret; later ones leave the view where the user put it.
void HyperEditor::showEvent(QShowEvent* e) {
    QPlainTextEdit::showEvent(e);
    if (std::exchange(caret_on_show_, false)) ensureCursorVisible();
}

// The document's character count includes the separator that ends its last block, hence the 1
// taken off. The first test settles long texts without building their stored form.
bool HyperEditor::stored_shorter_than(size_t n) const {
    // Every character shown stands for at least one stored byte.
    if (size_t(document()->characterCount() - 1) >= n) return false;
    return stored_view().size() < n;
}

// The selection gives U+2029 for a break between blocks, so callers ask for ranges inside one
// block when they need the characters alone.
QString HyperEditor::text_between(int from, int to) const {
    QTextCursor c(document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    return c.selectedText();
}

// Appends the stored bytes of shown characters. In the 8-bit set a character without a byte is
// written as '?', and the first such character is noted in unstorable if that is still empty, so
// one string can be passed through several calls.
void HyperEditor::append_stored(std::string& out, QStringView shown, std::string* unstorable) const {
    if (utf8_) {
        QByteArray bytes;
        if (joins_ && shown.contains(QChar::LineSeparator))
            bytes = shown.toString().replace(QChar::LineSeparator, u'\n').toUtf8();
        else
            bytes = shown.toUtf8();
        out.append(bytes.constData(), size_t(bytes.size()));
        return;
    }
    // One byte a character: a Windows-1252 text always joins its lines.
    const size_t start = out.size();
    // Room for one byte per UTF-16 unit is the most that can be needed; the last resize cuts off
    // what surrogate pairs left over.
    out.resize(start + size_t(shown.size()));
    char* to = out.data() + start;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t ch = shown[i].unicode();
        if (ch < 0x80) {
            *to++ = char(ch);
            continue;
        }
        if (ch == QChar::LineSeparator) {
            *to++ = '\n';
            continue;
        }
        // A surrogate pair is one character and gives one byte, so both units are looked up
        // together and the loop skips the second. A lone surrogate is looked up by itself.
        const qsizetype units = QChar::isHighSurrogate(ch) && i + 1 < shown.size() && shown[i + 1].isLowSurrogate() ? 2 : 1;
        const int byte = cp1252_byte(units == 2 ? QChar::surrogateToUcs4(ch, shown[i + 1].unicode()) : char32_t(ch));
        if (byte < 0 && unstorable && unstorable->empty())
            *unstorable = cp1252_missing_char(shown.mid(i, units).toString());
        *to++ = byte < 0 ? '?' : char(byte);
        i += units - 1;
    }
    out.resize(size_t(to - out.data()));
}

// Reads the shown range [from, to) back as runs. Neighbouring fragments with one field id join
// into one field, while two fields side by side stay apart by their ids even with equal hidden
// text. Plain text or a block break closes the open field, so a field cut in two by either comes
// out as two runs with the same hidden text.
std::vector<HyperRun> HyperEditor::runs_between(int from, int to, std::string* unstorable, std::string* room) const {
    std::vector<HyperRun> out;
    int open_field = 0;  // the id of the field the last run holds, while it may go on
    auto plain_run = [&]() -> std::string& {
        if (out.empty() || out.back().field) {
            out.push_back(HyperRun{});
            // Most texts are one run of plain text: it is given its room at
            // once (what is not used is never touched).
            if (out.size() == 1) {
                // Only a plain run that comes first takes over the spare memory. It is cleared
                // before use, as it still holds the previous text.
                if (room) out.back().visible = std::move(*room);
                out.back().visible.clear();
                out.back().visible.reserve(size_t(to - from));
            }
        }
        open_field = 0;
        return out.back().visible;
    };
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int f0 = std::max(frag.position(), from), f1 = std::min(frag.position() + frag.length(), to);
            if (f0 >= f1) continue;
            // Only what is asked for is copied out of a long fragment.
            const bool whole = f0 == frag.position() && f1 == frag.position() + frag.length();
            QString text = whole ? frag.text() : text_between(f0, f1);
            const QTextCharFormat fmt = frag.charFormat();
            const int id = field_id(fmt);
            if (!id) {
                append_stored(plain_run(), text, unstorable);
                continue;
            }
            if (open_field != id) {
                out.push_back(HyperRun{{}, true, hidden_of(fmt)});
                open_field = id;
            }
            // The placeholder of an empty field is no text: left in, it would be saved as a
            // character of the field, or as '?' in the 8-bit set.
            text.remove(QChar(empty_field_char));
            append_stored(out.back().visible, text, unstorable);
        }
        // The last position of a block is its separator, which stands for a line feed. The last
        // block's separator ends the document and stands for nothing stored, so it adds none.
        const int separator = b.position() + b.length() - 1;
        if (separator >= from && separator < to && b.next().isValid()) plain_run() += '\n';
    }
    return out;
}

// Moves a wished cut forward to where the text may be parted. With one field in fragments 10 to 20
// and 20 to 25, a wish for 14 gives 25.
int HyperEditor::stretch_end(int want) const {
    const int end = shown_end();
    if (want >= end) return end;
    int cut = want;
    // A field is passed over whole: the cut moves past each fragment of it
    // that holds the cut or begins at it.
    int before = 0;  // the field of the characters just before the cut
    const QTextBlock b = document()->findBlock(cut);
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const int f0 = f.position(), f1 = f0 + f.length();
        const int id = field_id(f.charFormat());
        if (f1 <= cut) {
            before = f1 == cut ? id : 0;
            continue;
        }
        // A fragment that holds the cut is passed if it belongs to a field; one that begins at the
        // cut is passed only if it continues the field just before. A different field starting
        // there is left for the next stretch.
        if (f0 < cut ? !id : !id || id != before) break;
        before = id;
        cut = f1;
    }
    // Both halves of a character beyond 16 bits go together.
    if (cut < end && document()->characterAt(cut - 1).isHighSurrogate()) ++cut;
    return cut;
}

// Appends the stored form of one stretch and answers where the next one begins. At least one
// character past from is asked for, so a caller that loops gets on even when want does not exceed
// from. No field is parted between two stretches.
int HyperEditor::add_stored_stretch(int from, int want, std::string& out, std::string& unstorable) const {
    const int end = stretch_end(std::max(want, from + 1));
    out += hyper_stored(runs_between(from, end, &unstorable));
    return end;
}

// The position map counts both sides from 1 and the document counts from 0: hence the 1 taken off
// here and added wherever a document position goes into the map.
int HyperEditor::shown_of(int32_t stored) const { return positions().shown_of_stored(stored) - 1; }

int32_t HyperEditor::caret() const { return positions().stored_of_shown(textCursor().position() + 1); }

// The start and end of the line around a shown position, its break not included. In a block at 100
// holding "ab", a line separator and "cd", position 104 gives 103 and 105.
std::pair<int, int> HyperEditor::line_at(int shown) const {
    const QTextBlock b = document()->findBlock(shown);
    const QString text = b.text();
    const int in_block = shown - b.position();
    // At the block's first position the search is skipped: Qt takes a start of -1 as the last
    // character and would find a separator behind the caret.
    const qsizetype before = in_block > 0 ? text.lastIndexOf(QChar::LineSeparator, in_block - 1) : -1;
    const qsizetype after = text.indexOf(QChar::LineSeparator, in_block);
    return {b.position() + int(before + 1), b.position() + int(after < 0 ? text.size() : after)};
}

void HyperEditor::go_to(int32_t pos) {
    QTextCursor c = textCursor();
    c.setPosition(shown_of(pos));
    setTextCursor(c);
}

// The line is counted in the stored text, the column in shown characters from the start of the
// line, both from 1. Hidden text therefore takes up no columns.
std::pair<int32_t, int32_t> HyperEditor::line_col() const {
    // The lines before the caret's are the line feeds of the stored text
    // before it, wherever the blocks break.
    const std::string_view stored = stored_view();
    const size_t before = std::min(size_t(std::max(caret() - 1, 0)), stored.size());
    const auto line = int32_t(std::count(stored.begin(), stored.begin() + std::ptrdiff_t(before), '\n'));
    const int at = textCursor().position();
    return {line + 1, at - line_at(at).first + 1};
}

void HyperEditor::caret_left() { moveCursor(QTextCursor::Left); }

// The caret goes to the first position of the last line, also when that line holds text.
void HyperEditor::caret_to_end() {
    QTextCursor c = textCursor();
    c.setPosition(line_at(document()->characterCount() - 1).first);
    setTextCursor(c);
}

bool HyperEditor::select_word() {
    QTextCursor c = textCursor();
    c.select(QTextCursor::WordUnderCursor);
    if (!c.hasSelection()) return false;
    setTextCursor(c);
    return true;
}

// Both positions count stored text from 1, and the second is just behind the selection. Without a
// selection both are the caret's.
std::pair<int32_t, int32_t> HyperEditor::selection() const {
    const QTextCursor c = textCursor();
    const HyperPositions& pos = positions();
    return {pos.stored_of_shown(c.selectionStart() + 1), pos.stored_of_shown(c.selectionEnd() + 1)};
}

// Takes positions counted from 1, the end excluded, and clamps them to the text: for "hello", 2
// and 4 give "el". An empty or reversed range gives an empty string.
std::string HyperEditor::range_text(int32_t start, int32_t end) const {
    const std::string_view t = stored_view();
    if (start < 1) start = 1;
    if (end > int32_t(t.size()) + 1) end = int32_t(t.size()) + 1;
    if (end <= start) return {};
    return std::string(t.substr(size_t(start - 1), size_t(end - start)));
}

void HyperEditor::select(int32_t start, int32_t end) {
    const HyperPositions& pos = positions();
    QTextCursor c = textCursor();
    c.setPosition(pos.shown_of_stored(start) - 1);
    c.setPosition(pos.shown_of_stored(end) - 1, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void HyperEditor::select_whole_text() {
    QTextCursor c = textCursor();
    c.setPosition(0);
    c.setPosition(shown_end(), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

// True only when the characters on both sides of the caret belong to the same field; at either
// edge of a field it is false.
bool HyperEditor::caret_inside_field() const {
    const int d = textCursor().position();
    if (d < 1 || d >= shown_end()) return false;
    const int id = field_id(format_at(d));
    return id && id == field_id(format_at(d - 1));
}

// Finds the first field that reaches beyond from. If from lies inside that field the caret goes to
// from itself, otherwise to the field's start. When no field follows, the caret stays and the
// answer is false.
bool HyperEditor::go_to_field_from(int from) {
    for (QTextBlock b = document()->findBlock(std::max(from, 0)); b.isValid(); b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= from || !field_id(f.charFormat())) continue;
            QTextCursor c = textCursor();
            c.setPosition(std::max(f.position(), from));
            setTextCursor(c);
            return true;
        }
    }
    return false;
}

// The format of the character to the right of the position. Block separators and the end of the
// text lie in no fragment and give an empty format, which reads as no field; callers at the edges
// rely on that.
QTextCharFormat HyperEditor::format_at(int shown) const {
    const QTextBlock b = document()->findBlock(shown);
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (shown >= f.position() && shown < f.position() + f.length()) return f.charFormat();
    }
    return {};
}

// Each field inserted takes a fresh id, so a pasted copy never merges with its original. With
// inside given, plain runs take that format and so join the field they land in. A plain editor
// gets only the visible part of a field run.
void HyperEditor::insert_runs(QTextCursor& c, const std::vector<HyperRun>& runs, const QTextCharFormat* inside) {
    // Counts how full the block is across the runs, which lets shown_lines decide where a new
    // block begins.
    int in_block = c.block().length();
    for (const HyperRun& r : runs) {
        if (!r.field || !hypertext_) {
            c.insertText(shown_lines(r.visible, in_block), inside ? *inside : QTextCharFormat());
            continue;
        }
        const bool empty = r.visible.empty();
        const QString shown = empty ? QString(QChar(empty_field_char)) : shown_text(r.visible);
        in_block += int(shown.size());
        c.insertText(shown, field_format(next_field_id_++, r.hidden, empty));
    }
}

// Turns line feeds into line separators until the block has block_chars characters; the next line
// feed then stays one, and inserting it starts a new block. Blocks thus break only at line ends
// and a long line is not cut. Without joins_ the line feeds all stay.
QString HyperEditor::shown_lines(std::string_view stored, int& in_block) const {
    QString shown = shown_text(stored);
    if (!joins_ || !shown.contains(u'\n')) {
        in_block += int(shown.size());
        return shown;
    }
    for (QChar& ch : shown) {
        if (ch != u'\n') {
            ++in_block;
        } else if (in_block < block_chars) {
            ch = QChar(QChar::LineSeparator);
            ++in_block;
        } else {
            in_block = 0;  // the line feed begins a block
        }
    }
    return shown;
}

// A text holding U+2028 is refused while lines are joined, as it would be read back as a line
// feed. The caret ends behind what was inserted.
bool HyperEditor::paste_at(int32_t pos, std::string_view stored) {
    if (isReadOnly() || (joins_ && holds_line_separator(stored))) return false;
    HyperText t = hyper_parse(stored);
    QTextCursor c = textCursor();
    c.setPosition(shown_of(pos));
    // Plain text typed into a field's visible text becomes part of it.
    const QTextCharFormat before = c.atBlockStart() ? QTextCharFormat() : format_at(c.position() - 1);
    // The text joins the field only if the field lies on both sides of the place and one plain run
    // without a line feed comes in. Anything else parts the field, and its two halves are stored
    // as two fields.
    const bool inside = field_id(before) && field_id(before) == field_id(format_at(c.position())) &&
                        t.runs.size() == 1 && !t.runs[0].field &&
                        t.runs[0].visible.find('\n') == std::string::npos;
    c.beginEditBlock();
    insert_runs(c, t.runs, inside ? &before : nullptr);
    c.endEditBlock();
    setTextCursor(c);
    return true;
}

bool HyperEditor::delete_selection() {
    if (isReadOnly()) return false;
    QTextCursor c = textCursor();
    c.removeSelectedText();
    setTextCursor(c);
    return true;
}

void HyperEditor::new_line() {
    if (isReadOnly()) return;
    QTextCursor c = textCursor();
    // The empty character format keeps the new line from carrying on a field the caret stood in.
    c.insertBlock(c.blockFormat(), QTextCharFormat());
    setTextCursor(c);
}

// The selection must lie in one line and touch no existing field, since fields do not nest.
// Merging the format leaves the characters in place and only adds the field's properties.
bool HyperEditor::make_field(const std::string& hidden) {
    if (isReadOnly() || !hypertext_) return false;
    QTextCursor c = textCursor();
    if (!c.hasSelection()) return false;
    const int a = c.selectionStart(), b = c.selectionEnd();
    if (line_at(a).second < b) return false;  // one line of one block
    for (const HyperRun& r : runs_between(a, b))
        if (r.field) return false;
    c.mergeCharFormat(field_format(next_field_id_++, hidden, false));
    c.clearSelection();
    setTextCursor(c);
    return true;
}

// Turns the field at the character right of the caret back into plain text, and its hidden text is
// dropped. An empty field is taken out whole, because its placeholder would otherwise stay behind
// as an invisible character.
bool HyperEditor::remove_field() {
    if (isReadOnly()) return false;
    const int d = textCursor().position();
    const QTextCharFormat fmt = format_at(d);
    const int id = field_id(fmt);
    if (!id || document()->characterAt(d) == QChar::ParagraphSeparator) return false;
    // The field's extent: the characters of its id around d, in its line.
    const QTextBlock b = document()->findBlock(d);
    int start = d, end = d + 1;
    while (start > b.position() && field_id(format_at(start - 1)) == id) --start;
    while (end < b.position() + b.length() - 1 && field_id(format_at(end)) == id) ++end;
    QTextCursor c(document());
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.beginEditBlock();
    if (fmt.property(prop_field_empty).toBool()) {
        c.removeSelectedText();
    } else {
        const QString text = c.selectedText();
        // Inserting over the selection with an empty format drops the field's properties; merging
        // a format could only add to them.
        c.insertText(text, QTextCharFormat());
    }
    c.endEditBlock();
    return true;
}

namespace {

// A character the cursor would make a new block of when inserted.
bool breaks_block(QChar ch) {
    return ch == u'\n' || ch == u'\r' || ch == QChar::ParagraphSeparator || ch == QChar(0xfdd0) || ch == QChar(0xfdd1);
}

// One stretch of a fragment whose characters change case: its first shown
// position, its characters as they become, and the fragment's format.
struct CaseEdit {
    int at;
    QString to;
    QTextCharFormat format;
};

// The stretches of one fragment's part (text, from shown position at) that
// change: only characters whose other case the 8-bit set holds change; the
// unchanged ones between two changed ones go along as they are, so that a
// word or a line is one replacement.
void add_case_edits(std::vector<CaseEdit>& out, QString text, int at, const QTextCharFormat& format, bool upper) {
    // For "a1b!" at position 20 in upper case, first is 0 and last is 2, so one edit at 20 puts
    // "A1B" and the "!" is left alone.
    qsizetype first = -1, last = -1;
    auto flush = [&] {
        if (first >= 0) out.push_back(CaseEdit{at + int(first), text.mid(first, last - first + 1), format});
        first = last = -1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (breaks_block(ch)) {
            // A replacement must not contain such a character: inserting it would make a block and
            // spoil the fragment layout, so the stretch ends before it.
            flush();
            continue;
        }
        const QChar to = upper ? ch.toUpper() : ch.toLower();
        // The micro sign, for example, stays as it is in upper case, because the capital Greek
        // letter it maps to is not in Windows-1252.
        if (to == ch || cp1252_byte(to.unicode()) < 0) continue;
        text[i] = to;
        if (first < 0) first = i;
        last = i;
    }
    flush();
}

}  // namespace

// Without a selection there is nothing to do and the answer is still true; false means read-only.
// All replacements form one undo step, and the selection is set again afterwards.
bool HyperEditor::change_case(bool upper) {
    if (isReadOnly()) return false;
    QTextCursor sel = textCursor();
    if (!sel.hasSelection()) return true;
    const int a = sel.selectionStart(), b = sel.selectionEnd();
    // The stretches are found first: the document's fragments change as
    // they are replaced. Each keeps its length, so the positions stay.
    std::vector<CaseEdit> edits;
    for (QTextBlock blk = document()->findBlock(a); blk.isValid() && blk.position() < b; blk = blk.next()) {
        for (QTextBlock::iterator it = blk.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int f0 = std::max(f.position(), a), f1 = std::min(f.position() + f.length(), b);
            if (f0 >= f1) continue;
            const bool whole = f0 == f.position() && f1 == f.position() + f.length();
            add_case_edits(edits, whole ? f.text() : text_between(f0, f1), f0, f.charFormat(), upper);
        }
    }
    QTextCursor c(document());
    c.beginEditBlock();
    for (const CaseEdit& e : edits) {
        c.setPosition(e.at);
        c.setPosition(e.at + int(e.to.size()), QTextCursor::KeepAnchor);
        // Inserting with the fragment's own format keeps the characters in their field.
        c.insertText(e.to, e.format);
    }
    c.endEditBlock();
    sel.setPosition(a);
    sel.setPosition(b, QTextCursor::KeepAnchor);
    setTextCursor(sel);
    return true;
}

bool HyperEditor::upper_case() { return change_case(true); }
bool HyperEditor::lower_case() { return change_case(false); }

bool HyperEditor::cut_selection() {
    if (isReadOnly()) return false;
    // Qt fetches the clipboard data through createMimeDataFromSelection, so the fields go along;
    // paste comes back in through insertFromMimeData.
    cut();
    return true;
}

bool HyperEditor::paste_clipboard() {
    if (isReadOnly()) return false;
    paste();
    return true;
}

bool HyperEditor::delete_forward() {
    if (isReadOnly()) return false;
    QTextCursor c = textCursor();
    c.deleteChar();
    setTextCursor(c);
    return true;
}

bool HyperEditor::is_modified() const { return document()->isModified(); }
void HyperEditor::clear_modified() { document()->setModified(false); }
std::pair<bool, bool> HyperEditor::undo_state() const {
    return {document()->isUndoAvailable(), document()->isRedoAvailable()};
}

// A field does not grow at its end: what is typed after its last visible
// character is plain text.
void HyperEditor::stop_field_growth() {
    const QTextCursor c = textCursor();
    if (c.hasSelection() || c.atBlockStart()) return;
    const int id = field_id(format_at(c.position() - 1));
    // Qt gives typed text the format of the character before the caret. Resetting it here makes
    // the next characters plain; inside a field both neighbours have the same id and the format is
    // kept.
    if (id && field_id(format_at(c.position())) != id) setCurrentCharFormat(QTextCharFormat());
}

// Qt reports no triple click, so a left press soon after a double click and near its place counts
// as one. The timer is stopped at each press, so a fourth click is an ordinary one.
void HyperEditor::mousePressEvent(QMouseEvent* e) {
    const bool third = e->button() == Qt::LeftButton && double_click_.isValid() &&
                       double_click_.elapsed() < QApplication::doubleClickInterval() &&
                       (e->position().toPoint() - double_click_at_).manhattanLength() < QApplication::startDragDistance();
    double_click_.invalidate();
    if (!third) {
        QPlainTextEdit::mousePressEvent(e);
        return;
    }
    // A third click selects its line with the line break after it.
    const auto [start, end] = line_at(cursorForPosition(e->position().toPoint()).position());
    QTextCursor c = textCursor();
    c.setPosition(start);
    // The end is held to the last caret position, as the last line has no break after it.
    c.setPosition(std::min(end + 1, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    setTextCursor(c);
    e->accept();
}

void HyperEditor::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        double_click_.start();
        double_click_at_ = e->position().toPoint();
    }
    // A plain double click on a field hands its hidden text to the callback instead of selecting a
    // word. With Shift, without a callback or outside a field, Qt's own handling follows.
    if (e->button() == Qt::LeftButton && !(e->modifiers() & Qt::ShiftModifier) && on_field_double_click) {
        QTextCursor c = cursorForPosition(e->position().toPoint());
        setTextCursor(c);
        const std::string_view text = stored_view();
        const int32_t pos = positions().stored_of_shown(c.position() + 1);
        if (tw_field_last_pos(text, pos) > 0) {
            on_field_double_click(tw_field_hidden(text, pos));
            return;
        }
    }
    QPlainTextEdit::mouseDoubleClickEvent(e);
}

bool HyperEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source && (source->hasFormat(QString::fromLatin1(hypertext_mime_type)) || source->hasText());
}

// Data that holds neither hypertext nor text (a picture, or nothing, as the
// clipboard offers when no program owns it) leaves the text and its
// selection as they were.
void HyperEditor::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !canInsertFromMimeData(source)) return;
    std::string stored;
    // The hypertext form is preferred, since the plain text beside it lacks the hidden parts.
    if (source->hasFormat(QString::fromLatin1(hypertext_mime_type))) {
        const QByteArray b = source->data(QString::fromLatin1(hypertext_mime_type));
        stored.assign(b.constData(), size_t(b.size()));
    } else {
        const QString text = source->text();
        if (!accepts(text)) return;
        stored = stored_bytes(text);
    }
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    setTextCursor(c);
    // The edit must be closed before caret() is asked: the kept position map is dropped only when
    // the edit is complete, and an older map would place the paste by the text before the removal.
    c.endEditBlock();
    paste_at(caret(), stored);
    ensureCursorVisible();
}

// Offers two forms: the stored text with its fields for editors like this one, and the visible
// text alone for other programs. The object passes to the caller, as Qt expects.
QMimeData* HyperEditor::createMimeDataFromSelection() const {
    const QTextCursor c = textCursor();
    const std::vector<HyperRun> sel = runs_between(c.selectionStart(), c.selectionEnd());
    auto* m = new QMimeData;
    const std::string stored = hyper_stored(sel);
    m->setData(QString::fromLatin1(hypertext_mime_type), QByteArray(stored.data(), qsizetype(stored.size())));
    std::string shown;
    for (const HyperRun& r : sel) shown += r.visible;
    // Going through the stored bytes gives other programs line feeds, not the line separators the
    // document shows.
    m->setText(shown_text(shown));
    return m;
}

QString HyperEditor::shown_text(std::string_view stored) const {
    return utf8_ ? QString::fromUtf8(stored.data(), qsizetype(stored.size())) : to_qstring(stored);
}

std::string HyperEditor::stored_bytes(const QString& shown) const {
    if (!utf8_) return from_qstring(shown);
    const QByteArray b = shown.toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}

// While lines are joined, a typed U+2028 could not be told from a line feed, so it is refused in
// either encoding.
bool HyperEditor::accepts(const QString& text) const {
    if (joins_ && text.contains(QChar::LineSeparator)) return false;
    return utf8_ || cp1252_accepts(text);
}

void HyperEditor::keyPressEvent(QKeyEvent* e) {
    if (!isReadOnly() && !e->text().isEmpty() && !accepts(e->text())) {
        // Accepting the event ends it here; otherwise the refused key would be offered to the
        // parent widget.
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void HyperEditor::inputMethodEvent(QInputMethodEvent* e) {
    if (!isReadOnly() && !e->commitString().isEmpty() && !accepts(e->commitString())) {
        // The refused text is left out but the composition state is passed on, so that the input
        // method's preedit display stays in step.
        QInputMethodEvent cleared(e->preeditString(), e->attributes());
        QPlainTextEdit::inputMethodEvent(&cleared);
        return;
    }
    QPlainTextEdit::inputMethodEvent(e);
}

}  // namespace vp
