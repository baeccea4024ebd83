/*
 * Compares integer lists, and packs a rectangle into 32 bits, one byte per edge with left highest,
 * and back.
 */
#include "store/records.h"

namespace vp {

bool doc_int_list_equal(const std::vector<int32_t>& a, const std::vector<int32_t>& b) { return a == b; }

uint32_t pack_text_window_place(PixelRect r) {
    // Negative edges become 0 and edges from 2048 wrap; 100 is kept as 12 and unpacks to 96.
    auto unit = [](int v) { return uint32_t(v < 0 ? 0 : v) / 8 & 0xFF; };
    return ((unit(r.left) * 256 + unit(r.top)) << 16) | (unit(r.right) * 256 + unit(r.bottom));
}

PixelRect unpack_text_window_place(uint32_t place) {
    uint32_t hi = place / 65536, lo = place % 65536;
    return PixelRect{int(hi / 256) * 8, int(hi % 256) * 8, int(lo / 256) * 8, int(lo % 256) * 8};
}

}  // namespace vp
