// The record functions and small readers the metafile reader
// (formats/wmf_records.cpp) and the player (platform/wmf*.cpp) share, and
// the clipboard, which writes the placeable header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/rounding.h"

namespace vp::wmf {

// Record functions.
enum : uint16_t {
    fn_eof = 0x0000,
    fn_savedc = 0x001E,
    fn_setbkmode = 0x0102,
    fn_setmapmode = 0x0103,
    fn_setrop2 = 0x0104,
    fn_setpolyfillmode = 0x0106,
    fn_settextcharextra = 0x0108,
    fn_restoredc = 0x0127,
    fn_selectclipregion = 0x012C,
    fn_selectobject = 0x012D,
    fn_settextalign = 0x012E,
    fn_deleteobject = 0x01F0,
    fn_setbkcolor = 0x0201,
    fn_settextcolor = 0x0209,
    fn_setwindoworg = 0x020B,
    fn_setwindowext = 0x020C,
    fn_setviewportorg = 0x020D,
    fn_setviewportext = 0x020E,
    fn_offsetwindoworg = 0x020F,
    fn_offsetviewportorg = 0x0211,
    fn_lineto = 0x0213,
    fn_moveto = 0x0214,
    fn_offsetcliprgn = 0x0220,
    fn_createpenindirect = 0x02FA,
    fn_createfontindirect = 0x02FB,
    fn_createbrushindirect = 0x02FC,
    fn_polygon = 0x0324,
    fn_polyline = 0x0325,
    fn_scalewindowext = 0x0410,
    fn_scaleviewportext = 0x0412,
    fn_excludecliprect = 0x0415,
    fn_intersectcliprect = 0x0416,
    fn_ellipse = 0x0418,
    fn_rectangle = 0x041B,
    fn_textout = 0x0521,
    fn_polypolygon = 0x0538,
    fn_exttextout = 0x0A32,
    fn_stretchdib = 0x0F43,
    // Records that take a slot of the object table; palettes and pattern
    // brushes are not played.
    fn_createpalette = 0x00F7,
    fn_createpatternbrush = 0x01F9,
    fn_dibcreatepatternbrush = 0x0142,
    fn_createregion = 0x06FF,
};

// The first four bytes of a metafile with a placeable header.
constexpr uint32_t placeable_key = 0x9AC6CDD7u;

// Options of the extended text record.
enum : uint16_t {
    eto_opaque = 0x0002,
    eto_clipped = 0x0004,
    eto_pdy = 0x2000,
};

// Text alignment bits.
enum : uint16_t {
    ta_updatecp = 0x0001,
    ta_horizontal = 0x0006,  // left 0, right 2, centre 6
    ta_right = 0x0002,
    ta_center = 0x0006,
    ta_vertical = 0x0018,  // top 0, bottom 8, baseline 24
    ta_bottom = 0x0008,
    ta_baseline = 0x0018,
};

// `count` bytes packed two to a word, from word `first` on; the caller has
// checked that the words are there.
inline std::string bytes_of(const std::vector<uint16_t>& words, size_t first, size_t count) {
    std::string s;
    s.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint16_t w = words[first + i / 2];
        s.push_back(char(i % 2 == 0 ? (w & 0xFF) : (w >> 8)));
    }
    return s;
}

// The words of the extended text record before its string: the reference
// point, the count and options, and the rectangle when the options name one.
inline size_t exttextout_string_word(const std::vector<uint16_t>& p) {
    return 4 + ((p[3] & (eto_opaque | eto_clipped)) != 0 ? 4 : 0);
}

}  // namespace vp::wmf
