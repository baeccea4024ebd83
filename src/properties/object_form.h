// What the Object Properties dialog shows of an object and how it becomes
// the object's fields again: the list positions of action, level, size,
// shape, cluster and colour, the text field shown as "Ext*", the position
// and the nine flag check boxes. Every conversion between the object record
// and the dialog's controls is here, in both directions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "store/records.h"

namespace vp {

// ---- the dialog and its controls
inline constexpr int obj_ctl_id = 10402;
inline constexpr int obj_ctl_action = 10403;
inline constexpr int obj_ctl_level = 10404;
inline constexpr int obj_ctl_size = 10405;
inline constexpr int obj_ctl_ext = 10406;
inline constexpr int obj_ctl_browse = 10407;
inline constexpr int obj_ctl_shape = 10408;
inline constexpr int obj_ctl_links = 10409;
inline constexpr int obj_ctl_hide_links = 10410;
inline constexpr int obj_ctl_no_print = 10411;
inline constexpr int obj_ctl_read_only = 10412;
inline constexpr int obj_ctl_wordwrap = 10413;
inline constexpr int obj_ctl_display_id = 10414;
inline constexpr int obj_ctl_drop_text = 10415;
inline constexpr int obj_ctl_alt_font = 10423;
inline constexpr int obj_ctl_cluster = 10424;
inline constexpr int obj_ctl_x = 10428;
inline constexpr int obj_ctl_y = 10429;
inline constexpr int obj_ctl_colour = 10430;
inline constexpr int obj_ctl_fixed_width = 10431;
inline constexpr int obj_ctl_save_default = 10432;
inline constexpr int obj_ctl_center_id = 10433;

// The magnitude up to which the dialog accepts X or Y for an object at
// `at` on that axis: the diagram's reach, or, for an object already farther
// out, as far out as it lies, so that it may stay or be moved inward.
int32_t obj_coordinate_limit(int32_t at);

// ---- the lists
// Level list: entry i is level i - 250.
inline constexpr int32_t obj_level_list_base = 250;
std::vector<std::string> obj_level_list();
// Size list: "Small 5", "Normal 15", "Large 25", "V large 35", "E large 45",
// then "0" to "500".
std::vector<std::string> obj_size_list();
// The sizes 5, 15, 25, 35 and 45 select their named entry, any other size s
// in 0..500 the entry s + 5; -1 (no entry) for a size outside 0..500.
int32_t obj_size_index(int32_t size);
// Entry i below 5 is 10 * i + 5, any other entry i - 5.
int32_t obj_size_from_index(int32_t index);
std::vector<std::string> obj_action_names();
std::vector<std::string> obj_shape_names();
std::vector<std::string> obj_cluster_names();
// "0" to "31", each painted as the swatch of its palette colour.
std::vector<std::string> obj_colour_list();

// The Action list's position of an action; "Open Hypertext" (0) for a code
// the table does not hold.
int32_t obj_action_list_index(int32_t action);
// The Shape list's position of a shape code: "Icon..." for an icon number
// (above 188); nothing for a code of 188 or less that is no shape.
std::optional<int32_t> obj_shape_list_index(int32_t shape);
// The shape code of a Shape list position: "Icon..." gives current_icon.
std::optional<int32_t> obj_shape_from_list(int32_t index, int32_t current_icon);

// Whether the text field holds an argument the dialog shows and asks for:
// the shape is Picture or the action's name carries "*".
bool obj_takes_ext(int32_t shape, int32_t action);
// What "Ext*" shows: the text field when obj_takes_ext, else "".
std::string obj_ext_shown(int32_t shape, int32_t action, const std::string& text);

// ---- the dialog's values
struct ObjectForm {
    std::string id_text;
    int32_t action = 0;   // list positions; -1: no entry selected
    int32_t level = 0;
    int32_t size = 0;
    std::string ext;
    int32_t shape = 0;
    int32_t cluster = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t colour = 0;
    bool read_only = false;
    bool wordwrap = false;
    bool drop_text = false;
    bool display_id = true;
    bool center_id = true;
    bool fixed_width = false;
    bool alt_font = false;
    bool hide_links = false;
    bool no_print = false;
    bool save_default = false;
    friend bool operator==(const ObjectForm&, const ObjectForm&) = default;
};

// The form of an object record and its cluster code; nothing when its shape
// code (188 or less) or its cluster code is in no table.
std::optional<ObjectForm> obj_form_of(const JRec& rec, int32_t cluster_code);

// The fields of the form as the object is to be stored, from its record as
// it was: the id, the text field, the layout word and the reserved integer
// stay; a list without a selected entry keeps the field's old value; the
// flag bits the dialog does not show stay as they were. The text field is
// decided by the text rules (properties/object_text.h).
struct ObjectFields {
    JRec rec;
    int32_t cluster = 0;
    friend bool operator==(const ObjectFields&, const ObjectFields&) = default;
};
ObjectFields obj_fields_of(const ObjectForm& form, const JRec& old, int32_t old_cluster, int32_t current_icon);
// The flag word: every check box sets or clears its own bit of old_flags.
uint16_t obj_flags_of(const ObjectForm& form, uint16_t old_flags);

// The dialog's initial fields for the form, and the form of the values a
// closed dialog returns (nothing when X or Y holds no integer).
std::vector<DialogField> obj_form_fields(const ObjectForm& form);
std::optional<ObjectForm> obj_form_from_values(const DialogValues& values);

}  // namespace vp
