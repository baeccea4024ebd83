#include <gtest/gtest.h>

#include <map>
#include <memory_resource>
#include <random>
#include <string>

#include "platform/kept_lines.h"

namespace vp {
namespace {

struct NoDrawn {};
using Lines = KeptLines<NoDrawn>;

// Lines added, looked up, forgotten from a number on and all forgotten, in a
// random order over texts that share prefixes and hashes' low bits, give
// what a map of the same texts gives; the empty text is a line like another.
TEST(KeptLines, LinesAreFoundAsAMapOfTheSameTextsFindsThem) {
    std::pmr::monotonic_buffer_resource texts;
    Lines lines(&texts);
    std::map<std::string, size_t> expected;  // text -> number
    std::vector<std::string> order;          // texts by number
    std::mt19937 random(17);
    const auto some_text = [&] {
        const int n = int(random() % 3000);
        if (n == 0) return std::string();
        return (n % 2 ? "Object " : "Idea ") + std::to_string(n);
    };
    for (int step = 0; step < 40000; ++step) {
        const unsigned what = random() % 100;
        if (what < 60) {
            const std::string text = some_text();
            const size_t h = Lines::hash(text);
            const size_t found = lines.find(text, h);
            const auto it = expected.find(text);
            if (it == expected.end()) {
                ASSERT_EQ(found, Lines::npos) << text;
                const size_t n = lines.add(text, h);
                ASSERT_EQ(n, order.size());
                lines[n].width = int32_t(text.size() * 7 + n);
                expected[text] = n;
                order.push_back(text);
            } else {
                ASSERT_EQ(found, it->second) << text;
                ASSERT_EQ(lines[found].text(), text);
                ASSERT_EQ(lines[found].width, int32_t(text.size() * 7 + found));
            }
        } else if (what < 98) {
            const std::string text = some_text();
            const auto it = expected.find(text);
            ASSERT_EQ(lines.find(text), it == expected.end() ? Lines::npos : it->second) << text;
        } else if (what < 99) {
            const size_t n = order.empty() ? 0 : random() % order.size();
            lines.truncate(n);
            while (order.size() > n) {
                expected.erase(order.back());
                order.pop_back();
            }
            ASSERT_EQ(lines.size(), n);
        } else if (step % 7 == 0) {
            lines.clear();
            expected.clear();
            order.clear();
            ASSERT_EQ(lines.find("Idea 2"), Lines::npos);
        } else {
            lines.reserve(lines.size() + random() % 5000);
        }
    }
    // Every line still kept is found under its own number.
    for (const auto& [text, n] : expected) ASSERT_EQ(lines.find(text), n) << text;
    EXPECT_EQ(lines.size(), order.size());
}

}  // namespace
}  // namespace vp
