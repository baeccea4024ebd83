// The dialog templates as data: a template's caption, flags and controls
// with their places on the dialog's grid, read from the text files compiled
// into the program (resources/dialogs/; the syntax is described in
// platform/dialogs.h, whose service builds the dialogs from them).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

// A template that cannot be read, or a control id the dialog does not hold.
class DialogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- templates

enum class ControlKind { group, statictext, checkbox, radio, edit, listbox, multilistbox, droplist, combo, button, custom };

struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::statictext;
    std::string text;
    std::vector<std::string> items;
    int row = -1;  // -1: a button of the button row
    int col = 0;
    int row_span = 1;
    int col_span = 1;
    int group = 0;  // the id of the group box it sits in, 0 for none
    int beside = 0;  // the control it stands directly right of, 0 for none
    bool is_default = false;
    bool multiline = false;  // edit
    bool readonly = false;   // edit
    bool password = false;   // edit
    bool sorted = false;     // listbox, multilistbox
    bool disabled = false;
    bool owner_draw = false;
};

struct DialogTemplate {
    int resource_id = 0;
    std::string caption;
    bool modeless = false;
    bool register_at_close = false;
    std::string font_face;
    int font_points = 0;
    std::vector<ControlTemplate> controls;

    const ControlTemplate* find(int id) const;
};

// Reads a template from its text; raises DialogError naming the line at
// fault. resource_id must match the id the text gives.
DialogTemplate parse_dialog_template(std::string_view text, int resource_id);
// The template compiled into the program for the resource number.
DialogTemplate load_dialog_template(int resource_id);
// The resource numbers of every template compiled in, ascending.
std::vector<int> dialog_template_ids();

}  // namespace vp
