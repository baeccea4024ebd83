// The records of the open document, field by field, in the order in which
// they are saved. Every subsystem reads these types; the tables that hold
// them are in store/document.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "formats/fact_table.h"
#include "store/link_flags.h"

namespace vp {

// Object flag bits (field Flags of j_).
inline constexpr uint16_t obj_flag_wordwrap = 0x0001;
inline constexpr uint16_t obj_flag_alt_font = 0x0002;
inline constexpr uint16_t obj_flag_hide_links = 0x0004;
inline constexpr uint16_t obj_flag_read_only = 0x0008;
inline constexpr uint16_t obj_flag_fixed_width = 0x0080;
inline constexpr uint16_t obj_flag_hide_id = 0x0100;
inline constexpr uint16_t obj_flag_no_print_seq = 0x0200;
inline constexpr uint16_t obj_flag_drop_text = 0x0400;
inline constexpr uint16_t obj_flag_not_centred = 0x0800;

// Object shape codes.
inline constexpr int shape_bar = 160;
inline constexpr int shape_box = 161;
inline constexpr int shape_ellipse = 162;
inline constexpr int shape_diamond = 163;
inline constexpr int shape_circle = 164;
inline constexpr int shape_square = 166;
inline constexpr int shape_line2 = 167;
inline constexpr int shape_icon = 168;
inline constexpr int shape_picture = 169;
inline constexpr int shape_symbol = 170;
inline constexpr int shape_line1 = 172;
inline constexpr int shape_polygon3 = 183;
inline constexpr int shape_polygon8 = 188;
inline constexpr int shape_folder = 225;

// Action codes the store itself gives meaning to.
inline constexpr int action_open_hypertext = 0;
inline constexpr int action_toggle = 34;
inline constexpr int action_open_richtext = 42;

// Link route codes (high part of RouteStyle) and the temporary sequence link.
inline constexpr int link_route_sequence = 16;
inline constexpr int route_style_sequence = link_route_sequence * 256;  // 4096

// Shape kinds that mark rather than draw.
inline constexpr int shape_kind_marked_region = 0;
inline constexpr int shape_kind_group_frame = 25;
// Pen bits of shapes (low byte of FillPen).
inline constexpr int shape_pen_filled = 0x01;
inline constexpr int shape_pen_thick = 0x02;
inline constexpr int shape_pen_rotated = 0x10;
inline constexpr int shape_flag_grouped = 0x20;
inline constexpr int shape_pen_global_colour = 0x40;

// j_: an object.
struct JRec {
    static constexpr std::string_view fact_name = "j_";
    uint16_t id = 0;
    std::string id_text;
    int32_t level = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t colour = 0;
    int32_t action = 0;
    int32_t shape = 0;
    int32_t size = 0;
    uint16_t flags = 0;
    uint32_t text_window_place = 0;
    int32_t reserved = 0;
    std::string ext;

    auto fields() { return std::tie(id, id_text, level, x, y, colour, action, shape, size, flags, text_window_place, reserved, ext); }
    auto fields() const { return std::tie(id, id_text, level, x, y, colour, action, shape, size, flags, text_window_place, reserved, ext); }
    friend bool operator==(const JRec&, const JRec&) = default;
};

// The object table is indexed by the id and by the level, so that the
// objects of one level are found without a scan of them all.
template <>
struct FactIndexes<JRec> {
    static constexpr int value = 2;
};

// b_: a link from one object to another.
struct BRec {
    static constexpr std::string_view fact_name = "b_";
    uint16_t from = 0;
    uint16_t to = 0;
    int32_t flags = 0;
    int32_t route_style = 0;        // route code * 256 + line style
    uint32_t colour_label_pos = 0;  // colour index + label position * 65536
    int32_t ends = 0;               // end code at To * 256 + end code at From
    std::string label;

    auto fields() { return std::tie(from, to, flags, route_style, colour_label_pos, ends, label); }
    auto fields() const { return std::tie(from, to, flags, route_style, colour_label_pos, ends, label); }
    friend bool operator==(const BRec&, const BRec&) = default;

