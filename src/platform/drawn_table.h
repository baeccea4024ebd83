// A per-paint record table: the records one paint lays out, in the order it
// draws them, read by queries until the next paint empties it.
//
// It is filled and emptied on every paint that lays the view out whole, for
// every item of a diagram of up to 65,535 objects, so it keeps its records
// in flat arrays whose storage is reused from paint to paint (emptying keeps
// the capacity), and finds "the first record with this 16-bit key" through a
// flat table of first and last places with a chain through the records of
// each key (over the keys between the least and the largest it holds), in
// place of a node and an index entry per record.
//
// A paint after an edit lays out again only the records of the items the
// edit changed: it erases their old records, replaces a record in its place,
// adds records at either end of the drawing order or puts one into the
// erased slot of a record between two others (where an undo put it back);
// a paint of many levels lays out again the last of them and gives their
// slots back (erase_from). Every record has a
// slot, a number that keeps its place in drawing order for as long as the
// record stands (slots ascend in drawing order; records added in front get
// smaller ones), so that a structure built from the records (the hit-test
// grid) can name them by slot and learn from `changed_slots` which of them
// changed since it was built. An enumeration delivers the live records in
// drawing order, also those appended before it reaches the end.
//
// The records stand in chunks of a fixed number of slots, so that a table
// grows by a chunk at a time and never moves the records it holds: an edit
// that adds a record to a full table of 65,535 records costs one chunk, not
// a copy of them all into fresh memory (several megabytes, a page fault for
// every 4 KB of it) in the middle of the paint after the edit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "formats/big_blocks.h"

namespace vp {

// A sequence of values in chunks of a fixed size: adding one never moves
// the others; emptying keeps the chunks for the next fill. The chunks are
// cut from slabs that double in size (one chunk, one, two, four, ...) up to
// 2 MB, so a large table stands in slabs of 2 MB, which are mapped for huge
// pages: its first fill touches its memory with a fault per 2 MB, not one
// per 4 KB. A chunk's values are made only when the chunk is handed out, so
// a new slab costs no more than its first chunk. A sequence that mostly
// holds a few values (one of hundreds kept per level) takes small chunks.
template <class T>
class ChunkedSequence {
public:
    static constexpr uint32_t large_chunks = 10;  // chunks of 1,024 values
    static constexpr uint32_t small_chunks = 6;   // chunks of 64 values

    explicit ChunkedSequence(uint32_t chunk_shift = large_chunks)
        : chunk_shift_(chunk_shift), chunk_mask_((uint32_t(1) << chunk_shift) - 1) {}

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](size_t i) const { return chunks_[i >> chunk_shift_][i & chunk_mask_]; }
    T& operator[](size_t i) { return chunks_[i >> chunk_shift_][i & chunk_mask_]; }
    void push_back(const T& value) {
        if (size_ == chunks_.size() << chunk_shift_) add_chunk();
        (*this)[size_++] = value;
    }
    // Takes the last value off.
    void pop_back() {
        --size_;
        (*this)[size_] = T{};
    }
    // Empties the sequence; values that own something are given up at once.
    void clear() {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (size_t i = 0; i < size_; ++i) (*this)[i] = T{};
        size_ = 0;
    }

private:
    // Storage for a number of values, of which the first `made` are made.
    struct Slab {
        T* values = nullptr;
        size_t room = 0;
        size_t made = 0;
        explicit Slab(size_t n) : values(static_cast<T*>(large_array_allocate(n * sizeof(T)))), room(n) {}
        Slab(Slab&& o) noexcept : values(std::exchange(o.values, nullptr)), room(o.room), made(o.made) {}
        Slab(const Slab&) = delete;
        Slab& operator=(const Slab&) = delete;
        Slab& operator=(Slab&&) = delete;
        ~Slab() {
            if (!values) return;
            std::destroy_n(values, made);
            large_array_free(values, room * sizeof(T));
        }
    };

