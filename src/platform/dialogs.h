// The dialog service: every dialog of the program is built here from its
// template and run through here.
//
// A template is a small text file in resources/dialogs/, named after the
// dialog's resource number (10055.dlg). It gives the caption, flags and the
// controls, each with its control id, kind, text, list contents and place on
// a grid:
//
//     # comment
//     dialog 10055 "Zoom"
//     flags modeless
//     font "MS Sans Serif" 8
//     control 10598 group  "Display from"   at 1 0 span 1 2
//     control 10599 radio  "Current Level onwards" at 0 0 in 10598
//     control 10602 droplist ""             at 1 1 in 10598
//     control 10338 listbox ""              at 0 0 items "a" "b" "c"
//     control 10474 edit    ""              at 2 0 multiline readonly
//     control 1     button "&O K"           default
//     control 2     button "&Cancel"
//
// Control kinds: group, static, checkbox, radio, edit, listbox, multilistbox
// (several items may be selected), droplist (a list that drops down),
// combo (an editable combo box), button, custom (an empty window that the
// dialog's handler fills with a widget of its own when it is created). "at ROW COL" places a control on
// the grid of the dialog, or of its group box when "in GROUP" names one;
// "span ROWS COLS" widens it. "beside ID" puts a control directly right of
// control ID, in ID's cell, instead of a place of its own (a radio button
// without text beside the one whose text pictures its meaning); the
// controls that have others beside them in one column stand as wide as the
// widest of them, so that what stands beside them lines up. A button
// without "at" goes to the button row at the bottom. "disabled" makes a control start greyed. "ownerdraw" makes
// the handler paint each item of a list or drop-down list (e_ownerdraw,
// below). "items" lists the items of a list and must come last.
// An edit may be "multiline" (several lines, scrolling up and down),
// "readonly" and "password" (what is typed shows masked); a list box,
// multilistbox, droplist or combo may be "sorted": its items then stand in
// alphabetical order, case not counting, whatever order they are given in.
// Flags: modal or modeless (how the program runs the dialog), and
// "register-at-close" for a dialog whose place is remembered but which is
// not listed among the open dialogs. Texts are Windows-1252, in double
// quotes, with \" and \\ as escapes.
//
// The service builds the template into a QDialog with Qt layouts, fills the
// controls from the field values the opener passes, and calls the dialog's
// handler with an Event for its creation, for each notification of a
// control (carrying the control id), for a close request and for its
// destruction. A handler answers true when it handled the event; otherwise
// the default processing runs: buttons 1 (OK) and 2 (Cancel) close the
// dialog, a close request closes it without a button. Escape counts as a
// click on button 2. Before OK closes the dialog, the service checks every
// integer field: text that is no integer, and for a field given a range an
// empty text or a value outside it, gets the service's message and the
// dialog stays open with that field focused.
//
// The items of an owner-drawn list are painted by the handler: for each item
// shown (in the dropped-down list and in the closed box) it receives
// e_ownerdraw with the control id, the item's position and its rectangle,
// and paints with owner_painter(). An item the handler does not paint shows
// its text.
//
// A modal run returns the closing button and the final field values; a
// dialog that ends without a button (its handler destroyed it, or the
// close box) returns button 2 and no values. A modeless dialog is returned
// at once and lives until it is closed.
//
// On creation and destruction the service calls the dialog registry, so that
// every dialog is listed while it is open and reopens where it was left.
//
// Every dialog stays within its screen: it is as large as its controls ask
// but no larger than the screen's free area, and shows whole on it wherever
// it was placed; entries of lists and static texts too wide for it are cut
// with an ellipsis (dialog_widgets.h).
#pragma once

#include <QDialog>
#include <QRect>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/dialog_templates.h"
#include "platform/event.h"

class QButtonGroup;
class QPainter;

