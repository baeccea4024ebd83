// The two dialogs of a rich text window: Richtext Format (bullet, indents in
// inches and alignment of the selected paragraphs) and Find Text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "formats/command_ids.h"
#include "platform/dialogs.h"

class QTextEdit;

namespace vp {

struct TextwinContext;

// The Richtext Format dialog's controls.
inline constexpr int32_t rich_fmt_bullet = 10004;
inline constexpr int32_t rich_fmt_left = 10005;
inline constexpr int32_t rich_fmt_right = 10006;
inline constexpr int32_t rich_fmt_first_line = 10007;
inline constexpr int32_t rich_fmt_align_left = 10010;
inline constexpr int32_t rich_fmt_align_center = 10011;
inline constexpr int32_t rich_fmt_align_right = 10012;

// The Find Text dialog's controls (the origin and direction buttons are in
// rich_find.h).
inline constexpr int32_t rich_find_text_field = 10044;
inline constexpr int32_t rich_find_case_sensitive = 10053;
inline constexpr int32_t rich_find_whole_words = 10054;

// para_alignment_: the alignment button of the Richtext Format dialog and
// the paragraph alignment it stands for, in this order.
struct ParaAlignmentRec {
    int32_t control_id;
    int32_t alignment;
};
inline constexpr std::array<ParaAlignmentRec, 3> para_alignment_{{
    {rich_fmt_align_left, 1},
    {rich_fmt_align_right, 2},
    {rich_fmt_align_center, 3},
}};
// The alignment of a button, or the button of an alignment (first row that
// matches); nothing when no row does.
std::optional<int32_t> rich_alignment_of_button(int32_t control_id);
std::optional<int32_t> rich_button_of_alignment(int32_t alignment);

// Inches to twips (1440 to the inch), rounded to the nearest twip, halves
// away from zero; nothing when the result does not fit 32 bits.
std::optional<int32_t> rich_inches_to_twips(double inches);

// The handler of the Richtext Format dialog: checking "Bulleted List" fills
// Left with 0.25 and First line with -0.25.
bool dlg_indent_eh(Dialog& d, const Event& e);
// The handler of the Find Text dialog: everything is the default processing.
bool dlg_find_text_eh(Dialog& d, const Event& e);

// Opens the Richtext Format dialog for the paragraphs of the editor's
// selection, filled from the first one's format, and applies what it gives.
// False, showing nothing, when the paragraph's alignment has no button
// (justified), or when the dialog is not closed with OK.
bool rich_format_dialog(TextwinContext& p, QTextEdit& control);
// Applies the Richtext Format dialog's values to the selected paragraphs of
// the focused rich window (button 1); button 2 does nothing. An empty
// indent changes nothing; an indent beyond 32 bits in twips is the error
// 1031 and changes nothing. Tab stops are cleared.
void rich_apply_paragraph_format(TextwinContext& p, int button, const DialogValues& values);

// Opens the Find Text dialog with the last search (not the selection),
// From Cursor without a selection and Selected Text with one; on "&Find"
// searches and stores the search. False when it is closed otherwise.
bool rich_find_text_dialog(TextwinContext& p, QTextEdit& control);

}  // namespace vp
