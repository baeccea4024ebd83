// Fuzz target: the outline numbering. The first line of the input is a
// numbering format; each following byte is the depth of the next object in
// the outline. The counters always hold one positive counter per level, and
// every number renders through the format; every counter renders in every
// style.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "sequence/numbering.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vp::fuzz::InputScope input_scope("outline_numbering_fuzz");
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t line_end = std::min(input.find('\n'), input.size());
    const std::string format(input.substr(0, line_end));
    const std::string_view depths = line_end < input.size() ? input.substr(line_end + 1) : std::string_view();

    std::vector<int32_t> counters{1};
    int32_t depth = 0;
    for (const char c : depths) {
        // Depths up to 255: deeper steps open many levels at once.
        const int32_t next = static_cast<unsigned char>(c);
        counters = vp::export_next_counters(depth, next, counters);
        depth = next;
        if (counters.size() != size_t(depth) + 1) std::abort();
        for (const int32_t n : counters)
            if (n < 1) std::abort();
        std::vector<int32_t> outermost_first(counters.rbegin(), counters.rend());
        (void)vp::export_format_number(format, outermost_first);
    }
    // Every counter value a byte pair gives (a counter is at least 1), in
    // each style of the format.
    for (size_t i = 0; i + 1 < depths.size(); i += 2) {
        const int32_t n = int32_t(uint8_t(depths[i])) * 256 + uint8_t(depths[i + 1]) + 1;
        for (const char style : format) (void)vp::export_format_counter(style, n);
        const std::string roman = vp::seq_roman_numeral(n);
        if (n >= 1 && n <= 100 && roman.find_first_not_of("IVXLC") != std::string::npos) std::abort();
    }
    return 0;
}
