/*
 * Converts an object record to dialog values and back by way of list positions; nothing here
 * changes the document itself. On the way in, obj_form_of turns the record into an ObjectForm and
 * obj_form_fields turns that into controls. On the way out, obj_form_from_values reads the closed
 * dialog and obj_fields_of lays the result over the old record. A position of -1 stands for no
 * selected entry and makes obj_fields_of keep the old value. The flag_boxes table drives the check
 * boxes in both directions.
 */
#include "properties/object_form.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "dialogs/dialog_registry.h"
#include "objects/object_tables.h"
#include "platform/colours.h"
#include "store/diagram_reach.h"
#include "store/params.h"

namespace vp {
namespace {

// Must equal the count of named entries that obj_size_list puts before the plain numbers; both
// size conversions depend on it.
constexpr int32_t named_sizes = 5;
constexpr int32_t size_highest = 500;

// Keeps the order of the rows, which must agree with their index field, because the conversions
// below hand out that field as the list position.
template <class Rows>
std::vector<std::string> names_of(const Rows& rows) {
    std::vector<std::string> out;
    for (const ObjTableRow& r : rows) out.emplace_back(r.name);
    return out;
}

int32_t position_or_none(const DialogValues& v, int id) { return v.position(id).value_or(-1); }

// The check boxes and the flag bit each shows; an inverted box is on while
// its bit is clear.
struct FlagBox {
    int id;
    uint16_t bit;
    bool inverted;
    // The pointer to the form's member lets a loop over the table read or write the form, so a new
    // flag box needs no code of its own.
    bool ObjectForm::*value;
};
constexpr FlagBox flag_boxes[] = {
    {obj_ctl_wordwrap, obj_flag_wordwrap, false, &ObjectForm::wordwrap},
    {obj_ctl_alt_font, obj_flag_alt_font, false, &ObjectForm::alt_font},
    {obj_ctl_hide_links, obj_flag_hide_links, false, &ObjectForm::hide_links},
    {obj_ctl_read_only, obj_flag_read_only, false, &ObjectForm::read_only},
    {obj_ctl_fixed_width, obj_flag_fixed_width, false, &ObjectForm::fixed_width},
    {obj_ctl_display_id, obj_flag_hide_id, true, &ObjectForm::display_id},
    {obj_ctl_no_print, obj_flag_no_print_seq, false, &ObjectForm::no_print},
    {obj_ctl_drop_text, obj_flag_drop_text, false, &ObjectForm::drop_text},
    {obj_ctl_center_id, obj_flag_not_centred, true, &ObjectForm::center_id},
};

}  // namespace

// ---- the lists

std::vector<std::string> obj_level_list() { return dlgs_number_list(level_lowest, level_highest, 1); }

std::vector<std::string> obj_size_list() {
    std::vector<std::string> out{"Small 5", "Normal 15", "Large 25", "V large 35", "E large 45"};
    for (std::string& s : dlgs_number_list(0, size_highest, 1)) out.push_back(std::move(s));
    return out;
}

// For a named size the tens digit is the entry: 35 gives 3 ("V large 35"), while 55 is past the
// named sizes and gives 60. Size 5 gives 0, not entry 10, although that entry reads "5" too.
int32_t obj_size_index(int32_t size) {
    if (size < 0 || size > size_highest) return -1;
    if (size % 10 == 5 && size <= 45) return size / 10;
    return size + named_sizes;
}

// Entries 0 and 10 both give size 5, so a size survives the trip through the list but a position
// may not. Callers must rule out -1 first, which would give -5.
int32_t obj_size_from_index(int32_t index) { return index < named_sizes ? 10 * index + 5 : index - named_sizes; }

std::vector<std::string> obj_action_names() { return names_of(obj_each_action()); }
std::vector<std::string> obj_shape_names() { return names_of(obj_each_shape()); }
std::vector<std::string> obj_cluster_names() { return names_of(obj_each_cluster()); }
std::vector<std::string> obj_colour_list() { return dlgs_number_list(0, palette_size - 1, 1); }

int32_t obj_action_list_index(int32_t action) {
    const std::optional<ObjTableRow> r = obj_action_by_code(action);
    return r ? r->index : 0;
}

std::optional<int32_t> obj_shape_list_index(int32_t shape) {
    // Icon numbers are not looked up one by one; they share a single entry. The table must hold
    // obj_shape_icon, as its row is read without a check.
    if (shape > obj_shape_polygon8) return obj_shape_by_code(obj_shape_icon)->index;
    const std::optional<ObjTableRow> r = obj_shape_by_code(shape);
    if (!r) return std::nullopt;
    return r->index;
}

std::optional<int32_t> obj_shape_from_list(int32_t index, int32_t current_icon) {
    const std::optional<ObjTableRow> r = obj_shape_by_index(index);
    if (!r) return std::nullopt;
    // The list entry does not tell which icon is meant, so the number has to come from the caller.
    return r->code == obj_shape_icon ? current_icon : r->code;
}

// A Picture takes the text whatever its action is; an action code outside the table takes none.
bool obj_takes_ext(int32_t shape, int32_t action) {
    if (shape == obj_shape_picture) return true;
    const std::optional<ObjTableRow> r = obj_action_by_code(action);
    return r && obj_name_takes_argument(r->name);
}

std::string obj_ext_shown(int32_t shape, int32_t action, const std::string& text) {
    return obj_takes_ext(shape, action) ? text : std::string();
}

// ---- record and form

std::optional<ObjectForm> obj_form_of(const JRec& rec, int32_t cluster_code) {
    const std::optional<int32_t> shape = obj_shape_list_index(rec.shape);
    const std::optional<ObjTableRow> cluster = obj_cluster_by_code(cluster_code);
    if (!shape || !cluster) return std::nullopt;
    ObjectForm f;
    f.id_text = rec.id_text;
    f.action = obj_action_list_index(rec.action);
    // Level 10 becomes position 260. A level outside the list selects nothing, so storing the form
    // later leaves it as it was; the colour below is treated alike.
    f.level = rec.level >= level_lowest && rec.level <= level_highest ? rec.level + obj_level_list_base : -1;
    f.size = obj_size_index(rec.size);
    f.ext = obj_ext_shown(rec.shape, rec.action, rec.ext);
    f.shape = *shape;
    f.cluster = cluster->index;
    f.x = rec.x;
    f.y = rec.y;
    f.colour = rec.colour >= 0 && rec.colour < palette_size ? rec.colour : -1;
    // The comparison works as an exclusive or: with obj_flag_hide_id set, true != true turns
    // display_id off, and with the bit clear the box is on.
    for (const FlagBox& b : flag_boxes) f.*b.value = ((rec.flags & b.bit) != 0) != b.inverted;
    f.save_default = false;
    return f;
}

uint16_t obj_flags_of(const ObjectForm& form, uint16_t old_flags) {
    uint16_t flags = old_flags;
    for (const FlagBox& b : flag_boxes) {
        // Undoes the test in obj_form_of: a ticked display_id gives true != true, so
        // obj_flag_hide_id is cleared.
        const bool set = form.*b.value != b.inverted;
        flags = set ? uint16_t(flags | b.bit) : uint16_t(flags & ~b.bit);
    }
    return flags;
}

ObjectFields obj_fields_of(const ObjectForm& form, const JRec& old, int32_t old_cluster, int32_t current_icon) {
    ObjectFields out;
    JRec& r = out.rec;
    // Starting from the whole old record preserves each field not written below. That includes
    // ext: form.ext is not copied here.
    r = old;
    r.id_text = form.id_text;
    if (const std::optional<ObjTableRow> a = obj_action_by_index(form.action)) r.action = a->code;
    if (form.level >= 0 && form.level <= level_highest - level_lowest) r.level = form.level - obj_level_list_base;
    if (form.size >= 0 && form.size <= size_highest + named_sizes) r.size = obj_size_from_index(form.size);
    if (const std::optional<int32_t> s = obj_shape_from_list(form.shape, current_icon)) r.shape = *s;
    r.x = form.x;
    r.y = form.y;
    if (form.colour >= 0 && form.colour < palette_size) r.colour = form.colour;
    r.flags = obj_flags_of(form, old.flags);
    const std::optional<ObjTableRow> c = obj_cluster_by_index(form.cluster);
    out.cluster = c ? c->code : old_cluster;
    return out;
}

// ---- fields and values

int32_t obj_coordinate_limit(int32_t at) {
    // Widened before the magnitude is taken, since -2147483648 has no positive 32-bit counterpart;
    // its 2147483648 is then capped at 2147483647.
    const int64_t far = std::llabs(int64_t(at));
    return int32_t(std::min<int64_t>(std::max<int64_t>(diagram_reach, far), std::numeric_limits<int32_t>::max()));
}

namespace {

// The field of X or Y for an object at `at` (the least 32-bit value, which
// has no magnitude of its own, included).
DialogField coordinate_field(int id, int32_t at, const char* name) {
    const int32_t limit = obj_coordinate_limit(at);
    // For the least 32-bit value, -limit is -2147483647, one above the value itself; taking the
    // smaller of the two keeps the current position within the field's range.
    return field::editint(id, at, std::min(at, -limit), limit, name);
}

}  // namespace

std::vector<DialogField> obj_form_fields(const ObjectForm& f) {
    std::vector<DialogField> fields{
        field::editstr(obj_ctl_id, f.id_text),
        field::listbutton(obj_ctl_action, obj_action_names(), f.action),
        field::listbutton(obj_ctl_level, obj_level_list(), f.level),
        field::listbutton(obj_ctl_size, obj_size_list(), f.size),
        field::editstr(obj_ctl_ext, f.ext),
        field::listbutton(obj_ctl_shape, obj_shape_names(), f.shape),
        field::listbutton(obj_ctl_cluster, obj_cluster_names(), f.cluster),
        coordinate_field(obj_ctl_x, f.x, "X"),
        coordinate_field(obj_ctl_y, f.y, "Y"),
        field::listbutton(obj_ctl_colour, obj_colour_list(), f.colour),
        field::checkbox(obj_ctl_save_default, f.save_default),
    };
    for (const FlagBox& b : flag_boxes) fields.push_back(field::checkbox(b.id, f.*b.value));
    return fields;
}

std::optional<ObjectForm> obj_form_from_values(const DialogValues& v) {
    const std::optional<int32_t> x = v.int_value(obj_ctl_x);
    const std::optional<int32_t> y = v.int_value(obj_ctl_y);
    // An unreadable coordinate yields no form at all, because a default of 0 would move the
    // object.
    if (!x || !y) return std::nullopt;
    ObjectForm f;
    f.id_text = v.text(obj_ctl_id);
    f.action = position_or_none(v, obj_ctl_action);
    f.level = position_or_none(v, obj_ctl_level);
    f.size = position_or_none(v, obj_ctl_size);
    f.ext = v.text(obj_ctl_ext);
    f.shape = position_or_none(v, obj_ctl_shape);
    f.cluster = position_or_none(v, obj_ctl_cluster);
    f.x = *x;
    f.y = *y;
    f.colour = position_or_none(v, obj_ctl_colour);
    for (const FlagBox& b : flag_boxes) f.*b.value = v.checked(b.id);
    f.save_default = v.checked(obj_ctl_save_default);
    return f;
}

}  // namespace vp
