// What the Shape Properties dialog shows of a free shape and how it becomes
// the shape record again: kind, level, curvature, colour, fill, the pen bits
// (thick, dashed or dotted, rotated, grouped, global line colour) and the
// rectangle. Every conversion between the shape record and the dialog's
// controls is here, in both directions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "store/records.h"

namespace vp {

// ---- the dialog and its controls
inline constexpr int shape_ctl_kind = 10616;
inline constexpr int shape_ctl_rotate = 10617;
inline constexpr int shape_ctl_thin = 10618;    // radio group 10618 "Thin", 10619 "Thick"
inline constexpr int shape_ctl_dotted = 10620;  // radio group 10620 "Dotted", 10621 "Dashed", 10622 "Solid"
inline constexpr int shape_ctl_fill = 10627;
inline constexpr int shape_ctl_left = 10628;
inline constexpr int shape_ctl_top = 10629;
inline constexpr int shape_ctl_right = 10630;
inline constexpr int shape_ctl_bottom = 10631;
inline constexpr int shape_ctl_colour = 10632;
inline constexpr int shape_ctl_clone = 10633;
inline constexpr int shape_ctl_flip_lr = 10634;
inline constexpr int shape_ctl_flip_ud = 10635;
inline constexpr int shape_ctl_group = 10636;
inline constexpr int shape_ctl_global = 10638;  // radio group 10638 "Global", 10639 "As above"
inline constexpr int shape_ctl_curvature = 10642;
inline constexpr int shape_ctl_level = 10643;

std::vector<std::string> shape_kind_names();
std::vector<std::string> shape_fill_names();
// "0" to "64".
std::vector<std::string> shape_curvature_list();
// The kind code at a Kind list position; nothing outside the list.
std::optional<int32_t> shape_kind_at(int32_t position);
// Whether the kind draws an arc whose curvature the dialog offers (Arc1,
// Arc2).
bool shape_kind_curves(int32_t kind);

// ---- the dialog's values
struct ShapeForm {
    int32_t kind = 0;       // list positions; -1: no entry selected
    int32_t level = 0;
    int32_t curvature = 0;
    int32_t colour = 0;
    int32_t fill = 0;
    int32_t thick = 0;      // radio values; -1: none chosen
    int32_t dash = 2;       // 0 Dotted, 1 Dashed, 2 Solid
    int32_t global = 0;     // 1 the global line colour
    bool rotate = false;
    bool group = false;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const ShapeForm&, const ShapeForm&) = default;
};

// The form of a shape record; nothing when its kind or fill is in no list.
std::optional<ShapeForm> shape_form_of(const SRec& rec);
// The record the form gives, from the record as it was: the pen word is
// made anew from the controls (the filled bit from the fill), keeping only
// the bits no control shows; a list or group without a selection keeps its
// field as it was.
SRec shape_record_of(const ShapeForm& form, const SRec& old);

std::vector<DialogField> shape_form_fields(const ShapeForm& form);
// The form of a closed dialog's values; nothing when a rectangle field is
// empty.
std::optional<ShapeForm> shape_form_from_values(const DialogValues& values);

}  // namespace vp
