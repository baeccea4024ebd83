// A level of what a fit and the print preview draw, for the tests of both.
#pragma once

#include <string>
#include <utility>

#include "object_builder.h"
#include "objects/object_tables.h"
#include "store/link_flags.h"
#include "store/params.h"

namespace vp::test {

// A level of everything a fit fits: labelled boxes on a grid, each linked to
// the next (arrows, thick lines, tilted labels), the last rows' labels long;
// objects of every shape with their labels wrapped below them; texts dropped
// below objects; shapes and plotted points beyond the objects, a thick line
// among them. Answers the last object number it gave.
inline uint16_t build_fit_level(Program& p) {
    uint16_t id = 0;
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 12; ++col) {
            const std::string label = row >= 10 ? "A label that runs far beyond its neighbours " + std::to_string(col)
                                                : "Object " + std::to_string(id + 1);
            object(++id).label(label).at(col * 400 - 2400, row * 300 - 1800).size(15).shape(obj_shape_box).colour(14)
                .add_to(p.doc);
        }
    for (uint16_t from = 1; from < id; ++from) {
        BRec b;
        b.from = from;
        b.to = uint16_t(from + 1);
        b.label = from % 5 == 0 ? "a tilted link label" : "";
        // Arrows at either end, thick now and then, tilted labels: the
        // links along the grid's edges reach beyond its objects.
        b.flags = (from % 3 == 0 ? 1 << link_bit_thick : 0) | (from % 2 == 0 ? 2 << link_bit_to_arrows : 0) |
                  (from % 4 == 1 ? 1 << link_bit_from_arrows : 0) | (from % 5 == 0 ? 1 << link_bit_tilt : 0);
        p.doc.b.append(b);
    }
    const int32_t shapes[] = {obj_shape_ellipse, obj_shape_diamond, obj_shape_circle, obj_shape_square,
                              obj_shape_line2, obj_shape_symbol, obj_shape_polygon6, 203};
    for (size_t i = 0; i < std::size(shapes); ++i) {
        ObjectBuilder o = object(++id)
                              .label("A label long enough to wrap over several lines of its figure")
                              .at(int32_t(i) * 700 - 2800, -2600)
                              .size(20)
                              .shape(shapes[i])
                              .colour(3 + int32_t(i));
        if (i % 3 == 1) o.flags(obj_flag_drop_text).text("A text dropped below its object,\nover two lines");
        o.add_to(p.doc);
    }
    p.doc.s.append(SRec{1, 2, 1, 0, 0, -3200, 2400, -2600, 2000});
    p.doc.s.append(SRec{2, 1, 1, 3, 257, 2600, -2300, 3300, -3100});
    // A thick line at the bottom edge.
    p.doc.s.append(SRec{3, 1, 1, 5, 2, -1000, -3400, 1000, -3400});
    p.doc.xy.append(XYRec{3, 1, -3300, -3300, 4});
    return id;
}

// Two levels behind a level built by build_fit_level, shown behind it:
// labelled boxes on level 2 and ellipses on level 3 around its grid and
// beyond it, each linked to an object of the grid's edge (links drawn
// across the levels, some labelled) and to the next on its level. Answers
// the last object number it gave.
inline uint16_t build_levels_behind(Program& p, uint16_t last) {
    doc_set_param(p, param_lower_levels_count, 2);
    uint16_t id = last;
    for (int32_t level = 2; level <= 3; ++level)
        for (int i = 0; i < 10; ++i) {
            const uint16_t first = uint16_t(id + 1);
            object(++id).label("Behind " + std::to_string(id)).at(i * 900 - 4000, level == 2 ? 2600 : -3900).size(15)
                .shape(level == 2 ? obj_shape_box : obj_shape_ellipse).level(level).colour(level + 8).add_to(p.doc);
            // To the grid's top row from level 2, its bottom row from level
            // 3; one of them drawn from the level behind.
            BRec across;
            across.from = uint16_t(level == 2 ? 133 + i : 1 + i);
            across.to = id;
            if (i == 5) std::swap(across.from, across.to);
            across.label = i % 3 == 0 ? "to the level behind" : "";
            p.doc.b.append(across);
            if (i > 0) p.doc.b.append(BRec{uint16_t(first - 1), first, 0, 0, 0, 0, ""});
        }
    return id;
}

}  // namespace vp::test
