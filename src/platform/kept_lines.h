// The lines of text a drawing context keeps for one font, found by their
// text: each with its width and, once it has been drawn, what drawing it
// needs (of type Drawn, kept elsewhere).
//
// The first paint of a large diagram keeps tens of thousands of labels at
// once, and every paint that lays the diagram out looks each of them up. So
// a line takes 24 bytes in one flat list, its text stands in memory given by
// the owner (an arena released all at once), and it is found through an open
// table of slots, each holding part of a line's hash and the line's number:
// a lookup reads one slot, and a line's text only where the hashes agree.
// The table is at most half full.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory_resource>
#include <string_view>
#include <vector>

#include "formats/big_blocks.h"

namespace vp {

template <class Drawn>
class KeptLines {
public:
    struct Line {
        const char* chars = nullptr;
        uint32_t size = 0;
        int32_t width = 0;
        Drawn* drawn = nullptr;
        std::string_view text() const { return {chars, size}; }
    };
    static constexpr size_t npos = size_t(-1);

    explicit KeptLines(std::pmr::memory_resource* texts) : texts_(texts) {}
    KeptLines(const KeptLines&) = delete;
    KeptLines& operator=(const KeptLines&) = delete;

    static size_t hash(std::string_view text) { return std::hash<std::string_view>{}(text); }

    size_t size() const { return lines_.size(); }
    Line& operator[](size_t i) { return lines_[i]; }
    const Line& operator[](size_t i) const { return lines_[i]; }

    // The number of the line with this text (whose hash is h), or npos.
    size_t find(std::string_view text, size_t h) const {
        if (slots_.empty()) return npos;
        const size_t mask = slots_.size() - 1;
        for (size_t k = h & mask;; k = (k + 1) & mask) {
            const Slot& s = slots_[k];
            if (s.line == 0) return npos;
            if (s.hash == uint32_t(h) && lines_[s.line - 1].text() == text) return s.line - 1;
        }
    }
    size_t find(std::string_view text) const { return find(text, hash(text)); }

    // Adds a line whose text (with hash h) is not kept yet, of width 0; its
    // number. The numbers of the lines kept stand until truncate or clear;
    // references to them stand until the next add.
    size_t add(std::string_view text, size_t h) {
        if ((lines_.size() + 1) * 2 > slots_.size()) place_all(std::max<size_t>(16, slots_.size() * 2));
        Line line;
        if (!text.empty()) {
            char* chars = static_cast<char*>(texts_->allocate(text.size(), 1));
            std::memcpy(chars, text.data(), text.size());
            line.chars = chars;
            line.size = uint32_t(text.size());
        }
        lines_.push_back(line);
        put(uint32_t(h), uint32_t(lines_.size()));
        return lines_.size() - 1;
    }

    // Room for this many lines without growing.
    void reserve(size_t lines) {
        lines_.reserve(lines);
        const size_t wanted = std::bit_ceil(std::max<size_t>(16, lines * 2));
        if (wanted > slots_.size()) place_all(wanted);
    }

    // Forgets the lines from number n on (their texts stay in the owner's
    // memory until it is released).
    void truncate(size_t n) {
        if (n >= lines_.size()) return;
        lines_.resize(n);
        Slots old(slots_.size(), Slot{});
        old.swap(slots_);
        for (const Slot& s : old)
            if (s.line != 0 && s.line <= n) put(s.hash, s.line);
    }

    // Forgets every line and gives the table's own memory back.
    void clear() {
        Lines().swap(lines_);
        Slots().swap(slots_);
    }

private:
    struct Slot {
        uint32_t hash = 0;  // the low bits of the line's hash
        uint32_t line = 0;  // its number + 1; 0 for an empty slot
    };
    using Lines = std::vector<Line, LargeArrayAllocator<Line>>;
    using Slots = std::vector<Slot, LargeArrayAllocator<Slot>>;

    void put(uint32_t h, uint32_t line) {
        const size_t mask = slots_.size() - 1;
        size_t k = h & mask;
        while (slots_[k].line != 0) k = (k + 1) & mask;
        slots_[k] = Slot{h, line};
    }

    // Places every line in a table of `count` slots (a power of two), by the
    // part of its hash its slot holds: tables stay far below 2^32 slots.
    void place_all(size_t count) {
        Slots old(count, Slot{});
        old.swap(slots_);
        for (const Slot& s : old)
            if (s.line != 0) put(s.hash, s.line);
    }

    std::pmr::memory_resource* texts_;
    Lines lines_;
    Slots slots_;
};

}  // namespace vp
