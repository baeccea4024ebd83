// The one close sequence. Opening another document, quitting, Close
// Windows (Esc), Back and Forward and an open request of another program
// all close the open text windows, and where the document goes too, ask
// about the document, through here; the save question before Find Objects,
// whose document stays open, goes past step 1 only on Yes. (Back in an open
// label box closes that box alone: file_close_label_box below.)
//
//  0. where the document is asked about, the Checklist and Questions
//     dialogs store what the user ticked in them and stay open (the marks
//     written out, the question categories and subject put into the
//     document, which the question then counts);
//  1. the document's question "File %s has been changed, save it?" (only
//     when the document is asked about and needs saving, or an open label
//     box holds a rename its object or link does not have yet);
//  2. each text window's own question, in the order the windows opened
//     (only windows holding changes of their file ask; an object's window
//     gives its text back to the object when it closes);
//  3. when the document was answered Yes, an open label box takes its text
//     as Enter makes it do, so that the save holds what was typed; a box
//     that cannot take it is asked about (OK saves without it);
//  4. the files of the windows answered Yes are written;
//  5. the windows close (object windows store their text into the
//     document);
//  6. the document is saved when it was answered Yes;
//  7. when the document goes, the dialogs that hold its values or set its
//     view live (Zoom, Level, Background, the Print dialog's preview...)
//     end as their Cancel does, and the Checklist and Questions dialogs as
//     their Close and Cancel do, before the caller drops the document.
//
// What such a dialog sets while open is the dialog's until its OK: it is
// neither taken for a change of the document nor saved (step 6 writes what
// the dialog's Cancel would give back, store/held_params.h). So the dialogs
// stay open, with all they show, while the document is asked about and
// whenever the sequence stops.
//
// Nothing is written or closed before every question has been answered
// (but the check marks of step 0, the user's whether or not the close goes
// ahead): a Cancel anywhere stops the sequence with every window open and
// nothing written. A write that fails (it is reported) stops it with every window
// still open. A document save that does not happen (it failed, or its Save
// as was cancelled) stops it with the text windows closed and their text in
// the document, which stays open and changed. The caller goes on (opens,
// quits) only on CloseResult::proceed. A label box open when the document is
// not saved is left to the caller, which drops it with what was typed.
#pragma once

#include <cstdint>
#include <string_view>

namespace vp {

struct FilesContext;

// The question of step 3, titled as the document's question.
inline constexpr std::string_view label_box_kept_question =
    "The label box holds text that cannot be stored. Save without it?";

// The label box's own question, when it closes alone holding text its
// object does not have yet, titled as the step Yes records: the label of a
// new object, a new name of an existing one.
inline constexpr std::string_view label_box_new_object_title = "Create Object";
inline constexpr std::string_view label_box_new_object_question = "Keep the new object \"%s\"?";
inline constexpr std::string_view label_box_rename_title = "Change ID";
inline constexpr std::string_view label_box_rename_question = "Rename \"%s\" to \"%s\"?";

enum class CloseScope {
    text_windows,  // Close Windows: the document stays
    document,      // the document goes: it is asked about and saved on Yes
    // The document stays open (Find Objects): it is asked about, and only
    // Yes runs steps 2 to 5; No closes nothing.
    document_stays,
};

enum class CloseResult {
    stopped,  // cancelled or not saved: the caller must not go on
    proceed,  // every text window is closed, nothing the user kept is lost
};

// Runs the sequence. With CloseScope::document and document_stays,
// document_answer (when given) receives the document's answer: save_answer_yes (saved),
// save_answer_no (not asked, or No) or save_answer_cancel (files/open.h).
CloseResult file_close_sequence(FilesContext& p, CloseScope scope, int32_t* document_answer = nullptr);

// The open label box closes alone, the document staying (Back): an
// object's box that holds text its object does not have yet asks whether
// to keep it; Yes takes it as Enter does (the box is then gone), No
// proceeds, and the caller closes the box without it, Cancel stops with the
// box open. A box that holds no such text proceeds without a question; a
// link's box does not close alone and stops; no box proceeds.
CloseResult file_close_label_box(FilesContext& p);

}  // namespace vp