namespace vp {

// The messages of the integer check at OK.
inline constexpr const char* dialog_integer_message = "Please enter an integer.";
// "%s", "%lo" and "%hi" are replaced by the field's name and its range.
inline constexpr const char* dialog_range_message = "%s: please enter an integer from %lo to %hi.";
// The message of a mandatory text field left empty at OK.
inline constexpr const char* dialog_mandatory_message = "Please fill in this field.";
// The message of the integer check for the field, or nothing when its text
// passes.
struct DialogField;
std::optional<std::string> dialog_check_integer(const DialogField& f, const std::string& text);

// ---- fields: the initial values an opener gives and the values a run returns

enum class FieldKind { checkbox, radiobuttongroup, editstr, editint, editreal, listbox, listbutton, listedit, statictext };

struct DialogField {
    FieldKind kind = FieldKind::statictext;
    int id = 0;       // the control; for a radio group its first button
    int last_id = 0;  // the last button of a radio group
    bool checked = false;
    int chosen = 0;   // the checked button of a radio group, 0 for none
    std::string text;
    std::optional<int32_t> int_value;
    // An integer field with a range must hold an integer from int_min to
    // int_max at OK; its name is the one the service's message gives.
    std::optional<int32_t> int_min, int_max;
    std::string name;
    // A text field that must not be empty at OK.
    bool mandatory = false;
    // A text field whose text is not the document's (a search through rich
    // text): given and read as UTF-8 with every character. Every other
    // editable text field holds Windows-1252 and refuses, with a note, a
    // character that code page lacks (platform/cp1252_input.h), but a
    // password, which its dialog checks whole at OK.
    bool unicode = false;
    std::optional<double> real_value;
    std::vector<std::string> items;
    std::vector<int> positions;  // selected positions of a list, from 0
};

namespace field {
DialogField checkbox(int id, bool checked);
DialogField radiobuttongroup(int first_id, int last_id, int chosen_id);
DialogField editstr(int id, std::string text);
// A text field that must not be empty at OK.
DialogField editstr_mandatory(int id, std::string text);
// A text field of UTF-8 text (see DialogField::unicode).
DialogField editstr_unicode(int id, std::string utf8);
DialogField editint(int id, int32_t value);
// An integer field that must hold a value from lo to hi at OK.
DialogField editint(int id, int32_t value, int32_t lo, int32_t hi, std::string name);
DialogField editreal(int id, double value);
// A list box with its items and selected positions.
DialogField listbox(int id, std::vector<std::string> items, std::vector<int> positions);
// A drop-down list with its items and the position shown (-1: none).
DialogField listbutton(int id, std::vector<std::string> items, int position);
// An editable combo box with its items and its text.
DialogField listedit(int id, std::vector<std::string> items, std::string text);
DialogField statictext(int id, std::string text);
}  // namespace field

class DialogValues {
public:
    std::vector<DialogField> fields;

    bool empty() const { return fields.empty(); }
    const DialogField* find(int id) const;
    bool checked(int id) const;
    std::string text(int id) const;
    std::optional<int32_t> int_value(int id) const;
    std::optional<double> real_value(int id) const;
    // Every selected position of a list.
    std::vector<int> positions(int id) const;
    // The one selected position of a list; nothing when none is selected.
    std::optional<int> position(int id) const;
    // The checked button of the radio group that starts at first_id, 0 when
    // none is checked.
    int radio_choice(int first_id) const;
};

struct ModalResult {
    int button = 2;
    DialogValues values;
};

// ---- the dialog

class Dialog;
using DialogHandler = std::function<bool(Dialog&, const Event&)>;

class Dialog : public QDialog {
    Q_OBJECT

public:
    Dialog(QWidget* parent, DialogTemplate tmpl, std::vector<DialogField> fields, DialogHandler handler,
           bool modeless);
    ~Dialog() override;

    int resource_id() const { return tmpl_.resource_id; }
    bool modeless() const { return modeless_; }
    const DialogTemplate& dialog_template() const { return tmpl_; }
    // The registry kind the dialog is listed under: 0 modal, 1 modeless.
    int registry_kind() const { return modeless_ ? 1 : 0; }

