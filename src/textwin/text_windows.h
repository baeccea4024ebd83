// The plain text windows: opening them (tw_open) with their registry
// tw_inst_ and focus record focused_tw_ (util/registry.h), their handler
// tw_eh, the geometry word an object keeps for its window, and the services
// other parts call.
//
// An object's text belongs to the document only as the object's record:
// while its window is open the text lives in the window, and it goes back
// into the object, with the window's rectangle, when the window closes, as
// one undo step "Change Text". A file window writes its file on Save, or
// on Yes to the question when it closes; its edits leave the document
// alone.
#pragma once

#include <QFont>
#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "files/text_file_window_service.h"
#include "platform/event.h"

class QWidget;

namespace vp {

struct JRec;
struct TextwinContext;
struct TextWindowRec;
class TextWindow;

// User events of a text window.
inline constexpr int tw_ev_follow_field = 10003;  // a field was double-clicked
inline constexpr int tw_ev_initmenu = 4;          // a menu is about to open
inline constexpr int tw_ev_dialog_help = 3;       // help from an editor dialog

// Opens a plain text window, or raises the open window of the object.
// With obj_id an object (kind 1, file_name empty); with obj_id 0 the file
// file_name in kind 2 (the document's source), 3 (a text file), 5 (the
// dictionary) or 6 (a program file). False, opening nothing, when the file
// cannot be read, the object does not exist, or the kind does not fit.
bool tw_open(TextwinContext& p, uint16_t obj_id, const std::string& file_name, int32_t kind);

// The client rectangle of an object's new window, in the main window's
// client coordinates, from its geometry word (0: none stored) or its place
// in the view `device`; main_size the main window's client size and
// frame the window frame's widths (left, caption + top, right, bottom).
QRect tw_window_rect(uint32_t layout_word, QPoint device, QSize default_size, QSize main_size,
                     const QMargins& frame);
// The geometry word of an outer rectangle (main window client coordinates).
uint32_t tw_layout_word(const QRect& outer);
// The client rectangle of a new window of the object, from its geometry
// word or, without one, its place in the view.
QRect tw_object_window_rect(TextwinContext& p, const JRec& obj);
// Places a text window at a client rectangle given in the main window's
// client coordinates.
void tw_place_window(QWidget& w, QWidget* main, const QRect& client);
// The geometry word of the window's present place.
uint32_t tw_window_layout(TextwinContext& p, QWidget& w);
// Remembers the window's present place in the object's record, which keeps
// its place in the list; no change of the document and no undo step. False
// when the object has gone.
bool tw_keep_place(TextwinContext& p, QWidget& w, uint16_t obj_id);
// Stores the object record with its window's text (and the window's place)
// in it, as one undo step of that name, with the object marked while the
// step is taken; set_off runs within the step, for what the new text sets
// off (the formulas computed again), which belongs to the step.
void tw_store_object(TextwinContext& p, const JRec& obj, const std::string& step_name,
                     const std::function<void()>& set_off = {});

// Inserts text at the caret of the focused text window; "No Textwindow
// selected" when none has the focus.
void tw_insert_text(TextwinContext& p, const std::string& text);
// Insert Date's text, e.g. "2024-3-7".
std::string tw_date_text(int year, int month, int day);

// Reports that a read-only text window refused a change (error 6910).
void tw_report_read_only();

// The handler of every plain text window. True answers the event (0).
bool tw_eh(TextwinContext& p, TextWindow& w, const Event& e);

// Brings every open text window (plain and rich), in the order they were
// opened, and then the toolbox to the top, so that a click in the view does
// not bury them.
void tw_raise_all(TextwinContext& p);

// The registry record of the window, or null.
const TextWindowRec* tw_record_of(TextwinContext& p, QWidget* window);
// After an edit in window w: the document counts as changed (with the
// toolbar's refresh) when w shows an object's text, which is the
// document's, and the edit changed it; a file window's text is its file's,
// and the document stays as it was.
void tw_note_edit(TextwinContext& p, QWidget* w);
// After an object window stored its text as it closes: the document counts
// as holding typing not stored yet only while another object window holds
// some.
void tw_note_stored(TextwinContext& p, QWidget* closing);
// The document's "Hypertext" font, in which text windows show their text.
QFont tw_hypertext_font(TextwinContext& p);

// The open plain text window of the registry record for window, or null.
TextWindow* tw_window_of(QWidget* window);

// The close sequence's steps for a plain window (files/close_sequence.h):
// a file window holding changes asks "Save textfile ... ?"; other windows
// ask nothing. The write of a window answered Yes leaves it unchanged.
TwCloseAnswer tw_close_question(TextwinContext& p, TextWindow& w);
TwCloseWrite tw_close_write(TextwinContext& p, TextWindow& w);

}  // namespace vp
