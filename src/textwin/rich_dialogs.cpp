/*
 * Runs the two modal dialogs of a rich text window: each fills its fields from the editor or from
 * the last search, waits for the closing button and hands the values on. For the paragraph format,
 * twips become inches on the way in and inches become twips on the way back, while the alignment
 * passes through one table in both directions. The format goes to the rich window that holds the
 * focus record once the dialog has closed; the search itself is left to rich_find_from_dialog.
 */
#include "textwin/rich_dialogs.h"

#include <QTextCursor>
#include <QTextEdit>

#include <cmath>
#include <limits>

#include "platform/message_box.h"
#include "textwin/context.h"
#include "textwin/rich_find.h"
#include "textwin/rich_format.h"

namespace vp {

namespace {

constexpr double twips_per_inch = 1440.0;

// What the Richtext Format dialog shows for a bulleted list.
constexpr std::string_view bullet_left = "0.25";
constexpr std::string_view bullet_first_line = "-0.25";

// An indent that does not fit the paragraph format.
constexpr std::string_view indent_out_of_range = "Run-time error 1031: value out of range";

double inches(int32_t twips) { return twips / twips_per_inch; }

// The focused text window's editor when that window is a rich one.
QTextEdit* focused_rich_control(TextwinContext& p) {
    // Null when no text window is recorded as focused or the recorded one is of another kind, so
    // the result must be tested before use.
    const FocusedTwRec* f = p.registry.focused_tw.first();
    if (!f || f->kind != tw_kind_rich_text) return nullptr;
    return rich_control_of(f->window);
}

}  // namespace

std::optional<int32_t> rich_alignment_of_button(int32_t control_id) {
    for (const ParaAlignmentRec& r : para_alignment_)
        if (r.control_id == control_id) return r.alignment;
    return std::nullopt;
}

std::optional<int32_t> rich_button_of_alignment(int32_t alignment) {
    for (const ParaAlignmentRec& r : para_alignment_)
        if (r.alignment == alignment) return r.control_id;
    return std::nullopt;
}

std::optional<int32_t> rich_inches_to_twips(double value) {
    // std::round takes halves away from zero.
    const double twips = std::round(value * twips_per_inch);
    // The finite test comes first because NaN compares false with both bounds and would otherwise
    // reach the cast, which is undefined for it. For example 0.25 gives 360, while 2000000 inches
    // gives 2880000000, beyond the 32-bit maximum, and so nothing.
    if (!std::isfinite(twips) || twips < double(std::numeric_limits<int32_t>::min()) ||
        twips > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return int32_t(twips);
}

bool dlg_indent_eh(Dialog& d, const Event& e) {
    if (e.kind != e_control || !e.is_clicked(rich_fmt_bullet)) return false;
    // Only the change to checked fills the fields; clearing the box leaves both indents as they
    // stand. The click counts as handled either way.
    if (d.is_checked(rich_fmt_bullet)) {
        d.set_text(rich_fmt_left, bullet_left);
        d.set_text(rich_fmt_first_line, bullet_first_line);
    }
    return true;
}

bool dlg_find_text_eh(Dialog&, const Event&) { return false; }

bool rich_format_dialog(TextwinContext& p, QTextEdit& control) {
    const RtfParagraphFormat f = rich_paraformat(control);
    const std::optional<int32_t> button = rich_button_of_alignment(f.alignment);
    if (!button) return false;
    // No "-0" for a paragraph without a first-line indent.
    const double first_line = f.offset == 0 ? 0.0 : inches(-f.offset);
    // The dialog's Left is where the later lines start, so it is the start indent plus the offset,
    // and First line is relative to it. A start indent of 0 with an offset of 360 shows as Left
    // 0.25 and First line -0.25.
    const ModalResult r = dialog_run_modal(
        control.window(), dlg_richtext_format,
        {field::checkbox(rich_fmt_bullet, f.numbering != 0), field::editreal(rich_fmt_left, inches(f.start_indent + f.offset)),
         field::editreal(rich_fmt_right, inches(f.right_indent)), field::editreal(rich_fmt_first_line, first_line),
         field::radiobuttongroup(rich_fmt_align_left, rich_fmt_align_right, *button)},
        dlg_indent_eh);
    rich_apply_paragraph_format(p, r.button, r.values);
    // True tells that button 1 closed the dialog, not that a format was applied: an empty or too
    // large indent still gives true.
    return r.button == 1;
}

void rich_apply_paragraph_format(TextwinContext& p, int button, const DialogValues& values) {
    if (button != 1) return;
    const bool bullet = values.checked(rich_fmt_bullet);
    const std::optional<double> left = values.real_value(rich_fmt_left);
    const std::optional<double> right = values.real_value(rich_fmt_right);
    const std::optional<double> first = values.real_value(rich_fmt_first_line);
    QTextEdit* control = focused_rich_control(p);
    if (!control) return;
    // No value here when no table row has the chosen button; the indents are still applied in that
    // case.
    const std::optional<int32_t> alignment = rich_alignment_of_button(values.radio_choice(rich_fmt_align_left));
    // An empty field (or one that holds no number) applies nothing.
    if (!left || !right || !first) return;
    // The inverse of what the dialog shows: Left 0.25 and First line -0.25 give a start indent of
    // 0 and an offset of 360 twips. The sum is taken in inches and rounded once.
    const std::optional<int32_t> start = rich_inches_to_twips(*left + *first);
    const std::optional<int32_t> right_twips = rich_inches_to_twips(*right);
    const std::optional<int32_t> offset = rich_inches_to_twips(-*first);
    // All three are converted before anything is set, so one value out of range leaves the
    // paragraphs untouched.
    if (!start || !right_twips || !offset) {
        msgbox_error(indent_out_of_range);
        return;
    }
    RtfParagraphFormat f;
    f.numbering = bullet ? 1 : 0;
    f.start_indent = *start;
    f.right_indent = *right_twips;
    f.offset = *offset;
    // The mask names the parts of the format to set; without a known alignment its bit is taken
    // out, so that the default in f is not passed on as a choice.
    unsigned mask = rtf_para_all;
    if (alignment)
        f.alignment = *alignment;
    else
        mask &= ~rtf_para_alignment;
    rich_set_paraformat(*control, f, mask);
}

bool rich_find_text_dialog(TextwinContext& p, QTextEdit& control) {
    // The selection is read before the dialog opens, and these same positions go to the search
    // afterwards.
    const QTextCursor c = control.textCursor();
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    const int32_t origin = start == end ? rich_origin_from_cursor : rich_origin_selected_text;
    const FindText0 last = p.textwin.find_text0;
    // A rich text holds every character: so does its search.
    DialogField find = field::editstr_unicode(rich_find_text_field, last.text);
    find.mandatory = true;
    const ModalResult r = dialog_run_modal(
        control.window(), dlg_find_text,
        {find,
         field::checkbox(rich_find_case_sensitive, last.case_sensitive != 0),
         field::checkbox(rich_find_whole_words, last.whole_words != 0),
         field::radiobuttongroup(rich_origin_entire_scope, rich_origin_selected_text, origin),
         field::radiobuttongroup(rich_direction_forward, rich_direction_backward, last.direction)},
        dlg_find_text_eh);
    if (r.button != 1) return false;
    rich_find_from_dialog(p, r.values, control, start, end);
    // True even when the text was not found; the search reports that itself.
    return true;
}

}  // namespace vp