    // Controls by id. Each raises DialogError for an id the dialog does not
    // hold.
    bool has_control(int id) const { return controls_.count(id) != 0; }
    QWidget* control(int id) const;
    std::vector<int> control_ids() const;
    std::string text(int id) const;
    void set_text(int id, std::string_view text);
    // The same with every character (the fields of UTF-8 text).
    QString unicode_text(int id) const;
    void set_unicode_text(int id, const QString& text);
    void enable(int id, bool on);
    bool is_enabled(int id) const;
    void check(int id, bool on);
    bool is_checked(int id) const;
    void set_items(int id, const std::vector<std::string>& items);
    // The same with the items' texts already converted (a long result list).
    void set_item_texts(int id, QStringList items);
    // Adds items after the list's last one, in the order given, as a long
    // list is handed over in blocks.
    void add_item_texts(int id, const QStringList& items);
    std::vector<std::string> items(int id) const;
    // The same with every character.
    QStringList item_texts(int id) const;
    // The selected position of a list, or nothing when none is selected.
    std::optional<int> selected_index(int id) const;
    std::vector<int> selected_indices(int id) const;
    // Selects one position of a list (-1: none), as a program does: no
    // notification reaches the handler.
    void select(int id, int position);
    void set_caption(std::string_view caption);

    // Runs the handler synchronously with the event; answers its answer.
    bool send(const Event& e);
    // Asks the handler to paint item of the owner-drawn list id into rect;
    // false when it did not.
    bool paint_item(int id, int item, QPainter& painter, const QRect& rect);
    // The painter of the item being painted, while the handler receives
    // e_ownerdraw; null otherwise.
    QPainter* owner_painter() const { return owner_painter_; }
    // Checks the integer fields as OK does: shows the message of the first
    // that fails, focuses it and answers false.
    bool check_fields();
    // Sends a control notification as the user's action would: the handler
    // runs first, then the default processing when it did not handle it.
    void notify(int id, ControlNotify n);

    // Closes the dialog with button as its result and the field values.
    void end(int button);
    // Closes the dialog without a button: a modal run returns button 2 and
    // no values.
    void destroy();
    bool ended() const { return ended_; }

    // The current values of the fields given at opening.
    DialogValues values() const;
    // The button and values a modal run returns (after the dialog ended).
    ModalResult result() const { return result_; }
    // The same, moved out of the dialog, so that no copy of what was typed
    // stays behind in it.
    ModalResult take_result() { return std::move(result_); }

    // Runs the dialog modally, unless its handler already ended it while it
    // was created.
    void run_modal();

    // The dialog a window belongs to, or null.
    static Dialog* of(QWidget* w);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build();
    QWidget* make_control(const ControlTemplate& c);
    void connect_notifications(const ControlTemplate& c, QWidget* w);
    // Every editable text control refuses what Windows-1252 lacks, but
    // those of UTF-8 fields.
    void guard_text_fields();
    void fill(const DialogField& f);
    void group_radios(const DialogField& f);
    DialogField read(const DialogField& f) const;
    void finish(int button, bool with_button);

    DialogTemplate tmpl_;
    std::vector<DialogField> fields_;
    DialogHandler handler_;
    bool modeless_;
    std::map<int, QWidget*> controls_;
    std::map<int, QButtonGroup*> radio_groups_;  // by the first id of a radio field
    QPainter* owner_painter_ = nullptr;
    bool quiet_ = false;  // the service itself is writing controls
    bool ended_ = false;
    bool created_ = false;
    ModalResult result_;
};

// The program's list of open dialogs: told when a dialog has been built,
// before its handler first sees it (or, for a template marked
// "register-at-close", not at all), and when it has closed. Kind 0 is a
// modal, 1 a modeless dialog. While no hook is installed, dialogs are
// listed nowhere.
struct DialogRegistryHooks {
    std::function<void(QWidget* window, int32_t dlg_id, int32_t kind)> opened;
    std::function<void(QWidget* window, int32_t dlg_id, int32_t kind)> closed;
};
// Installs the hooks and answers the ones they replace.
DialogRegistryHooks dialog_set_registry_hooks(DialogRegistryHooks hooks);

// Runs the modal dialog of the resource under parent with the initial
// field values and the handler; returns when it is closed.
ModalResult dialog_run_modal(QWidget* parent, int resource_id, std::vector<DialogField> fields,
                             DialogHandler handler);
// Opens the modeless dialog of the resource and returns it at once; it
// deletes itself when it is closed.
Dialog* dialog_open_modeless(QWidget* parent, int resource_id, std::vector<DialogField> fields,
                             DialogHandler handler);

}  // namespace vp
