// The bits of a link's Flags word (field of b_): where each setting lies,
// one decoder that the drawing of links reads them with (the hit test finds
// a link by the curvature the drawing recorded), and the positions the
// property changes write (marking/change_property.h).
#pragma once

#include <cstdint>

namespace vp {

// Bit positions. The arrow kind and the curvature spread over bits that are
// not next to each other: kind = bit 6 + 2 * bit 10; curvature = bit 7 +
// 2 * bit 13 + 4 * bit 14.
inline constexpr int link_bit_to_arrows = 0;    // two bits
inline constexpr int link_bit_critical = 2;
inline constexpr int link_bit_tilt = 3;
inline constexpr int link_bit_from_arrows = 4;  // two bits
inline constexpr int link_bit_arrow_kind_low = 6;
inline constexpr int link_bit_curvature_low = 7;
inline constexpr int link_bit_label_background = 8;
inline constexpr int link_bit_label_below = 9;
inline constexpr int link_bit_arrow_kind_high = 10;
inline constexpr int link_bit_multiline = 11;
inline constexpr int link_bit_thick = 12;
inline constexpr int link_bit_curvature_mid = 13;
inline constexpr int link_bit_curvature_high = 14;

// The same as masks.
inline constexpr int link_flag_to_arrows = 3 << link_bit_to_arrows;
inline constexpr int link_flag_critical = 1 << link_bit_critical;
inline constexpr int link_flag_tilt = 1 << link_bit_tilt;
inline constexpr int link_flag_from_arrows = 3 << link_bit_from_arrows;
inline constexpr int link_flag_label_bkgrd = 1 << link_bit_label_background;
inline constexpr int link_flag_label_below = 1 << link_bit_label_below;
inline constexpr int link_flag_multiline = 1 << link_bit_multiline;
inline constexpr int link_flag_thick = 1 << link_bit_thick;

// The settings a Flags word holds.
struct LinkFlags {
    int32_t to_arrows = 0;    // 0..3
    int32_t from_arrows = 0;  // 0..3
    int32_t arrow_kind = 0;   // 0..3
    int32_t curvature = 0;    // 0..7
    bool critical = false;
    bool tilt = false;
    bool label_background = false;
    bool label_below = false;
    bool multiline = false;
    bool thick = false;
    friend bool operator==(const LinkFlags&, const LinkFlags&) = default;
};

constexpr LinkFlags link_flags_of(int32_t flags) {
    auto bit = [flags](int n) { return (flags >> n) & 1; };
    LinkFlags f;
    f.to_arrows = (flags >> link_bit_to_arrows) & 3;
    f.from_arrows = (flags >> link_bit_from_arrows) & 3;
    f.arrow_kind = bit(link_bit_arrow_kind_low) + 2 * bit(link_bit_arrow_kind_high);
    f.curvature = bit(link_bit_curvature_low) + 2 * bit(link_bit_curvature_mid) + 4 * bit(link_bit_curvature_high);
    f.critical = bit(link_bit_critical) != 0;
    f.tilt = bit(link_bit_tilt) != 0;
    f.label_background = bit(link_bit_label_background) != 0;
    f.label_below = bit(link_bit_label_below) != 0;
    f.multiline = bit(link_bit_multiline) != 0;
    f.thick = bit(link_bit_thick) != 0;
    return f;
}

}  // namespace vp
