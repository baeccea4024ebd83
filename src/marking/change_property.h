// Setting one property on every marked item: the property vocabulary of
// the view's user events, merged field by field into the object, shape and
// link records.
#pragma once

#include <cstdint>

#include "store/records.h"

namespace vp {

struct ObjectsContext;

// Property numbers.
inline constexpr int32_t prop_colour = 11;
inline constexpr int32_t prop_size = 15;
inline constexpr int32_t prop_symbol = 16;
inline constexpr int32_t prop_link_route = 17;
inline constexpr int32_t prop_shape_kind = 18;
inline constexpr int32_t prop_shape_fill = 19;
inline constexpr int32_t prop_link_style = 20;
inline constexpr int32_t prop_link_curvature = 21;
inline constexpr int32_t prop_arrow_kind = 22;
inline constexpr int32_t prop_thick_line = 23;
inline constexpr int32_t prop_dash_style = 24;
inline constexpr int32_t prop_arrows_from = 25;
inline constexpr int32_t prop_arrows_to = 26;
inline constexpr int32_t prop_action_kind = 40;
inline constexpr int32_t prop_link_ends = 41;
inline constexpr int32_t prop_label_multiline = 42;
inline constexpr int32_t prop_label_tilt = 43;
inline constexpr int32_t prop_link_bit9 = 44;
inline constexpr int32_t prop_label_colour_mode = 45;
inline constexpr int32_t prop_object_flags = 50;

// The record with the property set; fields the property does not bind keep
// their values.
void prop_apply(JRec& obj, int32_t property, int32_t value);
void prop_apply(SRec& shape, int32_t property, int32_t value);
void prop_apply(BRec& link, int32_t property, int32_t value);

// Sets the property on every marked object, shape (but the rubber band, the
// provisional shape and group frames) and link, each stored again at the end of its table, so that it is
// drawn on top of its kind from then on; then repaints the marked items and
// refreshes the toolbar. Records no undo step: the caller brackets it.
void mark_change_property(ObjectsContext& p, int32_t property, int32_t value);

}  // namespace vp
