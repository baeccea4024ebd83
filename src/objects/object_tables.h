// The three constant tables of the object vocabulary: the object shapes, the
// click actions and the cluster layouts. Each row joins the code a document
// stores with the name the Object Properties dialog shows and the row's
// position in that dialog's list. List order differs from code order, so
// every conversion between a list position and a code goes through a table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "store/paste.h"
#include "store/records.h"

namespace vp {

struct ObjTableRow {
    int32_t index = 0;
    int32_t code = 0;
    std::string_view name;
};

// ---- shape codes (object field 8)
inline constexpr int32_t obj_shape_bar = 160;
inline constexpr int32_t obj_shape_box = 161;
inline constexpr int32_t obj_shape_ellipse = 162;
inline constexpr int32_t obj_shape_diamond = 163;
inline constexpr int32_t obj_shape_circle = 164;
inline constexpr int32_t obj_shape_square = 166;
inline constexpr int32_t obj_shape_line2 = 167;
inline constexpr int32_t obj_shape_icon = 168;
inline constexpr int32_t obj_shape_picture = 169;
inline constexpr int32_t obj_shape_symbol = 170;
inline constexpr int32_t obj_shape_line1 = 172;
inline constexpr int32_t obj_shape_polygon3 = 183;
inline constexpr int32_t obj_shape_polygon4 = 184;
inline constexpr int32_t obj_shape_polygon5 = 185;
inline constexpr int32_t obj_shape_polygon6 = 186;
inline constexpr int32_t obj_shape_polygon7 = 187;
inline constexpr int32_t obj_shape_polygon8 = 188;
// Shape codes above this one are icon numbers.
inline constexpr int32_t obj_icon_first = 201;

// ---- action codes (object field 7); Open Hypertext (0) and Open RichText
// (42) are in store/records.h, No Action (12) in store/paste.h.
inline constexpr int32_t action_open_textfile = 1;
inline constexpr int32_t action_open_vornfile = 6;
inline constexpr int32_t action_clone_fr_file = 7;
inline constexpr int32_t action_run_program = 8;
inline constexpr int32_t action_level_down = 9;
inline constexpr int32_t action_level_up = 10;
inline constexpr int32_t action_goto_level_id = 11;
inline constexpr int32_t action_open_homefile = 14;
inline constexpr int32_t action_activate_id = 15;
inline constexpr int32_t action_activate_cluster = 16;
inline constexpr int32_t action_zoom_in = 17;
inline constexpr int32_t action_zoom_out = 18;
inline constexpr int32_t action_open_checklist = 19;
inline constexpr int32_t action_end_program = 20;
inline constexpr int32_t action_show_links = 21;
inline constexpr int32_t action_back = 23;
inline constexpr int32_t action_play_file = 24;
inline constexpr int32_t action_gosub_level_id = 25;
inline constexpr int32_t action_close = 26;
inline constexpr int32_t action_analyze = 27;
inline constexpr int32_t action_dde_open_file = 29;
inline constexpr int32_t action_select_id = 30;
inline constexpr int32_t action_dde_execute = 31;
inline constexpr int32_t action_dde_request = 32;
inline constexpr int32_t action_generate_ideas = 33;
inline constexpr int32_t action_toggle_0_1 = 34;
inline constexpr int32_t action_compute = 35;
inline constexpr int32_t action_spin = 36;
inline constexpr int32_t action_open_helpfile = 37;
inline constexpr int32_t action_open_program = 38;
inline constexpr int32_t action_open_file = 39;
inline constexpr int32_t action_opensub_vornfile = 40;
inline constexpr int32_t action_change_id = 41;

// ---- cluster layout codes (c_)
inline constexpr int32_t cluster_manual = 0;
inline constexpr int32_t cluster_ellipse = 1;
inline constexpr int32_t cluster_circle = 2;
inline constexpr int32_t cluster_right_tree = 3;
inline constexpr int32_t cluster_left_tree = 4;
inline constexpr int32_t cluster_bottom_tree = 5;
inline constexpr int32_t cluster_top_tree = 6;
inline constexpr int32_t cluster_star = 7;
inline constexpr int32_t cluster_arbitrary = 8;

// The rows of each table in list order.
std::span<const ObjTableRow> obj_each_shape();
std::span<const ObjTableRow> obj_each_action();
std::span<const ObjTableRow> obj_each_cluster();

// The row at a list position, or of a code; nothing when none matches.
std::optional<ObjTableRow> obj_shape_by_index(int32_t index);
std::optional<ObjTableRow> obj_shape_by_code(int32_t code);
std::optional<ObjTableRow> obj_action_by_index(int32_t index);
std::optional<ObjTableRow> obj_action_by_code(int32_t code);
std::optional<ObjTableRow> obj_cluster_by_index(int32_t index);
std::optional<ObjTableRow> obj_cluster_by_code(int32_t code);

// Whether a name carries the mark "*": the item takes its argument (or, for
// the Picture shape, its file) from the object's text field.
constexpr bool obj_name_takes_argument(std::string_view name) { return name.find('*') != std::string_view::npos; }

}  // namespace vp
