// Outline numbering of the sequenced objects, as the outline exports number
// them: the outline depth an object takes from the links and the cluster
// codes above it, the step of the level counters from one object to the
// next, and the numbering format that renders the counters.
//
// A numbering format is a short pattern in which each of the eight style
// characters "1AaIi~o*" takes the next counter (outermost first) and
// renders it in its style; one of the closing characters ")>}" directly
// behind a style character is written with it; every other character is
// written as it is, but only while counters remain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vp {

struct Document;

// The object's outline depth plus acc: one level for each object with a
// cluster code on its chain of parents, where a parent is the from-object
// of the first link into the object that comes from an object with a lower
// sequence number.
int32_t export_outline_depth(const Document& d, uint16_t obj_id, int32_t acc);

// The counters after an object at depth when the object before it was at
// prev_depth with prev_counters (both lists innermost first). Deeper by one
// opens a counter 1; the same depth counts on; shallower drops the inner
// counters and counts on. Deeper by more opens a counter 1 for every level
// skipped, so that the list always holds depth + 1 positive counters.
std::vector<int32_t> export_next_counters(int32_t prev_depth, int32_t depth,
                                          const std::vector<int32_t>& prev_counters);

// The counters (outermost first) rendered through the format, after acc.
std::string export_format_number(const std::string& format, const std::vector<int32_t>& counters,
                                  const std::string& acc = "");

// One counter in one style: "1" decimal, "A" and "a" a letter (the low
// byte of n + 64, of n + 96; code 0 gives nothing), "I" and "i" a Roman
// numeral up to 100 and decimal above, "~" nothing, "o" the degree sign
// (Windows-1252 code 176), "*" a star. Any other style is decimal.
std::string export_format_counter(char style, int32_t n);

// The Roman numeral of n, 0 to 100 (0 gives ""): tens and units joined,
// tens first (14 gives "XIV", 99 gives "XCIX"). Outside that range, n in
// decimal.
std::string seq_roman_numeral(int32_t n);

}  // namespace vp
