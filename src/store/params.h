// Document parameters: the numbered integer (p_) and string (q_) settings
// that every document carries, their built-in defaults, and the key
// vocabulary the whole program uses to name them.
//
// A value equal to its built-in default is normally not stored: an absent
// key reads as its default, and setting a key back to its default removes its
// record, so documents hold only the parameters that differ.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/document.h"

namespace vp {

struct StoreContext;

// ---- integer keys (p_)
inline constexpr int32_t param_background_colour = 1;
inline constexpr int32_t param_pattern_colour = 3;
inline constexpr int32_t param_level_pattern_colour = 5;
inline constexpr int32_t param_invert_colours = 6;
inline constexpr int32_t param_background_pattern = 7;
inline constexpr int32_t param_checklist_option = 15;
inline constexpr int32_t param_checklist_kind = 16;
inline constexpr int32_t param_zoom_percent = 21;
inline constexpr int32_t param_level_pattern_percent = 23;
inline constexpr int32_t param_lowest_level = 50;
inline constexpr int32_t param_highest_level = 51;
inline constexpr int32_t param_font_object_size = 52;
inline constexpr int32_t param_font_object_weight = 53;
inline constexpr int32_t param_font_object_style = 54;
inline constexpr int32_t param_links_hidden = 57;
inline constexpr int32_t param_shapes_behind_objects = 59;
inline constexpr int32_t param_closing_effect = 61;
inline constexpr int32_t param_font_alt_size = 62;
inline constexpr int32_t param_font_alt_weight = 63;
inline constexpr int32_t param_font_alt_style = 64;
inline constexpr int32_t param_lower_levels_count = 65;
inline constexpr int32_t param_lower_levels_reduce = 66;
inline constexpr int32_t param_no_protrude = 68;
inline constexpr int32_t param_compute_manual = 69;
inline constexpr int32_t param_no_symbol_shadow = 70;
inline constexpr int32_t param_opaque_labels = 73;
inline constexpr int32_t param_no_tilt_long_labels = 74;
inline constexpr int32_t param_pert_option = 75;
inline constexpr int32_t param_black_id = 76;
inline constexpr int32_t param_generator_repeat = 77;
inline constexpr int32_t param_font_hypertext_size = 80;
inline constexpr int32_t param_font_hypertext_weight = 81;
inline constexpr int32_t param_font_hypertext_style = 82;
inline constexpr int32_t param_file_locked = 87;
inline constexpr int32_t param_transparent_objects = 89;
inline constexpr int32_t param_font_label_size = 92;
inline constexpr int32_t param_font_label_weight = 93;
inline constexpr int32_t param_font_label_style = 94;
inline constexpr int32_t param_bar_width = 97;
inline constexpr int32_t param_display_from_level = 101;
inline constexpr int32_t param_seq_anticlockwise = 110;
inline constexpr int32_t param_print_scale = 118;
inline constexpr int32_t param_print_portrait = 119;
inline constexpr int32_t param_snap_objects = 201;
inline constexpr int32_t param_snap_links = 202;
inline constexpr int32_t param_snap_shapes = 203;
inline constexpr int32_t param_shape_global_colour = 204;
inline constexpr int32_t param_transient_205 = 205;
inline constexpr int32_t param_snap_points = 206;
inline constexpr int32_t param_generator_allow_repeats = 207;
inline constexpr int32_t param_generator_sequential = 208;
inline constexpr int32_t param_compute_mode = 209;
inline constexpr int32_t param_background_icon = 210;
inline constexpr int32_t param_seq_start_side = 211;
inline constexpr int32_t param_cluster_vert_spacing = 213;
inline constexpr int32_t param_cluster_horz_spacing = 214;
inline constexpr int32_t param_show_link_length = 215;
inline constexpr int32_t param_seq_start_object = 216;
inline constexpr int32_t param_convert_a = 218;
inline constexpr int32_t param_convert_b = 219;
inline constexpr int32_t param_lower_levels_offset_x = 220;
inline constexpr int32_t param_lower_levels_offset_y = 221;
inline constexpr int32_t param_points_show_xy = 222;
inline constexpr int32_t param_seq_selected_colour_only = 223;
inline constexpr int32_t param_seq_colour = 224;
inline constexpr int32_t param_symbol_width = 225;
inline constexpr int32_t param_seq_current_level_only = 226;
inline constexpr int32_t param_icon_width = 227;
inline constexpr int32_t param_box_depth = 228;
inline constexpr int32_t param_subwindow_after_level = 301;
inline constexpr int32_t param_current_colour = 310;
inline constexpr int32_t param_current_object_kind = 311;
inline constexpr int32_t param_current_link_kind = 312;
inline constexpr int32_t param_link_default_style = 313;
inline constexpr int32_t param_current_point_symbol = 314;
inline constexpr int32_t param_seq_min_distance = 317;
inline constexpr int32_t param_seq_direction = 318;
inline constexpr int32_t param_spell_language = 320;
inline constexpr int32_t param_project_type = 330;
inline constexpr int32_t param_project_goal = 331;
inline constexpr int32_t param_audience = 332;
inline constexpr int32_t param_expected_objects = 333;
inline constexpr int32_t param_questions_display = 334;
inline constexpr int32_t param_object_count = 341;
inline constexpr int32_t param_link_count = 342;
inline constexpr int32_t param_goal_object = 343;
inline constexpr int32_t param_format_release = 350;
inline constexpr int32_t param_font_drop_size = 352;
inline constexpr int32_t param_font_drop_weight = 353;
inline constexpr int32_t param_font_drop_style = 354;
inline constexpr int32_t param_search_current_path_first = 358;
inline constexpr int32_t param_richtext_colour = 359;
// Key 10000 + L holds the pattern code drawn on level L (-250..250).
inline constexpr int32_t param_level_pattern_base = 10000;

// ---- string keys (q_), a number space of their own
inline constexpr int32_t value_font_object = 2;
inline constexpr int32_t value_font_alt = 12;
inline constexpr int32_t value_font_hypertext = 13;
inline constexpr int32_t value_font_label = 14;
inline constexpr int32_t value_font_drop = 15;
inline constexpr int32_t value_title = 22;
inline constexpr int32_t value_background_bitmap = 23;
inline constexpr int32_t value_opening_sound = 24;
inline constexpr int32_t value_numbering_format = 25;
inline constexpr int32_t value_decimal_format = 26;
inline constexpr int32_t value_question_topic = 30;

// ---- values with a fixed meaning
// The file format version every save writes into param_format_release; a
// file below it is converted at load.
inline constexpr int32_t format_release_current = 20010;
// param_display_from_level holds 1000 + the level when the view is drawn
// from a fixed level, 0 when it is drawn from the current level onwards.
inline constexpr int32_t display_from_level_offset = 1000;

// Level pattern codes, in the order of the Background dialog's list.
inline constexpr int32_t level_pattern_none = 0;
inline constexpr int32_t level_pattern_tunnel = 7;
inline constexpr int32_t level_pattern_ellipses = 1;
inline constexpr int32_t level_pattern_circles = 14;
inline constexpr int32_t level_pattern_rectangles = 2;
inline constexpr int32_t level_pattern_single_cross = 3;
inline constexpr int32_t level_pattern_scale = 15;
inline constexpr int32_t level_pattern_dotted_grid = 6;
inline constexpr int32_t level_pattern_stars = 16;
inline constexpr int32_t level_pattern_world_map = 4;
inline constexpr int32_t level_pattern_invisible = 17;
inline constexpr std::array<int32_t, 11> level_pattern_codes{0, 7, 1, 14, 2, 3, 15, 6, 16, 4, 17};

// The key of the pattern drawn on a level.
constexpr int32_t param_level_pattern_key(int32_t level) { return param_level_pattern_base + level; }

// The integer key that holds the palette colour of a rich text window's
// background for a value n >= 2 of param_richtext_colour (2 -> 1, 3 -> 3,
// 4 -> 5, and so on for any larger n).
constexpr int32_t param_richtext_colour_key(int32_t n) { return 2 * n - 3; }

// ---- the five font kinds
// Each kind has a face (string key) and three integer keys from its base:
// size = base + 10 points, weight = (base + 1) + 400, italic = base + 2.
struct FontKindKeys {
    int kind;
    std::string_view name;
    int32_t face_key;
    int32_t base_key;
};
inline constexpr std::array<FontKindKeys, 5> font_kind_keys{{
    {0, "Object", value_font_object, param_font_object_size},
    {1, "Object (Alt)", value_font_alt, param_font_alt_size},
    {2, "Link label", value_font_label, param_font_label_size},
    {3, "Hypertext", value_font_hypertext, param_font_hypertext_size},
    {4, "Drop text", value_font_drop, param_font_drop_size},
}};
inline constexpr int32_t font_size_offset = 10;
inline constexpr int32_t font_weight_offset = 400;

// ---- built-in defaults, the same for every document
struct DefaultParam {
    int32_t key;
    int32_t value;
};
inline constexpr std::array<DefaultParam, 14> default_para_table{{
    {1, 2}, {5, 15}, {21, 100}, {23, 8}, {50, 1}, {51, 1}, {59, 1},
    {74, 1}, {80, 1}, {218, 30}, {219, 50}, {310, 2}, {311, 161}, {352, 1},
}};

struct DefaultValue {
    int32_t key;
    std::string_view text;
};
inline constexpr std::array<DefaultValue, 6> default_value_table{{
    {2, "Arial"}, {12, "Times New Roman"}, {13, "Arial"},
    {14, "Times New Roman"}, {15, "Arial"}, {25, "1.1.1.1.1"},
}};

// The built-in default of an integer key, if it has one.
std::optional<int32_t> doc_find_default_param(int32_t key);
// Succeeds when (key, value) is a row of the integer defaults.
bool doc_is_default_param(int32_t key, int32_t value);
// The built-in default of a string key, if it has one.
std::optional<std::string_view> doc_find_default_value(int32_t key);

// ---- keys a save removes before it writes the document
inline constexpr std::array<int32_t, 3> save_removed_params{param_transient_205, param_convert_a, param_convert_b};
// Font faces are dropped only when their text equals their default exactly.
inline constexpr std::array<int32_t, 5> save_removed_default_faces{
    value_font_object, value_font_alt, value_font_hypertext, value_font_label, value_font_drop};
// Whether a save drops this p_ or q_ record.
bool doc_param_removed_at_save(const PRec& rec);
bool doc_value_removed_at_save(const QRec& rec);

// ---- ranges
// The keys whose values the program's dialogs keep within a range. A value
// from anywhere else (a document file, the clipboard) may lie outside it;
// every reader gets it brought into the range, so that no loop, size or
// product built on it can run away. The stored record keeps what was read,
// so a document round-trips unchanged.
struct ParamRange {
    int32_t key;
    int32_t low;
    int32_t high;
};
inline constexpr std::array<ParamRange, 31> param_ranges{{
    {param_invert_colours, 0, 1},
    {param_zoom_percent, 1, 275},
    {param_level_pattern_percent, 0, 17},  // 20 % .. 190 %
    {param_font_object_size, -9, 490},     // 1 .. 500 points
    {param_font_object_weight, -400, 600},
    {param_links_hidden, 0, 1},
    {param_font_alt_size, -9, 490},
    {param_font_alt_weight, -400, 600},
    {param_lower_levels_count, 0, 500},
    {param_lower_levels_reduce, -5, 15},  // 0 % .. 100 % in steps of 5
    {param_file_locked, 0, 1},
    {param_font_hypertext_size, -9, 490},
    {param_font_hypertext_weight, -400, 600},
    {param_font_label_size, -9, 490},
    {param_font_label_weight, -400, 600},
    {param_snap_objects, 0, 50},
    {param_snap_links, 0, 50},
    {param_snap_shapes, 0, 50},
    {param_snap_points, 0, 50},
    {param_cluster_vert_spacing, -20, 80},
    {param_cluster_horz_spacing, -20, 45},
    {param_lower_levels_offset_x, -200, 200},  // -20 .. 20, times 10
    {param_lower_levels_offset_y, -200, 200},
    {param_points_show_xy, 0, 1},
    {param_subwindow_after_level, -250, 250},
    {param_seq_min_distance, -6, 14},
    {param_font_drop_size, -9, 490},
    {param_font_drop_weight, -400, 600},
    {param_richtext_colour, 0, 4},  // "White" .. "Backgrd3"
    {param_convert_a, 0, 255},      // curvatures: one byte of the shape field
    {param_convert_b, 0, 255},
}};
// The lowest and highest level a document uses; param_display_from_level
// holds 0, or 1000 plus a level of this range.
inline constexpr int32_t level_lowest = -250;
inline constexpr int32_t level_highest = 250;

// value brought into the range of key (unchanged for a key without one).
int32_t doc_param_in_range(int32_t key, int32_t value);

// ---- reading and writing
// The value of the first stored record of the key, else its default, else 0,
// brought into the key's range (doc_param_in_range).
int32_t doc_get_param(const Document& d, int32_t key);
// The text of the first stored record of the key, else its default, else "".
std::string doc_get_value(const Document& d, int32_t key);

// Stores an integer parameter: a value equal to the key's default, or 0 for
// a key without a default, removes the key's records; any other value
// replaces them with one record at the end of the list. Nothing is written
// when the key already held exactly this value in a stored record.
void doc_set_param(StoreContext& p, int32_t key, int32_t value);
// Stores an integer parameter into a table of parameters keyed as the
// document's, as doc_set_param stores it into the document's; a record the
// key did not have goes before the first record of next_key, when given
// and there is one (where a record given back stood), else at the end.
void doc_store_param_into(FactTable<PRec>& params, int32_t key, int32_t value,
                          std::optional<int32_t> next_key = std::nullopt);
// Stores an integer parameter as doc_set_param does, for values the program
// records about the document (its counts), not changes the user made: the
// document-changed flag does not compare them (store/changed_flag.h).
void doc_put_param(Document& d, int32_t key, int32_t value);
// Whether the key is one of the counts doc_put_param records.
bool doc_is_count_param(int32_t key);
// Whether the diagram shows what the parameter holds, so that a paint draws
// anew when it changes: every parameter but the zoom (the view repaints
// itself when it zooms), the range of levels in use, the current colour and
// tools, the counts and the format release.
bool doc_param_drawn(int32_t key);
// Whether the key is one the program computes from the records: the range
// of levels in use and the counts of objects and links. A save writes them
// last, in this order, and where they stand in the table carries nothing.
bool doc_is_computed_param(int32_t key);
inline constexpr int32_t computed_params[] = {param_lowest_level, param_highest_level, param_object_count,
                                              param_link_count};

// Stores a string parameter, always (even when it equals the default or is
// empty), at the end of the list in place of the key's records.
void doc_set_value(StoreContext& p, int32_t key, std::string text);

}  // namespace vp
