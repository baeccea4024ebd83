/*
 * Searches a rich text editor for a string and puts the caret at the start of the match. Origin
 * and direction are first turned into a range of character positions, and a match counts only if
 * it lies wholly within it. The dialog's search is stored in the shared find_text0, from which
 * Find Next takes its text and options.
 */
#include "textwin/rich_find.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

#include "formats/codec.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "textwin/context.h"
#include "textwin/rich_dialogs.h"
#include "util/format.h"

namespace vp {

namespace {

// The start of the first occurrence of text that lies wholly inside range,
// or nothing.
std::optional<int> first_in(const QTextDocument& doc, const QString& text, RichFindRange range,
                            QTextDocument::FindFlags flags) {
    if (text.isEmpty()) return std::nullopt;
    // Qt counts a closing paragraph separator even in an empty document, so an empty text has
    // count 1 and end 0.
    const int end = doc.characterCount() - 1;  // past the last character
    const int last = range.last < 0 ? end : std::min(range.last, end);
    const int first = std::max(range.first, 0);
    if (first > last) return std::nullopt;
    const QTextCursor hit = doc.find(text, first, flags);
    // With a range of 5 to 10, a three-letter match at 7 ends at 10 and is taken; one at 8 ends at
    // 11 and is refused. Later matches end further on, so no second search is needed.
    if (hit.isNull() || hit.selectionEnd() > last) return std::nullopt;
    return hit.selectionStart();
}

}  // namespace

std::optional<RichFindRange> rich_find_range(int32_t origin, int32_t direction, int sel_start, int sel_end) {
    const bool forward = direction == rich_direction_forward;
    // An unknown direction or origin gives no range, which rich_find_text reports like a text that
    // was not found.
    if (!forward && direction != rich_direction_backward) return std::nullopt;
    switch (origin) {
    // A last position of -1 stands for the end of the document; first_in replaces it with the real
    // end.
    case rich_origin_entire_scope: return RichFindRange{0, -1};
    case rich_origin_from_cursor: return forward ? RichFindRange{sel_start, -1} : RichFindRange{0, sel_end};
    case rich_origin_selected_text: return RichFindRange{sel_start, sel_end};
    default: return std::nullopt;
    }
}

bool rich_find_text(QTextEdit& control, int sel_start, int sel_end, const std::string& text, int32_t origin,
                    int32_t direction, bool case_sensitive, bool whole_words) {
    QTextDocument::FindFlags flags;
    if (case_sensitive) flags |= QTextDocument::FindCaseSensitively;
    if (whole_words) flags |= QTextDocument::FindWholeWords;
    const std::optional<RichFindRange> range = rich_find_range(origin, direction, sel_start, sel_end);
    const std::optional<int> at = range ? first_in(*control.document(), from_utf8(text), *range, flags) : std::nullopt;
    // On a miss the caret and selection stay as they were.
    if (!at) {
        msgbox_note_utf8(util_format(rich_text_not_found, {text}));
        return false;
    }
    QTextCursor c = control.textCursor();
    // This drops the selection and leaves a bare caret before the match, the position from which
    // Find Next steps on.
    c.setPosition(*at);
    control.setTextCursor(c);
    // The search may come from a dialog that has just closed: its window
    // takes the keys again, so that Find Next's key reaches it.
    control.window()->activateWindow();
    control.setFocus();
    return true;
}

bool rich_find_from_dialog(TextwinContext& p, const DialogValues& values, QTextEdit& control, int sel_start,
                           int sel_end) {
    FindText0 search;
    search.text = values.text(rich_find_text_field);
    search.case_sensitive = values.checked(rich_find_case_sensitive) ? 1 : 0;
    search.whole_words = values.checked(rich_find_whole_words) ? 1 : 0;
    search.direction = values.radio_choice(rich_direction_forward);
    const int32_t origin = values.radio_choice(rich_origin_entire_scope);
    const bool found = rich_find_text(control, sel_start, sel_end, search.text, origin, search.direction,
                                      search.case_sensitive != 0, search.whole_words != 0);
    // Stored after the search and also on a miss, so the next dialog offers the same text again.
    // The origin is not kept: Find Next works from the caret.
    p.textwin.find_text0 = std::move(search);
    return found;
}

bool rich_find_next(TextwinContext& p, QTextEdit& control) {
    const FindText0& last = p.textwin.find_text0;
    const int step = last.direction == rich_direction_forward ? 1 : -1;
    // After a forward match at 7 the next search starts at 8, since starting at 7 would find the
    // same match again.
    const int from = control.textCursor().selectionStart() + step;
    return rich_find_text(control, from, from, last.text, rich_origin_from_cursor, last.direction,
                          last.case_sensitive != 0, last.whole_words != 0);
}

}  // namespace vp
