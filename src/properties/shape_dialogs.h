// The dialogs of free shapes: Shape Properties (every field of one shape,
// applied as the undo step "Change Shape", with the flips and the way to
// Clone a Shape), Shape Defaults (the line style of new shapes and the
// global line colour, with the line style given at once to the marked
// shapes) and Clone a Shape (copies shifted and grown step by step).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/dialogs.h"

class QWidget;

namespace vp {

struct PropertiesContext;
struct Document;

// Opens Shape Properties over parent for the first marked shape and applies
// it on OK (the shape stays marked). False after Cancel (every mark
// removed), a flip (done as its own undo step, every mark removed), Clone
// (the Clone a Shape dialog opened), for a shape that cannot be shown, and
// when a rectangle field is empty at OK.
bool shape_open_properties(PropertiesContext& p, QWidget* parent);
bool shape_apply_properties(PropertiesContext& p, const DialogValues& values);
// Enables the curvature list for the arc kinds the kind list shows.
void shape_enable_curvature(Dialog& win);
// Mirrors the first marked shape, left with right (horizontal true) or top
// with bottom, as the undo step "Flip L-R" or "Flip U-D"; then unmarks
// everything. False without a marked shape.
bool shape_flip(PropertiesContext& p, bool horizontal);

// ---- Shape Defaults
inline constexpr int shapedef_ctl_dotted = 10302;  // radio group 10302 Dotted, 10303 Dashed, 10304 Solid
inline constexpr int shapedef_ctl_solid = 10304;
inline constexpr int shapedef_ctl_colour = 10306;

struct ShapeDefaultsForm {
    int32_t line_style_radio = shapedef_ctl_solid;  // the chosen button; 0 none
    int32_t colour = 0;                             // list position; -1: no entry
    friend bool operator==(const ShapeDefaultsForm&, const ShapeDefaultsForm&) = default;
};
ShapeDefaultsForm shape_defaults_form(const PropertiesContext& p);
std::vector<DialogField> shape_defaults_fields(const ShapeDefaultsForm& f);
ShapeDefaultsForm shape_defaults_form_from_values(const DialogValues& v);
void shape_apply_defaults(PropertiesContext& p, const ShapeDefaultsForm& f);
// Runs the dialog. A click on a line-style button gives the style to the
// marked shapes at once, each click its own undo step "Change"; Cancel puts
// the shapes and the undo step back as they were at opening. True after OK.
bool shape_open_defaults(PropertiesContext& p, QWidget* parent);

// ---- Clone a Shape
inline constexpr int clone_ctl_copies = 10187;
inline constexpr int clone_ctl_x_shift = 10192;
inline constexpr int clone_ctl_y_shift = 10193;
inline constexpr int clone_ctl_x_expand = 10194;
inline constexpr int clone_ctl_y_expand = 10195;
inline constexpr const char* clone_msg_too_far = "The copies would lie beyond the diagram's coordinates";

struct CloneForm {
    int32_t copies = 1;
    int32_t x_shift = 0, y_shift = 0, x_expand = 0, y_expand = 0;
    friend bool operator==(const CloneForm&, const CloneForm&) = default;
};
std::vector<DialogField> clone_fields(const CloneForm& f);
// Nothing when an integer field is empty.
std::optional<CloneForm> clone_form_from_values(const DialogValues& v);
// Adds the copies of the first marked shape as one undo step "Clone"; the
// copies are not marked, the source stays marked. False, adding nothing,
// without a marked shape or when a corner would not fit in 32 bits.
bool shape_clone_marked(PropertiesContext& p, const CloneForm& f);
// Runs the dialog and clones on OK. True after OK.
bool shape_open_clone(PropertiesContext& p, QWidget* parent);

}  // namespace vp