    void add_chunk() {
        const size_t chunk_size = size_t(chunk_mask_) + 1;
        const size_t slab_chunks_max = std::max<size_t>(1, (size_t(2) << 20) / (sizeof(T) * chunk_size));
        if (slabs_.empty() || slabs_.back().made == slabs_.back().room)
            slabs_.emplace_back(std::clamp<size_t>(chunks_.size(), 1, slab_chunks_max) * chunk_size);
        Slab& slab = slabs_.back();
        T* chunk = slab.values + slab.made;
        std::uninitialized_value_construct_n(chunk, chunk_size);
        slab.made += chunk_size;
        chunks_.push_back(chunk);
    }

    uint32_t chunk_shift_, chunk_mask_;
    std::vector<T*> chunks_;
    std::vector<Slab> slabs_;
    size_t size_ = 0;
};

template <class Record>
class DrawnTable {
public:
    using KeyFn = uint16_t (*)(const Record&);
    // The slot of the first record appended to an empty table; 0 is "none".
    static constexpr uint32_t base_slot = 0x80000000u;

    // A table that mostly holds few records (one of those kept per level)
    // takes its storage in small chunks.
    enum class Size { large, small };
    explicit DrawnTable(KeyFn key, Size size = Size::large)
        : key_(key), back_(chunks(size)), front_(chunks(size)), changed_(chunks(size)) {}
    DrawnTable(const DrawnTable&) = delete;
    DrawnTable& operator=(const DrawnTable&) = delete;

    bool empty() const { return live_ == 0; }
    // The records standing.
    size_t size() const { return live_; }
    // Changes whenever the table changes.
    uint64_t generation() const { return generation_; }
    // Changes whenever the table is emptied: the slots named before mean
    // nothing after.
    uint64_t epoch() const { return epoch_; }

    // The slots from begin_slot() up to end_slot(), ascending in drawing
    // order; an erased slot is not alive.
    uint32_t begin_slot() const { return base_slot - uint32_t(front_.size()); }
    uint32_t end_slot() const { return base_slot + uint32_t(back_.size()); }
    bool alive(uint32_t slot) const { return slot >= begin_slot() && slot < end_slot() && !cell(slot).dead; }
    const Record& at_slot(uint32_t slot) const { return cell(slot).rec; }

    // Every slot added, erased or replaced since the table was last emptied,
    // in the order of those changes (a slot may come more than once).
    const ChunkedSequence<uint32_t>& changed_slots() const { return changed_; }

    // Adds a record behind every other in drawing order; answers its slot.
    uint32_t append(const Record& rec) {
        const uint32_t slot = end_slot();
        back_.push_back(Cell{rec});
        link_last(slot);
        return slot;
    }
    // Adds a record before every other in drawing order; answers its slot.
    uint32_t prepend(const Record& rec) {
        const uint32_t slot = begin_slot() - 1;
        front_.push_back(Cell{rec});
        link_first(slot);
        return slot;
    }
    // Puts rec in the place of the record at slot, which has the same key.
    void replace(uint32_t slot, const Record& rec) {
        cell(slot).rec = rec;
        changed_.push_back(slot);
        ++generation_;
    }
    // Puts rec into an erased slot, between the records standing before and
    // behind that slot in drawing order; false, with nothing changed, when
    // the slot is not an erased one.
    bool revive(uint32_t slot, const Record& rec) {
        if (slot < begin_slot() || slot >= end_slot() || !cell(slot).dead) return false;
        Cell& c = cell(slot);
        c.rec = rec;
        c.dead = false;
        Ends& e = ends_to_add(key_(rec));
        // The chain of a key ascends by slot.
        uint32_t before = 0, behind = e.first;
        while (behind != 0 && behind < slot) {
            before = behind;
            behind = cell(behind).next;
        }
        c.prev = before;
        c.next = behind;
        if (before) cell(before).next = slot;
        else e.first = slot;
        if (behind) cell(behind).prev = slot;
        else e.last = slot;
        added(slot);
        return true;
    }
    // The first slot strictly between after and before (either may lie
    // beyond the table's ends) that is erased or holds a record that
    // satisfies free, looking at no more than `most` slots; 0 when there is
    // none.
    template <class Free>
    uint32_t free_slot_between(uint32_t after, uint32_t before, uint32_t most, Free free) const {
        const uint32_t from = std::max(after + 1, begin_slot()), to = std::min(before, end_slot());
        for (uint32_t slot = from; slot < to && slot - from < most; ++slot)
            if (cell(slot).dead || free(cell(slot).rec)) return slot;
        return 0;
    }
    // Erases the record at slot.
    void erase(uint32_t slot) {
        Cell& c = cell(slot);
        if (c.dead) return;
        Ends& e = *ends_of(key_(c.rec));
        if (c.prev) cell(c.prev).next = c.next;
        else e.first = c.next;
        if (c.next) cell(c.next).prev = c.prev;
        else e.last = c.prev;
        c.dead = true;
        c.prev = c.next = 0;
        --live_;
        changed_.push_back(slot);
        ++generation_;
    }
    // Erases every record of key k that satisfies pred.
    template <class Pred>
    void erase_key(uint16_t k, Pred pred) {
        const Ends* e = ends_of(k);
        if (!e) return;
        for (uint32_t slot = e->first; slot != 0;) {
            const uint32_t next = cell(slot).next;
            if (pred(cell(slot).rec)) erase(slot);
            slot = next;
        }
    }

