/*
 * Converts a shape record to the form the Shape Properties dialog shows, and back. Two record
 * fields pack several values: curve_colour holds curvature and colour, fill_pen holds the fill and
 * the pen bits. shape_form_of unpacks them into list positions and flags, shape_form_fields and
 * shape_form_from_values carry these through the controls, and shape_record_of packs them over the
 * old record. A list position or radio value of -1 stands for nothing chosen and makes
 * shape_record_of keep the old value.
 */
#include "properties/shape_form.h"

#include "dialogs/dialog_registry.h"
#include "links/shape_draw.h"
#include "links/shape_tables.h"
#include "platform/colours.h"
#include "properties/form_support.h"
#include "store/params.h"

namespace vp {
namespace {

// A list position is the level plus 250: level 0 sits at position 250, and position 0 is level
// -250. This agrees with the list in shape_form_fields as long as level_lowest is -250.
constexpr int32_t level_base = 250;
constexpr int32_t curvature_highest = 64;

// The pen bits the controls show; the others stay as they were.
constexpr int32_t shown_pen_bits = shape_flag_filled | shape_flag_thick | shape_flag_dashed | shape_flag_dotted |
                                   shape_flag_rotated | shape_flag_pinned | shape_flag_global_line_colour;

constexpr int dash_buttons = 3;
// These values are offsets from the first dash button, shape_ctl_dotted, so they have to follow
// the order of the buttons.
constexpr int32_t dash_dotted = 0;
constexpr int32_t dash_dashed = 1;
constexpr int32_t dash_solid = 2;
constexpr int global_buttons = 2;

std::optional<int32_t> int_or_none(const DialogValues& v, int id) { return v.int_value(id); }

}  // namespace

std::vector<std::string> shape_kind_names() {
    std::vector<std::string> out;
    for (const ShapeToolRow& r : shape_tool_rows()) out.emplace_back(r.label);
    return out;
}

std::vector<std::string> shape_fill_names() {
    std::vector<std::string> out;
    for (const ShapeToolRow& r : shape_fill_rows()) out.emplace_back(r.label);
    return out;
}

std::vector<std::string> shape_curvature_list() { return dlgs_number_list(0, curvature_highest, 1); }

// Position -1 and positions past the last row name no kind; shape_record_of then keeps the old
// kind, and shape_enable_curvature greys the curvature list.
std::optional<int32_t> shape_kind_at(int32_t position) {
    const auto rows = shape_tool_rows();
    if (position < 0 || size_t(position) >= rows.size()) return std::nullopt;
    return rows[size_t(position)].value;
}

bool shape_kind_curves(int32_t kind) { return kind == shape_kind_arc1 || kind == shape_kind_arc2; }

std::optional<ShapeForm> shape_form_of(const SRec& rec) {
    const std::optional<int32_t> kind = shape_tool_position(rec.kind);
    // The byte above the pen bits holds the fill table's value less one: 0x0211 splits into fill
    // byte 2, looked up as 3, and pen bits 0x11.
    const std::optional<int32_t> fill = shape_fill_position(rec.fill_pen / 256 + 1);
    if (!kind || !fill) return std::nullopt;
    const int32_t pen = rec.fill_pen & 0xFF;
    ShapeForm f;
    f.kind = *kind;
    f.level = rec.level >= level_lowest && rec.level <= level_highest ? rec.level + level_base : -1;
    // A curve_colour of 1296 splits into curvature 1296 / 256 = 5 and colour 1296 % 256 = 16;
    // shape_record_of packs them again as 5 * 256 + 16.
    f.curvature = list_position(rec.curve_colour / 256, size_t(curvature_highest) + 1);
    f.colour = list_position(rec.curve_colour % 256, palette_size);
    f.fill = *fill;
    f.thick = (pen & shape_flag_thick) ? 1 : 0;
    const bool dotted = pen & shape_flag_dotted, dashed = pen & shape_flag_dashed;
    // Both dash bits (a dash-dot line) have no button of their own: none is
    // chosen, and both stay.
    f.dash = dotted && dashed ? -1 : dotted ? dash_dotted : dashed ? dash_dashed : dash_solid;
    f.global = (pen & shape_flag_global_line_colour) ? 1 : 0;
    f.rotate = pen & shape_flag_rotated;
    f.group = pen & shape_flag_pinned;
    f.left = rec.left;
    f.top = rec.top;
    f.right = rec.right;
    f.bottom = rec.bottom;
    return f;
}

SRec shape_record_of(const ShapeForm& f, const SRec& old) {
    // Starting from a copy keeps the id and whatever else the form does not hold.
    SRec rec = old;
    if (const std::optional<int32_t> kind = shape_kind_at(f.kind)) rec.kind = *kind;
    if (f.level >= 0 && f.level <= level_highest - level_lowest) rec.level = f.level - level_base;
    const int32_t curvature = f.curvature >= 0 ? f.curvature : old.curve_colour / 256;
    const int32_t colour = f.colour >= 0 ? f.colour : old.curve_colour % 256;
    rec.curve_colour = uint16_t(curvature * 256 + colour);
    const auto fills = shape_fill_rows();
    const int32_t fill =
        f.fill >= 0 && size_t(f.fill) < fills.size() ? fills[size_t(f.fill)].value - 1 : (old.fill_pen >> 8) & 0xFF;
    // The shown bits start cleared and are set again below from the form, or from old_pen where
    // nothing was chosen.
    int32_t pen = old.fill_pen & 0xFF & ~shown_pen_bits;
    // The filled bit has no control of its own: it follows the fill byte, set from 1 up and clear
    // at 0.
    if (fill >= 1) pen |= shape_flag_filled;
    const int32_t old_pen = old.fill_pen & 0xFF;
    // Three outcomes: a negative value keeps the old bits, 0 leaves them cleared, and any other
    // value sets when_set.
    auto keep_or = [&](int32_t value, int32_t bits, int32_t when_set) {
        return value < 0 ? (old_pen & bits) : (value ? when_set : 0);
    };
    pen |= keep_or(f.thick, shape_flag_thick, shape_flag_thick);
    // Solid needs no branch, since both dash bits are already clear at this point.
    if (f.dash < 0) pen |= old_pen & (shape_flag_dashed | shape_flag_dotted);
    else if (f.dash == dash_dotted) pen |= shape_flag_dotted;
    else if (f.dash == dash_dashed) pen |= shape_flag_dashed;
    pen |= f.rotate ? shape_flag_rotated : 0;
    pen |= f.group ? shape_flag_pinned : 0;
    pen |= keep_or(f.global, shape_flag_global_line_colour, shape_flag_global_line_colour);
    // Bits above the low 16 are taken over unchanged; the fill goes into bits 8 to 15 and the pen
    // into bits 0 to 7.
    rec.fill_pen = (old.fill_pen & ~0xFFFF) | (fill << 8) | pen;
    rec.left = f.left;
    rec.top = f.top;
    rec.right = f.right;
    rec.bottom = f.bottom;
    return rec;
}

std::vector<DialogField> shape_form_fields(const ShapeForm& f) {
    return {
        field::listbutton(shape_ctl_kind, shape_kind_names(), f.kind),
        field::listbutton(shape_ctl_level, dlgs_number_list(level_lowest, level_highest, 1), f.level),
        field::listbutton(shape_ctl_curvature, shape_curvature_list(), f.curvature),
        field::radiobuttongroup(shape_ctl_thin, shape_ctl_thin + 1, radio_button(shape_ctl_thin, f.thick, 2)),
        field::checkbox(shape_ctl_group, f.group),
        field::checkbox(shape_ctl_rotate, f.rotate),
        field::radiobuttongroup(shape_ctl_dotted, shape_ctl_dotted + dash_buttons - 1,
                                radio_button(shape_ctl_dotted, f.dash, dash_buttons)),
        field::editint(shape_ctl_top, f.top),
        field::editint(shape_ctl_left, f.left),
        field::editint(shape_ctl_right, f.right),
        field::editint(shape_ctl_bottom, f.bottom),
        field::listbutton(shape_ctl_fill, shape_fill_names(), f.fill),
        field::listbutton(shape_ctl_colour, dlgs_number_list(0, palette_size - 1, 1), f.colour),
        // "Global" is the group's first button, "As above" its second.
        field::radiobuttongroup(shape_ctl_global, shape_ctl_global + global_buttons - 1,
                                radio_button(shape_ctl_global, f.global < 0 ? -1 : 1 - f.global, global_buttons)),
    };
}

std::optional<ShapeForm> shape_form_from_values(const DialogValues& v) {
    const std::optional<int32_t> left = int_or_none(v, shape_ctl_left), top = int_or_none(v, shape_ctl_top),
                                 right = int_or_none(v, shape_ctl_right), bottom = int_or_none(v, shape_ctl_bottom);
    // A corner has no value that means "keep the old one", as -1 does for the lists, so one empty
    // field refuses the whole form.
    if (!left || !top || !right || !bottom) return std::nullopt;
    ShapeForm f;
    f.kind = selected_position(v, shape_ctl_kind);
    f.level = selected_position(v, shape_ctl_level);
    f.curvature = selected_position(v, shape_ctl_curvature);
    f.colour = selected_position(v, shape_ctl_colour);
    f.fill = selected_position(v, shape_ctl_fill);
    f.thick = radio_value(v, shape_ctl_thin);
    f.dash = radio_value(v, shape_ctl_dotted);
    const int32_t global_button = radio_value(v, shape_ctl_global);
    // The buttons run opposite to the flag: button 0 gives global 1 and button 1 gives global 0.
    // No choice has to bypass the subtraction, which would turn -1 into 2.
    f.global = global_button < 0 ? -1 : 1 - global_button;
    f.rotate = v.checked(shape_ctl_rotate);
    f.group = v.checked(shape_ctl_group);
    f.left = *left;
    f.top = *top;
    f.right = *right;
    f.bottom = *bottom;
    return f;
}

}  // namespace vp
