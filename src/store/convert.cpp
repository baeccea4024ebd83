#include "store/convert.h"

#include <tuple>
#include <unordered_map>
#include <vector>

#include "store/params.h"

namespace vp {

// Each pass takes every record of the table once, in table order, converts
// it and appends the result, so the converted records keep their order.
// The pass counts the records rather than stopping at an end marker, so
// that a stray record with ids 0 in a file cannot end it early.
void doc_convert_links(Document& d) {
    auto& t = d.b;
    for (size_t n = t.size(); n > 0; --n) {
        BRec r = *t.first();
        t.remove_this(t.first());
        int32_t route = r.route_style / 256;
        int32_t style = r.route_style % 256;
        uint32_t flags = uint32_t(r.flags);
        if (style == 6) {
            flags |= link_flag_thick;
            style = 0;
        }
        if (route == 5 || route == 6) {
            flags |= 0x2000;
            flags &= ~uint32_t(0x4000);
        }
        r.flags = int32_t(flags & 0xFFFF);
        r.route_style = int32_t(uint32_t(route) * 256u + uint32_t(style));
        t.append(std::move(r));
    }
    t.remove_all([](const BRec& r) { return r == BRec{}; });
}

void doc_convert_shapes(Document& d) {
    const int32_t arc1 = doc_get_param(d, param_convert_a);
    const int32_t arc2 = doc_get_param(d, param_convert_b);
    auto& t = d.s;
    for (size_t n = t.size(); n > 0; --n) {
        SRec r = *t.first();
        t.remove_this(t.first());
        int32_t curve = r.kind == 23 ? arc1 : r.kind == 9 ? arc2 : 0;
        r.curve_colour = uint16_t((uint32_t(curve) * 256u + r.curve_colour) & 0xFFFFu);
        t.append(std::move(r));
    }
    t.remove_all([](const SRec& r) { return r == SRec{}; });
}

void doc_pack_points(Document& d) {
    // Each group of points of one symbol, level and colour is cut, in list
    // order, into runs of 80; a run begins where its first point stood, and
    // holds its points newest first.
    struct Open {
        size_t run = 0;
        int32_t count = 0;
    };
    struct KeyHash {
        size_t operator()(const std::tuple<int32_t, int32_t, int32_t>& k) const {
            auto [a, b, c] = k;
            return std::hash<uint64_t>()((uint64_t(uint32_t(a)) << 40) ^ (uint64_t(uint32_t(b)) << 20) ^ uint32_t(c));
        }
    };
    std::vector<XRec> runs;
    std::unordered_map<std::tuple<int32_t, int32_t, int32_t>, Open, KeyHash> open;
    for (const XYRec& pt : d.xy.each()) {
        auto key = std::make_tuple(pt.shape, pt.level, pt.colour);
        auto it = open.find(key);
        if (it == open.end() || it->second.count == points_per_run) {
            runs.push_back(XRec{pt.shape, pt.level, pt.colour, 0, {}});
            it = open.insert_or_assign(key, Open{runs.size() - 1, 0}).first;
        }
        XRec& run = runs[it->second.run];
        run.coords.push_back(pt.x);
        run.coords.push_back(pt.y);
        ++it->second.count;
    }
    d.xy.clear();
    for (XRec& run : runs) {
        // Newest point first: reverse the pairs.
        auto& c = run.coords;
        for (size_t i = 0, j = c.size() - 2; i < j; i += 2, j -= 2) {
            std::swap(c[i], c[j]);
            std::swap(c[i + 1], c[j + 1]);
        }
        d.x.append(std::move(run));
    }
}

void doc_unpack_points(Document& d) {
    auto& runs = d.x;
    while (const XRec* r = runs.first()) {
        XRec run = *r;
        runs.remove_this(r);
        // A lone number at the end has no partner and is dropped.
        for (size_t i = 0; i + 1 < run.coords.size(); i += 2)
            d.xy.append(XYRec{run.shape, run.level, run.coords[i], run.coords[i + 1], run.colour});
    }
}

}  // namespace vp
