// A per-paint record table: the records one paint appends, in the order it
// draws them, read by queries until the next paint empties it.
//
// It is filled and emptied on every paint of the view, for every item of a
// diagram of up to 65,535 objects, so it keeps its records in one flat array
// whose storage is reused from paint to paint (emptying keeps the capacity),
// and finds "the first record with this 16-bit key" through a flat table of
// first positions with a chain to the next record of the same key, in place
// of a node and an index entry per record.
//
// Records are only appended between emptyings; an enumeration delivers the
// records appended before it reaches the end, like the fact tables' do.
// `generation` changes whenever the table changes, so that a structure built
// from its records (the hit-test grid) knows when to rebuild.
#pragma once

#include <cstdint>
#include <vector>

namespace vp {

template <class Record>
class DrawnTable {
public:
    using KeyFn = uint16_t (*)(const Record&);

    explicit DrawnTable(KeyFn key) : key_(key) {}
    DrawnTable(const DrawnTable&) = delete;
    DrawnTable& operator=(const DrawnTable&) = delete;

    bool empty() const { return records_.empty(); }
    size_t size() const { return records_.size(); }
    uint64_t generation() const { return generation_; }

    const Record& append(const Record& rec) {
        const uint16_t k = key_(rec);
        if (first_.size() <= k) {
            first_.resize(size_t(k) + 1, 0);
            last_.resize(size_t(k) + 1, 0);
        }
        const uint32_t pos = uint32_t(records_.size()) + 1;  // 1-based; 0 is "none"
        records_.push_back(rec);
        next_.push_back(0);
        if (first_[k] == 0) first_[k] = pos;
        else next_[last_[k] - 1] = pos;
        last_[k] = pos;
        ++generation_;
        return records_.back();
    }

    // Empties the table, keeping its storage for the next paint.
    void clear() {
        for (const Record& r : records_) {
            const uint16_t k = key_(r);
            first_[k] = last_[k] = 0;
        }
        records_.clear();
        next_.clear();
        ++generation_;
    }

    // The first record in drawing order with key k that satisfies pred.
    template <class Pred>
    const Record* first_with_key(uint16_t k, Pred pred) const {
        if (k >= first_.size()) return nullptr;
        for (uint32_t pos = first_[k]; pos != 0; pos = next_[pos - 1])
            if (pred(records_[pos - 1])) return &records_[pos - 1];
        return nullptr;
    }
    const Record* first_with_key(uint16_t k) const {
        return first_with_key(k, [](const Record&) { return true; });
    }

    // The record at a position in drawing order (0-based).
    const Record& at(size_t i) const { return records_[i]; }

    // Every record in drawing order, for range-for loops; records appended
    // while the loop runs are delivered too.
    class Iter {
    public:
        const Record& operator*() const { return t_->records_[i_]; }
        const Record* operator->() const { return &t_->records_[i_]; }
        Iter& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const Iter&) const { return i_ < t_->records_.size(); }

    private:
        friend class DrawnTable;
        Iter(const DrawnTable* t, size_t i) : t_(t), i_(i) {}
        const DrawnTable* t_;
        size_t i_;
    };
    struct Range {
        const DrawnTable* t;
        Iter begin() const { return Iter(t, 0); }
        Iter end() const { return Iter(t, 0); }
    };
    Range each() const { return Range{this}; }

    std::vector<Record> to_vector() const { return records_; }

private:
    KeyFn key_;
    std::vector<Record> records_;
    std::vector<uint32_t> next_;
    std::vector<uint32_t> first_;
    std::vector<uint32_t> last_;
    uint64_t generation_ = 0;
};

}  // namespace vp
