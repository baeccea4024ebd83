/*
 * Turns an object's place among the sequenced objects into its printed outline number. The depth
 * comes from a walk up the links, the counters from the previous object's depth and counters, and
 * the text from rendering those counters through the format. Counters are stepped innermost first
 * but rendered outermost first, so the caller reverses the list in between. No state is kept here:
 * the caller carries depth and counters from one object to the next.
 */
#include "sequence/numbering.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "store/access.h"
#include "store/document.h"
#include "store/lookups.h"
#include "formats/codec.h"

namespace vp {

namespace {

constexpr std::string_view style_chars = "1AaIi~o*";
constexpr std::string_view closing_chars = ")>}";

// The sequence number of the object's first entry; nothing when it has none.
std::optional<int32_t> sequence_number(const Document& d, uint16_t id) {
    if (const ObjSeqRec* e = d.obj_seq.first_with_key(id)) return e->seq_no;
    return std::nullopt;
}

// A letter style: the character whose code is the low byte of n + base.
std::string letter(int32_t n, int32_t base) {
    // The sum wraps at a byte and does not stop at Z: 27 with base 64 gives code 91, "[", and 192
    // gives 256, so code 0 and no text.
    const auto code = static_cast<unsigned char>(uint32_t(n + base) & 0xFF);
    if (code == 0) return "";
    return std::string(1, static_cast<char>(code));
}

}  // namespace

int32_t export_outline_depth(const Document& d, uint16_t obj_id, int32_t acc) {
    uint16_t x = obj_id;
    for (;;) {
        const std::optional<int32_t> x_no = sequence_number(d, x);
        if (!x_no) return acc;
        const BRec* up = nullptr;
        for (const BRec& b : doc_each_link_to(d, x)) {
            const std::optional<int32_t> p_no = sequence_number(d, b.from);
            // Strictly lower, so a link from the object to itself or from one without a number is
            // passed over.
            if (p_no && *p_no < *x_no) {
                up = &b;
                break;
            }
        }
        if (!up) return acc;
        // Only the parents' cluster codes count; the object's own does not deepen it.
        if (doc_get_cluster(d, up->from) != 0) ++acc;
        // The parent's number is lower than the object's, so the walk ends.
        x = up->from;
    }
}

std::vector<int32_t> export_next_counters(int32_t prev_depth, int32_t depth,
                                          const std::vector<int32_t>& prev_counters) {
    std::vector<int32_t> counters = prev_counters;
    // The list is innermost first; it holds prev_depth + 1 counters.
    if (depth > prev_depth) {
        // One new counter 1 for each level opened.
        counters.insert(counters.begin(), size_t(depth - prev_depth), 1);
    } else {
        // From depth 2 with {3, 1, 2} to depth 1, one counter is dropped and the new front raised,
        // giving {2, 2}.
        const size_t drop = std::min(size_t(prev_depth - depth), counters.size());
        counters.erase(counters.begin(), counters.begin() + drop);
        if (counters.empty())
            counters.push_back(1);
        else
            ++counters.front();
    }
    // Whatever came before, the list holds depth + 1 counters.
    if (depth >= 0) counters.resize(size_t(depth) + 1, 1);
    return counters;
}

std::string export_format_number(const std::string& format, const std::vector<int32_t>& counters,
                                  const std::string& acc) {
    std::string out = acc;
    size_t next = 0;
    // With "I.A)", counters 2 and 3 give "II.C)", but 2 alone gives "II": the loop ends before the
    // dot.
    for (size_t i = 0; i < format.size() && next < counters.size(); ++i) {
        const char c = format[i];
        if (style_chars.find(c) == std::string_view::npos) {
            out += c;
            continue;
        }
        out += export_format_counter(c, counters[next++]);
        // The closing character is taken here because the loop may end with this counter.
        if (i + 1 < format.size() && closing_chars.find(format[i + 1]) != std::string_view::npos) out += format[++i];
    }
    return out;
}

std::string export_format_counter(char style, int32_t n) {
    switch (style) {
    case 'A': return letter(n, 64);
    case 'a': return letter(n, 96);
    case 'I': return seq_roman_numeral(n);
    case 'i': return ascii_lower(seq_roman_numeral(n));
    case '~': return "";
    // A single Windows-1252 byte, so the finished number needs converting before it joins UTF-8
    // text.
    case 'o': return "\xB0";
    case '*': return "*";
    default: return std::to_string(n);
    }
}

std::string seq_roman_numeral(int32_t n) {
    static constexpr std::array<std::string_view, 10> units{"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    static constexpr std::array<std::string_view, 11> tens{"",  "X",  "XX",   "XXX", "XL", "L",
                                                           "LX", "LXX", "LXXX", "XC",  "C"};
    if (n < 0 || n > 100) return std::to_string(n);
    return std::string(tens[size_t(n / 10)]) + std::string(units[size_t(n % 10)]);
}

}  // namespace vp