    // Erases every record from slot on (those at it and behind it in drawing
    // order) and gives their slots back, so that the next record appended
    // takes the first of them: a paint that lays out again the last levels
    // it draws replaces their records without leaving erased slots behind.
    // Slots before the first appended one are only erased.
    void erase_from(uint32_t slot) {
        for (uint32_t s = end_slot(); s > std::max(slot, begin_slot());) {
            erase(--s);
            if (s >= base_slot) back_.pop_back();
        }
    }

    // Empties the table, keeping its storage for the next paint.
    void clear() {
        for (uint32_t slot = begin_slot(); slot != end_slot(); ++slot) {
            const Cell& c = cell(slot);
            if (!c.dead) *ends_of(key_(c.rec)) = Ends{};
        }
        front_.clear();
        back_.clear();
        changed_.clear();
        live_ = 0;
        ++generation_;
        ++epoch_;
    }

    // The slot of the first record in drawing order with key k that
    // satisfies pred; 0 when there is none.
    template <class Pred>
    uint32_t first_slot_with_key(uint16_t k, Pred pred) const {
        const Ends* e = ends_of(k);
        for (uint32_t slot = e ? e->first : 0; slot != 0; slot = cell(slot).next)
            if (pred(cell(slot).rec)) return slot;
        return 0;
    }
    // Calls fn(slot) for the slot of every record with key k, in drawing
    // order; fn may replace the records, not add or erase any.
    template <class Fn>
    void for_each_slot_with_key(uint16_t k, Fn fn) const {
        const Ends* e = ends_of(k);
        for (uint32_t slot = e ? e->first : 0; slot != 0; slot = cell(slot).next) fn(slot);
    }
    // The first record in drawing order with key k that satisfies pred.
    template <class Pred>
    const Record* first_with_key(uint16_t k, Pred pred) const {
        const uint32_t slot = first_slot_with_key(k, pred);
        return slot ? &cell(slot).rec : nullptr;
    }
    const Record* first_with_key(uint16_t k) const {
        return first_with_key(k, [](const Record&) { return true; });
    }

    // Every record standing, in drawing order, for range-for loops; records
    // appended while the loop runs are delivered too.
    class Iter {
    public:
        const Record& operator*() const { return t_->cell(slot_).rec; }
        const Record* operator->() const { return &t_->cell(slot_).rec; }
        Iter& operator++() {
            ++slot_;
            skip();
            return *this;
        }
        bool operator!=(const Iter&) const { return slot_ < t_->end_slot(); }