    int route() const { return route_style / 256; }
    int style() const { return route_style % 256; }
    bool is_sequence_link() const { return route_style == route_style_sequence; }
};

// The link table is indexed by the pair, by the source and by the target, so
// that the links of one object are found without a scan.
template <>
struct FactIndexes<BRec> {
    static constexpr int value = 3;
};

// s_: a free shape (or, with id 0 and kind 0, the marked region).
struct SRec {
    static constexpr std::string_view fact_name = "s_";
    uint16_t id = 0;
    int32_t kind = 0;
    int32_t level = 0;
    uint16_t curve_colour = 0;  // curvature * 256 + colour index
    int32_t fill_pen = 0;       // fill style * 256 + pen bits
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    auto fields() { return std::tie(id, kind, level, curve_colour, fill_pen, left, top, right, bottom); }
    auto fields() const { return std::tie(id, kind, level, curve_colour, fill_pen, left, top, right, bottom); }
    friend bool operator==(const SRec&, const SRec&) = default;
};

// The shape table is indexed by the id and by the level.
template <>
struct FactIndexes<SRec> {
    static constexpr int value = 2;
};

// p_: an integer document parameter.
struct PRec {
    static constexpr std::string_view fact_name = "p_";
    int32_t key = 0;
    int32_t value = 0;
    auto fields() { return std::tie(key, value); }
    auto fields() const { return std::tie(key, value); }
    friend bool operator==(const PRec&, const PRec&) = default;
};

// q_: a string document parameter.
struct QRec {
    static constexpr std::string_view fact_name = "q_";
    int32_t key = 0;
    std::string text;
    auto fields() { return std::tie(key, text); }
    auto fields() const { return std::tie(key, text); }
    friend bool operator==(const QRec&, const QRec&) = default;
};

// f_: the cached value of a value object, as text.
struct FRec {
    static constexpr std::string_view fact_name = "f_";
    uint16_t id = 0;
    std::string value;
    auto fields() { return std::tie(id, value); }
    auto fields() const { return std::tie(id, value); }
    friend bool operator==(const FRec&, const FRec&) = default;
};

// x_: up to 80 points of one symbol, level and colour, as saved in a file.
struct XRec {
    static constexpr std::string_view fact_name = "x_";
    int32_t shape = 0;
    int32_t level = 0;
    int32_t colour = 0;
    int32_t reserved = 0;
    std::vector<int32_t> coords;  // X, Y of each point, the last packed first
    auto fields() { return std::tie(shape, level, colour, reserved, coords); }
    auto fields() const { return std::tie(shape, level, colour, reserved, coords); }
    friend bool operator==(const XRec&, const XRec&) = default;
};

// xy_: one point while the document is open. Colour is a colour value
// 0x00BBGGRR, not a palette index.
struct XYRec {
    static constexpr std::string_view fact_name = "xy_";
    int32_t shape = 0;
    int32_t level = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t colour = 0;
    auto fields() { return std::tie(shape, level, x, y, colour); }
    auto fields() const { return std::tie(shape, level, x, y, colour); }
    friend bool operator==(const XYRec&, const XYRec&) = default;
};

// obj_seq_: an object's place in the current sequence.
struct ObjSeqRec {
    static constexpr std::string_view fact_name = "obj_seq_";
    uint16_t id = 0;
    int32_t seq_no = 0;
    std::string label;  // the number with one blank before and after
    auto fields() { return std::tie(id, seq_no, label); }
    auto fields() const { return std::tie(id, seq_no, label); }
    friend bool operator==(const ObjSeqRec&, const ObjSeqRec&) = default;
};

// c_: how the objects linked from an object are arranged (never code 0).
struct CRec {
    static constexpr std::string_view fact_name = "c_";
    uint16_t id = 0;
    int32_t code = 0;
    auto fields() { return std::tie(id, code); }
    auto fields() const { return std::tie(id, code); }
    friend bool operator==(const CRec&, const CRec&) = default;
};

// drop_text_: the plain text of a rich-text object, kept while it is open,
// as UTF-8 with every character of the rich text.
struct DropTextRec {
    static constexpr std::string_view fact_name = "drop_text_";
    uint16_t id = 0;
    std::string text;
    auto fields() { return std::tie(id, text); }
    auto fields() const { return std::tie(id, text); }
    friend bool operator==(const DropTextRec&, const DropTextRec&) = default;
};

// One complete document record of any kind, as the undo and clipboard
// tables keep them.
using DocRecord = std::variant<JRec, BRec, SRec, PRec, QRec, FRec, XRec, XYRec, ObjSeqRec, CRec, DropTextRec>;

// The undo and clipboard tables are only ever enumerated in order: their
// nodes carry no index.
template <>
struct FactIndexes<DocRecord> {
    static constexpr int value = 0;
};

// Same kind and equal in every field (texts byte for byte, lists element by
// element).
inline bool doc_fact_equal(const DocRecord& a, const DocRecord& b) { return a == b; }
bool doc_int_list_equal(const std::vector<int32_t>& a, const std::vector<int32_t>& b);

// The text window's outer rectangle, packed in 8-pixel units.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
uint32_t pack_text_window_place(PixelRect r);
PixelRect unpack_text_window_place(uint32_t place);

}  // namespace vp
