// Searching a rich text window: the search of the Find Text dialog, its
// stored last search (find_text0_ in the text-window state) and Find Next.
//
// A search looks for the first occurrence inside a range of the text that
// its origin and direction give; it never wraps around. A hit puts the caret
// at the start of the occurrence, selects nothing and gives the editor the
// focus; a miss shows "Text not found: %s" and leaves the selection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QTextEdit;

namespace vp {

struct TextwinContext;
class DialogValues;

// The Find Text dialog's origin and direction buttons.
inline constexpr int32_t rich_origin_entire_scope = 10046;
inline constexpr int32_t rich_origin_from_cursor = 10047;
inline constexpr int32_t rich_origin_selected_text = 10048;
inline constexpr int32_t rich_direction_forward = 10050;
inline constexpr int32_t rich_direction_backward = 10051;

inline constexpr std::string_view rich_text_not_found = "Text not found: %s";

// The characters searched, from first to last (-1: the end of the text).
struct RichFindRange {
    int first = 0;
    int last = -1;
    friend bool operator==(const RichFindRange&, const RichFindRange&) = default;
};
// The range of an origin and direction for the selection (sel_start,
// sel_end): Entire Scope the whole text; From Cursor forward from
// sel_start to the end, backward from the start to sel_end; Selected Text
// the selection.
// Nothing for an origin or direction that is none of the buttons.
std::optional<RichFindRange> rich_find_range(int32_t origin, int32_t direction, int sel_start, int sel_end);

// One search (text in UTF-8: a rich text holds every character); true when
// it found the text.
bool rich_find_text(QTextEdit& control, int sel_start, int sel_end, const std::string& text, int32_t origin,
                    int32_t direction, bool case_sensitive, bool whole_words);

// The search of a Find Text dialog closed with "&Find": searches with its
// fields for the selection the editor had when the dialog opened, then
// stores text, direction and options as the last search, found or not.
bool rich_find_from_dialog(TextwinContext& p, const DialogValues& values, QTextEdit& control, int sel_start,
                           int sel_end);

// Find Next: the last search again, From Cursor, from one character after
// the caret (forward) or before it (backward), so that the occurrence at
// the caret is not found again. The last search stays as it is.
bool rich_find_next(TextwinContext& p, QTextEdit& control);

}  // namespace vp
