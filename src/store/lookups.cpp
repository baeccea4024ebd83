#include "store/lookups.h"

namespace vp {
namespace {

// An integer text: an optional minus and at least one decimal digit, nothing
// else. The value is kept to 32 bits.
std::optional<int32_t> integer_text(std::string_view s) {
    size_t i = 0;
    bool neg = false;
    if (i < s.size() && s[i] == '-') {
        neg = true;
        ++i;
    }
    if (i == s.size()) return std::nullopt;
    uint32_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + uint32_t(s[i] - '0');
    }
    return int32_t(neg ? 0u - v : v);
}

}  // namespace

std::optional<BranchKey> doc_split_branch_key(std::string_view key) {
    if (key.size() < 3) return std::nullopt;
    auto bearing = integer_text(key.substr(0, 3));
    auto child = integer_text(key.substr(3));
    if (!bearing || !child) return std::nullopt;
    return BranchKey{*bearing, uint16_t(uint32_t(*child) & 0xFFFF)};
}

}  // namespace vp