    private:
        friend class DrawnTable;
        Iter(const DrawnTable* t, uint32_t slot) : t_(t), slot_(slot) { skip(); }
        void skip() {
            while (slot_ < t_->end_slot() && t_->cell(slot_).dead) ++slot_;
        }
        const DrawnTable* t_;
        uint32_t slot_;
    };
    struct Range {
        const DrawnTable* t;
        Iter begin() const { return Iter(t, t->begin_slot()); }
        Iter end() const { return Iter(t, t->end_slot()); }
    };
    Range each() const { return Range{this}; }

    std::vector<Record> to_vector() const {
        std::vector<Record> out;
        out.reserve(live_);
        for (const Record& r : each()) out.push_back(r);
        return out;
    }

private:
    struct Cell {
        Record rec;
        uint32_t prev = 0, next = 0;  // the chain of the record's key, by slot
        bool dead = false;
    };
    static uint32_t chunks(Size size) {
        return size == Size::small ? ChunkedSequence<Cell>::small_chunks : ChunkedSequence<Cell>::large_chunks;
    }
    const Cell& cell(uint32_t slot) const {
        return slot >= base_slot ? back_[slot - base_slot] : front_[base_slot - 1 - slot];
    }
    Cell& cell(uint32_t slot) { return slot >= base_slot ? back_[slot - base_slot] : front_[base_slot - 1 - slot]; }
    // The first and last slot of a key's chain; 0 when it has none.
    struct Ends {
        uint32_t first = 0, last = 0;
    };
    const Ends* ends_of(uint16_t k) const {
        return k >= key_base_ && k - key_base_ < ends_.size() ? &ends_[k - key_base_] : nullptr;
    }
    Ends* ends_of(uint16_t k) { return const_cast<Ends*>(std::as_const(*this).ends_of(k)); }
    // The ends of key k, made room for: the table keeps them for the keys
    // between the least and the largest it has held, so that a table whose
    // records have ids close together (the objects of one level) takes as
    // much room as they span, not as the largest id. The room grows by
    // doubling, below as above.
    Ends& ends_to_add(uint16_t k) {
        if (ends_.empty()) key_base_ = k;
        if (k < key_base_) {
            const uint32_t grow = std::max<uint32_t>(key_base_ - k, uint32_t(ends_.size()));
            const uint32_t base = key_base_ > grow ? key_base_ - grow : 0;
            ends_.insert(ends_.begin(), key_base_ - base, Ends{});
            key_base_ = base;
        } else if (k - key_base_ >= ends_.size()) {
            ends_.resize(std::min<size_t>(std::max<size_t>(k - key_base_ + 1, 2 * ends_.size()), 65536 - key_base_));
        }
        return ends_[k - key_base_];
    }
    void link_last(uint32_t slot) {
        Ends& e = ends_to_add(key_(cell(slot).rec));
        cell(slot).prev = e.last;
        if (e.last) cell(e.last).next = slot;
        else e.first = slot;
        e.last = slot;
        added(slot);
    }
    void link_first(uint32_t slot) {
        Ends& e = ends_to_add(key_(cell(slot).rec));
        cell(slot).next = e.first;
        if (e.first) cell(e.first).prev = slot;
        else e.last = slot;
        e.first = slot;
        added(slot);
    }
    void added(uint32_t slot) {
        ++live_;
        changed_.push_back(slot);
        ++generation_;
    }

    KeyFn key_;
    ChunkedSequence<Cell> back_;   // slots base_slot, base_slot + 1, ...
    ChunkedSequence<Cell> front_;  // slots base_slot - 1, base_slot - 2, ...
    std::vector<Ends> ends_;  // of the keys from key_base_ on
    uint32_t key_base_ = 0;
    ChunkedSequence<uint32_t> changed_;
    size_t live_ = 0;
    uint64_t generation_ = 0;
    uint64_t epoch_ = 0;
};

}  // namespace vp
