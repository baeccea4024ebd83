/*
 * Holds the fixed tables of link routes, line styles and end positions, and answers lookups in
 * them. The route rows are built on first use and the other two tables are compile-time constants;
 * none changes afterwards, so the spans handed out stay valid while the program runs. Lookups scan
 * a table from the top and return a copy of the matching row, or nothing when no row matches.
 */
#include "links/link_tables.h"

#include <array>

namespace vp {

namespace {

// Function-local statics are built once, on the first call, so a static initialiser elsewhere can
// already ask for the routes.
const std::vector<LinkRouteRow>& route_rows() {
    using C = std::vector<std::string_view>;
    static const C st{"St"};
    static const C st_rnd{"St", "Rnd"};
    static const C bends{"0", "1", "2", "3", "4", "5", "6", "7"};
    // Rows with the curve list disabled carry a single entry ("St" or "arc"); enabled ones offer
    // two or eight.
    static const std::vector<LinkRouteRow> rows{
        {0, link_route_straight, "---  Straight", link_curve_list_disabled, st},
        {1, link_route_double, "==  Double-line", link_curve_list_disabled, st},
        {2, link_route_vert_horz, "|_   Vert-Horz", link_curve_list_enabled, st_rnd},
        {3, link_route_horz_vert, "_|   Horz-Vert", link_curve_list_enabled, st_rnd},
        {4, link_route_vert_horz_vert, "|-|   Vert-Horz-Vert", link_curve_list_enabled, st_rnd},
        {5, link_route_horz_vert_horz, "_|\xAF Horz-Vert-Horz", link_curve_list_enabled, st_rnd},
        {6, link_route_curve1, "(    Curve 1", link_curve_list_enabled, bends},
        {7, link_route_curve2, ")    Curve 2", link_curve_list_enabled, bends},
        {8, link_route_arc, "~    Arc", link_curve_list_disabled, C{"arc"}},
        {9, link_route_tapered, ">   Tapered", link_curve_list_disabled, st},
        {10, link_route_slope_horz, "\\_   Slope-Horz", link_curve_list_disabled, st},
        {11, link_route_horz_slope, "_/   Horz-Slope", link_curve_list_disabled, st},
    };
    return rows;
}

// The position in the array is the style's number, so "[unused]" must keep slot 6: without it
// "Variable width" would slip from 7 to 6.
constexpr std::array<std::string_view, 9> style_names{"Solid",     "Dash",           "Dot",
                                                      "DashDot",   "DashDotDot",     "Invisible",
                                                      "[unused]",  "Variable width", "Thin"};

// The size is spelled out, so a new row needs a larger count; a count too large would leave blank
// rows at the end that link_each_end_position also hands out.
constexpr std::array<LinkEndRow, 16> end_rows{{{0, 0, "Auto"},
                                               {1, 1, "Center"},
                                               {2, 2, "Left"},
                                               {3, 3, "Top"},
                                               {4, 4, "Right"},
                                               {5, 5, "Bottom"},
                                               {6, 6, "L-T"},
                                               {7, 7, "R-T"},
                                               {8, 8, "R-B"},
                                               {9, 9, "L-B"},
                                               {10, 10, "Rectangle"},
                                               {11, 11, "Ellipse"},
                                               {12, 12, "Circle"},
                                               {13, 13, "Diamond"},
                                               {14, 14, "Line1"},
                                               {15, 15, "T or B"}}};

}  // namespace

std::span<const LinkRouteRow> link_each_route() { return route_rows(); }

std::optional<LinkRouteRow> link_route_by_index(int32_t position) {
    for (const LinkRouteRow& r : route_rows())
        if (r.position == position) return r;
    return std::nullopt;
}

// Matches the route code, not the list position that link_route_by_index takes.
std::optional<LinkRouteRow> link_route_by_code(int32_t route) {
    for (const LinkRouteRow& r : route_rows())
        if (r.route == route) return r;
    return std::nullopt;
}

std::span<const std::string_view> link_each_style() { return style_names; }

std::span<const LinkEndRow> link_each_end_position() { return end_rows; }

std::optional<LinkEndRow> link_end_by_index(int32_t index) {
    for (const LinkEndRow& r : end_rows)
        if (r.index == index) return r;
    return std::nullopt;
}

// Also true for link_route_sequence, which the route table does not list by that name.
bool is_taper(int32_t route) { return route == link_route_sequence || route == link_route_tapered; }

}  // namespace vp
