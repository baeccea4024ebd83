// The diagram of many levels behind the current one, for the benchmarks of
// lower levels: the current level (1) with 21 boxes labelled "Object N",
// then every level behind it with 20 boxes in rows of five, linked in a
// row, the first linked to the first of the level behind.
#pragma once

#include <cstdint>
#include <string>

#include "store/document.h"
#include "store/records.h"

namespace vp::bench {

// A box object (shape 161) labelled "Object <id>".
inline JRec level_box(uint16_t id, int32_t level, int32_t x, int32_t y) {
    JRec j;
    j.id = id;
    j.id_text = "Object " + std::to_string(id);
    j.level = level;
    j.x = x;
    j.y = y;
    j.colour = 14;
    j.shape = 161;
    j.size = 15;
    return j;
}

// Appends the diagram with that many levels behind the current one.
inline void generate_levels(Document& d, int32_t levels_behind) {
    uint16_t id = 0;
    for (int i = 0; i < 21; ++i) d.j.append(level_box(++id, 1, (i % 7 - 3) * 300, (i / 7 - 1) * 250));
    for (int32_t level = 2; level <= levels_behind + 1; ++level) {
        const uint16_t first = uint16_t(id + 1);
        for (int i = 0; i < 20; ++i) d.j.append(level_box(++id, level, (i % 5 - 2) * 350, (i / 5 - 2) * 250 + 125));
        for (uint16_t k = first; k + 1 <= id; ++k) d.b.append(BRec{k, uint16_t(k + 1), 0, 0, 0, 0, ""});
        if (level <= levels_behind) d.b.append(BRec{first, uint16_t(id + 1), 0, 0, 0, 0, ""});
    }
}

}  // namespace vp::bench
