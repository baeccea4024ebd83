// Ordered in-memory tables of records of one kind.
//
// A table is a list: records are appended at the end or prepended at the
// front, and its order is the order in which its records are drawn, saved and
// enumerated. As a rule a change removes the old record and adds the new
// one; a writer that must keep a record's place (and so the drawing order)
// replaces it in place with the same keys.
//
// Enumerations are robust against changes made while they run:
//   - removing a record moves every enumeration that was about to visit it on
//     to the record after it, so no removed record is ever delivered and no
//     remaining record is skipped;
//   - a record appended before an enumeration has delivered the last record
//     is delivered when the enumeration gets there; one appended after that
//     is not;
//   - a record prepended while an enumeration runs is never delivered by it.
//
// A table may be declared single: it then holds at most one record, and
// adding a second one raises error 1041.
//
// A table may carry a key index (a function from a record to a 64-bit key).
// `first_with_key` then answers "the first record in list order with this
// key" without scanning the list, and `each_with_key` enumerates the records
// with a key in list order, visiting only them, with the same guarantees
// under changes as an enumeration of the whole list filtered by that key;
// list order among records that share a key is kept through a position
// number that grows for appended records and shrinks for prepended ones,
// with room between two for a record put between them.
// A record kind may ask for further indexes (FactIndexes below), each with a
// key function of its own given to the table, e.g. the links by their source
// and by their target object.
//
// A document holds up to 65,535 objects and as many links, read in one go,
// so records live in nodes carved from blocks that the table keeps and
// reuses (no heap allocation per record), carved only as records need them;
// a large table's blocks are big blocks (formats/big_blocks.h), which the
// system may back with huge pages; tables whose records pass from one to
// another may share their blocks through a NodePool; and the key index is a
// flat table
// of buckets, each a chain through the nodes in list order, in place of a
// container per key: keys below 65,536 (the 16-bit ids) each have a bucket
// of their own, larger keys (a link's two ends) share buckets hashed from
// their bits, about one bucket per such key, doubled as their number grows.
// A record kind that needs no index at all (FactIndexes value 0) carries no
// index fields in its nodes.
//
// A read of a file appends its records with their indexing put off
// (append_built with `later`): the records are linked into the list at
// once, and into the key indexes in one pass at the end of the read
// (index_pending), which sizes the buckets once for all of them and fetches
// each record's bucket ahead of its turn, where an index added record by
// record waits on memory for each. Anything that uses an index first indexes
// what waits, so the put-off indexing never shows.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formats/big_blocks.h"

namespace vp {

// A numbered error of the fact store (1031, 1041, 1401..1411, 7000 + n).
class FactError : public std::runtime_error {
public:
    explicit FactError(int number, const std::string& what = {})
        : std::runtime_error(what.empty() ? "fact error " + std::to_string(number) : what),
          number_(number) {}
    int number() const { return number_; }
    // The backup copy a write keeps of the file before it replaces it, when
    // the error is that copy's: the file itself was then not written
    // either. Empty when the error is the file's own.
    const std::string& backup() const { return backup_; }
    FactError& of_backup(std::string backup) {
        backup_ = std::move(backup);
        return *this;
    }
    // For a file refused as larger than its reader takes (7223,
    // formats/data_limits.h): the most bytes the reader takes; 0 otherwise.
    uint64_t size_limit() const { return size_limit_; }
    FactError& beyond(uint64_t limit) {
        size_limit_ = limit;
        return *this;
    }

private:
    int number_;
    std::string backup_;
    uint64_t size_limit_ = 0;
};

inline constexpr int fact_err_single_kind = 1041;

// Numbers that tell the states of tables apart: every change of any table
// takes the next one, so a structure built from a table (the hit-test grid)
// knows whether the table has changed since, whichever table it was.
inline uint64_t fact_next_generation() {
    static uint64_t last = 0;
    return ++last;
}

enum class FactKind { many, single };

// Where a record stands in its table (FactTable::place_of): the same value
// while the record keeps its place among the records that stay, another one
// once it is put anywhere anew (appended, prepended, inserted, moved to the
// end) or the table counts its places afresh. A record replaced in place
// keeps its place.
struct FactPlace {
    int64_t order = 0;
    uint64_t numbering = 0;
    friend bool operator==(const FactPlace&, const FactPlace&) = default;
};

// The keys (of the first key index) of the records a table's changes have
// touched, in the order of the changes, for a reader that follows the table
// change by change: it keeps the position it has read up to and asks for
// what came since. Only the latest changes (at least half of kept_max) are
// kept; emptying the table
// loses them all, and a reader that asks for changes no longer kept is told
// so and must look at the whole table.
class FactChangeLog {
public:
    static constexpr size_t kept_max = 4096;
    uint64_t position() const { return next_; }
    // The keys changed from position `from` on; none when not all are known.
    std::optional<std::span<const uint64_t>> since(uint64_t from) const {
        if (from < first_kept_ || from > next_) return std::nullopt;
        return std::span<const uint64_t>(keys_.data() + (from - first_kept_), size_t(next_ - from));
    }
    void note(uint64_t key) {
        // The older half goes, so that a reader a little behind still finds
        // every change since it read.
        if (keys_.size() >= kept_max) {
            keys_.erase(keys_.begin(), keys_.begin() + std::ptrdiff_t(kept_max / 2));
            first_kept_ += kept_max / 2;
        }
        keys_.push_back(key);
        ++next_;
        if (listener_) listener_(listener_context_);
    }
    void lose() {
        keys_.clear();
        first_kept_ = ++next_;
        if (listener_) listener_(listener_context_);
    }
    // Calls listener(context) after every change the log takes in, so that
    // whoever follows the table learns that there is something to read
    // (none: no longer). The listener must not change the table.
    void listen(void (*listener)(void*), void* context) {
        listener_ = listener;
        listener_context_ = context;
    }

private:
    void (*listener_)(void*) = nullptr;
    void* listener_context_ = nullptr;
    uint64_t next_ = 0, first_kept_ = 0;
    std::vector<uint64_t> keys_;
};

// How many key indexes a table of this record kind can carry; a record kind
// that needs more than one, or none, specialises it beside its declaration.
template <class Record>
struct FactIndexes {
    static constexpr int value = 1;
};

template <class Record>
class FactTable {
    static constexpr int index_count = FactIndexes<Record>::value;
    struct Node;
    struct KeyLink {
        uint64_t key = 0;             // with a key index
        Node* prev = nullptr;         // the chain of its bucket, in list order
        Node* next = nullptr;
    };
    struct Node {
        Record rec;
        Node* prev = nullptr;
        Node* next = nullptr;
        int64_t order = 0;
        [[no_unique_address]] std::array<KeyLink, index_count> keys{};
    };
    struct Bucket {
        Node* head = nullptr;
        Node* tail = nullptr;
    };
    // The buckets of a large table's index take megabytes, first touched as
    // the table is read: they are a large array.
    using Buckets = std::vector<Bucket, LargeArrayAllocator<Bucket>>;
    // A node while it waits in its pool's free list.
    struct FreeNode {
        FreeNode* next;
    };

public:
    // A plain function: the key is taken at every append of a large read.
    using KeyFn = uint64_t (*)(const Record&);

    // Where a table's nodes come from: blocks of growing size (big blocks
    // once the pool is large), handed out in address order as they are first
    // needed, and the nodes freed since, waiting in a list for the next
    // record. A table has one of its own;
    // tables of one record kind whose records pass from one to another (the
    // undo steps and the clipboard) may share one, so that the nodes one
    // frees serve the next instead of new memory. It must outlive them.
    class NodePool {
    public:
        NodePool() = default;
        NodePool(const NodePool&) = delete;
        NodePool& operator=(const NodePool&) = delete;
        ~NodePool() {
            for (void* block : blocks_) ::operator delete(block, std::align_val_t(alignof(Node)));
            for (void* block : big_blocks_) big_block_free(block);
        }

    private:
        friend class FactTable;
        void* take() {
            if (FreeNode* f = free_) {
                free_ = f->next;
                return f;
            }
            if (fresh_ == fresh_end_) new_block();
            return fresh_++;
        }
        // The first blocks grow from 16 nodes; from the ninth on, a pool that
        // large takes big blocks.
        void new_block() {
            constexpr size_t small_blocks = 8;
            const size_t made = blocks_.size() + big_blocks_.size();
            if (made >= small_blocks && sizeof(Node) * 64 <= big_block_bytes) {
                big_blocks_.reserve(big_blocks_.size() + 1);
                void* block = big_block_allocate();
                big_blocks_.push_back(block);
                fresh_ = static_cast<Node*>(block);
                fresh_end_ = fresh_ + big_block_bytes / sizeof(Node);
                return;
            }
            const size_t count = size_t(16) << std::min(made, small_blocks);
            blocks_.reserve(blocks_.size() + 1);
            void* block = ::operator new(sizeof(Node) * count, std::align_val_t(alignof(Node)));
            blocks_.push_back(block);
            memory_prefault(block, sizeof(Node) * count);
            fresh_ = static_cast<Node*>(block);
            fresh_end_ = fresh_ + count;
        }
        void give(void* p) {
            FreeNode* f = static_cast<FreeNode*>(p);
            f->next = free_;
            free_ = f;
        }
        std::vector<void*> blocks_;
        std::vector<void*> big_blocks_;
        FreeNode* free_ = nullptr;
        // The part of the newest block not yet handed out: untouched, so
        // that a large table touches its memory once, as it fills it.
        Node* fresh_ = nullptr;
        Node* fresh_end_ = nullptr;
    };

    explicit FactTable(FactKind kind = FactKind::many, KeyFn key = {}, KeyFn key2 = {}, KeyFn key3 = {})
        : FactTable(nullptr, kind, key, key2, key3) {}
    // A table whose nodes come from a pool shared with other tables.
    explicit FactTable(NodePool& pool, FactKind kind = FactKind::many, KeyFn key = {}, KeyFn key2 = {},
                       KeyFn key3 = {})
        : FactTable(&pool, kind, key, key2, key3) {}

private:
    FactTable(NodePool* pool, FactKind kind, KeyFn key, KeyFn key2, KeyFn key3)
        : kind_(kind), pool_(pool ? pool : &own_pool_) {
        const KeyFn given[3] = {key, key2, key3};
        for (int i = 0; i < 3; ++i) {
            if (i >= index_count && given[i]) throw std::logic_error("FactTable: more key functions than FactIndexes allows");
        }
        if constexpr (index_count > 0)
            for (int i = 0; i < index_count; ++i) keys_[size_t(i)] = given[i];
    }

public:
    FactTable(const FactTable&) = delete;
    FactTable& operator=(const FactTable&) = delete;
    ~FactTable() {
        // Enumerations must not outlive their table; detach any that do.
        for (Cursor* c : cursors_) c->table_ = nullptr;
        for (KeyCursor* c : key_cursors_) c->table_ = nullptr;
        log_ = nullptr;
        free_all();
    }

    bool empty() const { return head_ == nullptr; }
    size_t size() const { return size_; }
    // Changes at every append, prepend, removal and emptying.
    uint64_t generation() const { return generation_; }
    bool single() const { return kind_ == FactKind::single; }
    // Notes every later change in log (none: no longer).
    void watch(FactChangeLog* log) { log_ = log; }
    // Where the record at this address (one delivered by the table) stands.
    FactPlace place_of(const Record& rec) const { return FactPlace{node_of(&rec)->order, numbering_}; }
    // The records next to rec in list order, or nullptr at either end.
    const Record* next_of(const Record& rec) const {
        const Node* n = node_of(&rec)->next;
        return n ? &n->rec : nullptr;
    }
    const Record* previous_of(const Record& rec) const {
        const Node* n = node_of(&rec)->prev;
        return n ? &n->rec : nullptr;
    }

    // Adds at the end; a single kind that already holds a record refuses.
    Record& append(Record rec) {
        check_single();
        settle();
        return link_at_end(make_node(std::move(rec)));
    }

    // Adds at the end a record that fill builds where it is kept, so that
    // a large read copies no record; when fill throws, nothing is added.
    // With `later` the record joins the key indexes only at the next
    // index_pending (or at the next use of an index).
    template <class Fill>
    Record& append_built(Fill&& fill, bool later = false) {
        Node* n = make_empty_node();
        try {
            fill(n->rec);
            check_single();
        } catch (...) {
            free_node(n);
            throw;
        }
        // Keyed enumerations in progress follow appended records at once.
        if (!later || !key_cursors_.empty()) settle();
        return link_at_end(n, later && key_cursors_.empty());
    }

    // Makes room in key index `index` for `count` records with larger keys
    // (the hashed ones, such as a link's two ends) in all, so that adding
    // that many spreads them over buckets sized once instead of doubling the
    // buckets as they come. Nothing else changes: lookups and enumerations
    // answer as before.
    void reserve(size_t count, int index = 0) {
        check_index(index);
        settle();
        Index& x = index_[size_t(index)];
        if (count <= x.hashed.size()) return;
        int bits = std::max(x.hash_bits, 4);
        while ((size_t(1) << bits) < count) ++bits;
        if (x.hashed.empty()) {
            x.hash_bits = bits;
            x.hashed.assign(size_t(1) << bits, Bucket{});
        } else {
            rehash(index, bits);
        }
    }

    // Adds to the key indexes every record appended with its indexing put
    // off, in list order.
    void index_pending() {
        if constexpr (index_count > 0) {
            if (!pending_) return;
            Node* from = pending_;
            pending_ = nullptr;
            for (int i = 0; i < index_count; ++i)
                if (keys_[size_t(i)]) index_run(i, from);
        }
    }

    // Adds at the front; a single kind that already holds a record refuses.
    Record& prepend(Record rec) {
        check_single();
        settle();
        Node* n = make_node(std::move(rec), nullptr, head_, low_ -= order_gap);
        generation_ = fact_next_generation();
        if (head_) head_->prev = n; else tail_ = n;
        head_ = n;
        ++size_;
        index_add(n, false);
        noted(n);
        return n->rec;
    }

    // Adds rec just before the record at this address (one delivered by
    // the table), as if it had been there all along: in the list and in
    // the chain of each key. An enumeration that has passed that place does
    // not deliver it.
    Record& insert_before(const Record* at, Record rec) {
        check_single();
        settle();
        Node* next = node_of(at);
        Node* prev = next->prev;
        if (!prev) return prepend(std::move(rec));
        if (next->order - prev->order < 2) renumber();
        return link_before(next, make_node(std::move(rec), prev, next, prev->order + (next->order - prev->order) / 2));
    }

    // Adds the records, in their order, just before the record at this
    // address, as insert_before would one after another; their places are
    // spread evenly over the room there, so that a long run is put in
    // without the places being counted afresh for every few records.
    // Answers where each stands.
    std::vector<const Record*> insert_run_before(const Record* at, std::vector<Record> recs) {
        std::vector<const Record*> out;
        out.reserve(recs.size());
        if (recs.empty()) return out;
        check_single();
        settle();
        Node* next = node_of(at);
        if (!next->prev) {
            for (auto r = recs.rbegin(); r != recs.rend(); ++r) out.push_back(&prepend(std::move(*r)));
            std::reverse(out.begin(), out.end());
            return out;
        }
        const int64_t count = int64_t(recs.size());
        if (next->order - next->prev->order <= count) renumber();
        if (next->order - next->prev->order <= count) {
            for (Record& r : recs) out.push_back(&insert_before(at, std::move(r)));
            return out;
        }
        Node* prev = next->prev;
        const int64_t first = prev->order, step = (next->order - first) / (count + 1);
        for (int64_t k = 0; k < count; ++k) {
            Node* n = make_node(std::move(recs[size_t(k)]), next->prev, next, first + step * (k + 1));
            out.push_back(&link_before(next, n));
        }
        return out;
    }

private:
    // Links the node, made with its neighbours and its place, before next.
    Record& link_before(Node* next, Node* n) {
        Node* prev = next->prev;
        generation_ = fact_next_generation();
        prev->next = n;
        next->prev = n;
        ++size_;
        if constexpr (index_count > 0)
            for (int i = 0; i < index_count; ++i) {
                if (!keys_[size_t(i)]) continue;
                KeyLink& link = n->keys[size_t(i)];
                link.key = keys_[size_t(i)](n->rec);
                Bucket& bucket = bucket_to_add(i, link.key);
                // The chain runs in list order: the new node goes behind the
                // last of it that stands before the new node's place. That one
                // is looked for from the head of the chain and back along the
                // list from the place at once, and taken from whichever walk
                // finds it first: a chain of a few records (those of an id)
                // is short, and one of many (those of a level) has one of
                // them near the place, as a record put back among its own.
                Node* ahead = bucket.head;
                Node* back = n->prev;
                Node* before = nullptr;
                for (;;) {
                    if (!ahead || ahead->order > n->order) {
                        before = ahead ? ahead->keys[size_t(i)].prev : bucket.tail;
                        break;
                    }
                    ahead = ahead->keys[size_t(i)].next;
                    if (!back) break;  // none stands before the place
                    if (bucket_of(i, back->keys[size_t(i)].key) == &bucket) {
                        before = back;
                        break;
                    }
                    back = back->prev;
                }
                link.prev = before;
                link.next = before ? before->keys[size_t(i)].next : bucket.head;
                if (link.prev) link.prev->keys[size_t(i)].next = n; else bucket.head = n;
                if (link.next) link.next->keys[size_t(i)].prev = n; else bucket.tail = n;
            }
        noted(n);
        return n->rec;
    }

    // The position numbers of the records ascend in list order, with room
    // between them for records put between two others.
    static constexpr int64_t order_gap = int64_t(1) << 20;
    void renumber() {
        ++numbering_;
        int64_t order = 0;
        for (Node* n = head_; n; n = n->next) n->order = order += order_gap;
        low_ = head_ ? head_->order : 0;
        high_ = order;
    }

    Record& link_at_end(Node* n, bool index_later = false) {
        n->prev = tail_;
        n->order = high_ += order_gap;
        generation_ = fact_next_generation();
        if (tail_) tail_->next = n; else head_ = n;
        tail_ = n;
        ++size_;
        if constexpr (index_count > 0) {
            if (index_later) {
                if (!pending_) pending_ = n;
            } else {
                index_add(n, true);
            }
        }
        noted(n);
        // A keyed enumeration that has delivered the last record of its key
        // but not yet passed the end of the list meets this record later.
        for (KeyCursor* c : key_cursors_)
            if (!c->pos_ && c->list_pos_ && n->keys[c->index_].key == c->key_) c->pos_ = n;
        return n->rec;
    }

public:
    // Removes the first record (in list order) that satisfies pred.
    template <class Pred>
    bool remove_first(Pred pred) {
        for (Node* n = head_; n; n = n->next)
            if (pred(static_cast<const Record&>(n->rec))) { unlink(n); return true; }
        return false;
    }

    // Removes the first record equal to rec (operator==).
    bool remove_record(const Record& rec) {
        if constexpr (index_count > 0) {
            if (keys_[0]) {
                settle();
                Node* n = find_key_node(0, keys_[0](rec), [&](const Record& r) { return r == rec; });
                if (!n) return false;
                unlink(n);
                return true;
            }
        }
        return remove_first([&](const Record& r) { return r == rec; });
    }

    // Removes exactly the record at this address (one delivered by the table).
    bool remove_this(const Record* rec) {
        if (!rec) return false;
        Node* n = node_of(rec);
        unlink(n);
        return true;
    }

    // Removes the record at this address and hands it over, moved out of
    // its node: a record that goes elsewhere is not copied.
    Record take_this(const Record* rec) {
        Node* n = node_of(rec);
        detach(n);
        Record out = std::move(n->rec);
        free_node(n);
        return out;
    }

    // Removes the record at this address and appends it as change makes it,
    // as removing it and appending a changed copy would, in the same node:
    // nothing is copied. When change throws, the record is gone.
    template <class Change>
    Record& move_to_end(const Record* rec, Change&& change) {
        Node* n = node_of(rec);
        detach(n);
        n->next = nullptr;
        for (KeyLink& k : n->keys) k = KeyLink{};
        try {
            change(n->rec);
        } catch (...) {
            free_node(n);
            throw;
        }
        return link_at_end(n);
    }

    // Puts rec in the place of the record at this address: it keeps its
    // place in the list and in every key index, so rec must have the keys
    // of the record it replaces (otherwise std::logic_error, and nothing
    // changes). Counts as a change of the table, as a removal and an
    // addition would.
    Record& replace_in_place(const Record* at, Record rec) {
        settle();
        Node* n = node_of(at);
        if constexpr (index_count > 0)
            for (int i = 0; i < index_count; ++i)
                if (keys_[size_t(i)] && keys_[size_t(i)](rec) != n->keys[size_t(i)].key)
                    throw std::logic_error("FactTable: a record replaced in place must keep its keys");
        n->rec = std::move(rec);
        generation_ = fact_next_generation();
        noted(n);
        return n->rec;
    }

    // Removes every record that satisfies pred; answers how many went.
    template <class Pred>
    size_t remove_all(Pred pred) {
        size_t count = 0;
        for (Node* n = head_; n;) {
            Node* next = n->next;
            if (pred(static_cast<const Record&>(n->rec))) { unlink(n); ++count; }
            n = next;
        }
        return count;
    }

    // Removes every record with key k in index `index` that satisfies pred.
    template <class Pred>
    size_t remove_all_with_key(uint64_t k, Pred pred, int index = 0) {
        check_index(index);
        settle();
        size_t count = 0;
        const Bucket* b = bucket_of(index, k);
        for (Node* n = b ? b->head : nullptr; n;) {
            Node* next = n->keys[index].next;
            if (n->keys[index].key == k && pred(static_cast<const Record&>(n->rec))) { unlink(n); ++count; }
            n = next;
        }
        return count;
    }

    // Exchanges the records of this table with those of another that takes
    // its nodes from the same pool (a step of undo and the one it stands in
    // for): no record is copied or moved. Both tables count as changed, and
    // the places of their records count as new. Raises std::logic_error for
    // tables with pools or key functions of their own, or with enumerations
    // in progress.
    void swap_records(FactTable& other) {
        if (pool_ != other.pool_ || pool_ == &own_pool_ || keys_ != other.keys_ || !cursors_.empty() ||
            !key_cursors_.empty() || !other.cursors_.empty() || !other.key_cursors_.empty())
            throw std::logic_error("FactTable: only tables of one pool without enumerations swap their records");
        std::swap(head_, other.head_);
        std::swap(tail_, other.tail_);
        std::swap(size_, other.size_);
        std::swap(high_, other.high_);
        std::swap(low_, other.low_);
        std::swap(index_, other.index_);
        std::swap(pending_, other.pending_);
        for (FactTable* t : {this, &other}) {
            ++t->numbering_;
            t->generation_ = fact_next_generation();
            if (t->log_) t->log_->lose();
        }
    }

    void clear() {
        for (Cursor* c : cursors_) c->pos_ = nullptr;
        for (KeyCursor* c : key_cursors_) c->pos_ = c->list_pos_ = nullptr;
        free_all();
    }

    // First record in list order that satisfies pred, or nullptr.
    template <class Pred>
    const Record* first(Pred pred) const {
        for (Node* n = head_; n; n = n->next)
            if (pred(static_cast<const Record&>(n->rec))) return &n->rec;
        return nullptr;
    }
    const Record* first() const { return head_ ? &head_->rec : nullptr; }
    const Record* last() const { return tail_ ? &tail_->rec : nullptr; }

    // First record in list order whose key is k and that satisfies pred;
    // uses the key index when the table has one.
    template <class Pred>
    const Record* first_with_key(uint64_t k, Pred pred, int index = 0) const {
        check_index(index);
        settle();
        Node* n = find_key_node(index, k, pred);
        return n ? &n->rec : nullptr;
    }
    const Record* first_with_key(uint64_t k) const {
        return first_with_key(k, [](const Record&) { return true; });
    }
    // The largest key below 65,536 (a 16-bit id) that a record carries in
    // index `index`, or nullopt when none does: read from the top of the
    // index's own buckets down, with no scan of the records.
    std::optional<uint64_t> largest_small_key(int index = 0) const {
        check_index(index);
        settle();
        const Buckets& direct = index_[size_t(index)].direct;
        for (size_t k = direct.size(); k-- > 0;)
            if (direct[k].head) return uint64_t(k);
        return std::nullopt;
    }
    bool has_index(int index = 0) const { return index < index_count && static_cast<bool>(keys_[index]); }

    // An enumeration in progress. It registers itself with its table, so that
    // removals made while it runs move it on rather than break it.
    class Cursor {
    public:
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;
        ~Cursor() {
            if (table_) std::erase(table_->cursors_, this);
        }
        // The next record, or nullptr at the end.
        const Record* next() {
            if (!table_ || !pos_) return nullptr;
            Node* n = pos_;
            pos_ = n->next;
            return &n->rec;
        }

    private:
        friend class FactTable;
        explicit Cursor(const FactTable* t) : table_(const_cast<FactTable*>(t)), pos_(table_->head_) {
            table_->cursors_.push_back(this);
        }
        FactTable* table_;
        Node* pos_;
    };

    // An enumeration of the records with one key of one index, in list
    // order. It delivers what an enumeration of the whole list filtered by
    // that key would deliver under the same changes: besides the chain of its
    // key it keeps the place in the list where that enumeration would stand,
    // so that a record appended with its key is delivered when the list
    // enumeration had not yet passed the end.
    class KeyCursor {
    public:
        KeyCursor(const KeyCursor&) = delete;
        KeyCursor& operator=(const KeyCursor&) = delete;
        ~KeyCursor() {
            if (table_) std::erase(table_->key_cursors_, this);
        }
        const Record* next() {
            if (!table_) return nullptr;
            while (Node* n = pos_) {
                pos_ = n->keys[index_].next;
                if (n->keys[index_].key != key_) continue;
                list_pos_ = n->next;
                return &n->rec;
            }
            list_pos_ = nullptr;
            return nullptr;
        }

    private:
        friend class FactTable;
        KeyCursor(const FactTable* t, uint64_t k, int index)
            : table_(const_cast<FactTable*>(t)), key_(k), index_(index), list_pos_(table_->head_) {
            table_->check_index(index);
            // On an empty table the cursor delivers nothing, not even records
            // appended while it runs (it stands past the end of the list), so
            // it need not follow the table: a lookup per deleted object in an
            // empty table (no clusters, no sequence) costs a test.
            if (!list_pos_) {
                table_ = nullptr;
                return;
            }
            table_->settle();
            const Bucket* b = table_->bucket_of(index, k);
            pos_ = b ? b->head : nullptr;
            table_->key_cursors_.push_back(this);
        }
        FactTable* table_;
        uint64_t key_;
        int index_;
        Node* pos_ = nullptr;        // the next node of the chain to look at
        Node* list_pos_;             // where a list enumeration would stand
    };

    // A range for range-for loops over what a cursor (Cursor or KeyCursor)
    // delivers, filtered by pred. The loop may remove and add records while
    // it runs.
    template <class C, class Pred>
    class CursorRange {
    public:
        struct End {};
        class Iter {
        public:
            const Record& operator*() const { return *cur_; }
            const Record* operator->() const { return cur_; }
            Iter& operator++() { cur_ = range_->advance(); return *this; }
            bool operator!=(End) const { return cur_ != nullptr; }
            bool operator==(End) const { return cur_ == nullptr; }

        private:
            friend class CursorRange;
            Iter(CursorRange* r, const Record* c) : range_(r), cur_(c) {}
            CursorRange* range_;
            const Record* cur_;
        };
        Iter begin() { return Iter(this, advance()); }
        End end() { return {}; }

        // The cursor is made from args, as the table makes it.
        template <class... Args>
        explicit CursorRange(Pred p, Args&&... args) : cursor_(std::forward<Args>(args)...), pred_(std::move(p)) {}

    private:
        const Record* advance() {
            while (const Record* r = cursor_.next())
                if (pred_(*r)) return r;
            return nullptr;
        }
        C cursor_;
        Pred pred_;
    };
    // The whole list, filtered.
    template <class Pred>
    using Range = CursorRange<Cursor, Pred>;
    // The records with one key of one index, filtered.
    template <class Pred>
    using KeyRange = CursorRange<KeyCursor, Pred>;

    // The records whose key in index `index` is k and that satisfy pred, in
    // list order; the loop may remove and add records while it runs.
    template <class Pred>
    KeyRange<Pred> each_with_key(uint64_t k, Pred pred, int index = 0) const {
        return KeyRange<Pred>(std::move(pred), this, k, index);
    }
    auto each_with_key(uint64_t k, int index = 0) const {
        auto all = [](const Record&) { return true; };
        return KeyRange<decltype(all)>(all, this, k, index);
    }

    Cursor cursor() const { return Cursor(this); }

    auto each() const {
        auto all = [](const Record&) { return true; };
        return Range<decltype(all)>(all, this);
    }
    template <class Pred>
    Range<Pred> each_where(Pred pred) const { return Range<Pred>(std::move(pred), this); }

    // Copies of every record, in list order.
    std::vector<Record> to_vector() const {
        std::vector<Record> out;
        out.reserve(size_);
        for (Node* n = head_; n; n = n->next) out.push_back(n->rec);
        return out;
    }

    template <class Pred>
    size_t count_where(Pred pred) const {
        size_t c = 0;
        for (Node* n = head_; n; n = n->next)
            if (pred(static_cast<const Record&>(n->rec))) ++c;
        return c;
    }

private:
    void check_single() const {
        if (kind_ == FactKind::single && head_) throw FactError(fact_err_single_kind);
    }

    static Node* node_of(const Record* rec) {
        // The record is the first member of its node, and the table only
        // ever hands out addresses of records inside nodes.
        return reinterpret_cast<Node*>(const_cast<Record*>(rec));
    }

    void check_index(int index) const {
        if (index < 0 || index >= index_count || !keys_[index])
            throw std::logic_error("a keyed lookup on a table without that key index");
    }

    void unlink(Node* n) {
        detach(n);
        free_node(n);
    }
    // Takes the node out of the list and its indexes, keeping it.
    void detach(Node* n) {
        settle();
        for (Cursor* c : cursors_)
            if (c->pos_ == n) c->pos_ = n->next;
        for (KeyCursor* c : key_cursors_) {
            if (c->pos_ == n) c->pos_ = n->keys[c->index_].next;
            if (c->list_pos_ == n) c->list_pos_ = n->next;
        }
        if (n->prev) n->prev->next = n->next; else head_ = n->next;
        if (n->next) n->next->prev = n->prev; else tail_ = n->prev;
        --size_;
        noted(n);
        index_remove(n);
        generation_ = fact_next_generation();
    }

    void free_all() {
        // Records whose indexing was put off stand in no bucket.
        Node* unindexed = pending_;
        pending_ = nullptr;
        bool indexed = true;
        for (Node* n = head_; n;) {
            Node* next = n->next;
            indexed = indexed && n != unindexed;
            if (indexed)
                for (int i = 0; i < index_count; ++i)
                    if (keys_[i]) *bucket_of(i, n->keys[i].key) = Bucket{};
            free_node(n);
            n = next;
        }
        for (Index& x : index_) x.hashed_count = 0;
        head_ = tail_ = nullptr;
        size_ = 0;
        generation_ = fact_next_generation();
        if (log_) log_->lose();
    }
    void noted(const Node* n) {
        if (!log_) return;
        if constexpr (index_count > 0) log_->note(keys_[0] ? keys_[0](n->rec) : 0);
        else log_->note(0);
    }
    // Indexes what waits before an index is used or changed.
    void settle() const {
        if constexpr (index_count > 0)
            if (pending_) const_cast<FactTable*>(this)->index_pending();
    }

    Node* make_node(Record&& rec, Node* prev = nullptr, Node* next = nullptr, int64_t order = 0) {
        static_assert(sizeof(Node) >= sizeof(FreeNode));
        return new (pool_->take()) Node{std::move(rec), prev, next, order};
    }
    // A node holding a default record, built where it stands.
    Node* make_empty_node() { return new (pool_->take()) Node; }
    void free_node(Node* n) {
        n->~Node();
        pool_->give(n);
    }

    // Keys below this each have a bucket of their own.
    static constexpr uint64_t direct_keys = 65536;
    // Larger keys are mostly two 16-bit ids (a link's ends), which differ in
    // their low bits: folding them by XOR put the links of a chain of objects
    // into a handful of buckets. A multiplicative hash spreads them over all;
    // its top bits choose the bucket, so that when the buckets double, the
    // chain of bucket b splits into those of 2b and 2b + 1, each keeping its
    // list order.
    static size_t hash_of(uint64_t k, int bits) { return size_t((k * 0x9E3779B97F4A7C15ull) >> (64 - bits)); }
    // The bucket that holds the chain of key k in index i, or nullptr when
    // no record with such a key has been added yet.
    Bucket* bucket_of(int i, uint64_t k) const {
        Index& x = const_cast<Index&>(index_[size_t(i)]);
        if (k < direct_keys) return k < x.direct.size() ? &x.direct[size_t(k)] : nullptr;
        return x.hashed.empty() ? nullptr : &x.hashed[hash_of(k, x.hash_bits)];
    }
    // Makes the bucket for key k in index i, counting the larger keys so
    // that their buckets stay about as many as they are.
    Bucket& bucket_to_add(int i, uint64_t k) {
        Index& x = index_[size_t(i)];
        if (k < direct_keys) {
            if (x.direct.size() <= k) x.direct.resize(size_t(k) + 1);
            return x.direct[size_t(k)];
        }
        if (++x.hashed_count > x.hashed.size()) grow_hashed(i);
        return x.hashed[hash_of(k, x.hash_bits)];
    }
    void grow_hashed(int i) {
        Index& x = index_[size_t(i)];
        if (x.hashed.empty()) {
            x.hash_bits = 4;
            x.hashed.assign(size_t(1) << x.hash_bits, Bucket{});
            return;
        }
        rehash(i, x.hash_bits + 1);
    }
    // Spreads the chains of index i over 2^bits buckets (more than now): the
    // chain of bucket b splits into those of b's successors under the longer
    // hash, each keeping its list order.
    void rehash(int i, int bits) {
        Index& x = index_[size_t(i)];
        // A keyed enumeration may stand on a record of another key that
        // shares its chain: it moves on to the next record of its own key,
        // which stays in its key's chain when the chain splits.
        for (KeyCursor* c : key_cursors_)
            if (c->index_ == i && c->key_ >= direct_keys)
                while (c->pos_ && c->pos_->keys[size_t(i)].key != c->key_) c->pos_ = c->pos_->keys[size_t(i)].next;
        Buckets old(size_t(1) << bits, Bucket{});
        old.swap(x.hashed);
        x.hash_bits = bits;
        for (const Bucket& b : old)
            for (Node* n = b.head; n;) {
                KeyLink& link = n->keys[size_t(i)];
                Node* next = link.next;
                Bucket& to = x.hashed[hash_of(link.key, x.hash_bits)];
                link.prev = to.tail;
                link.next = nullptr;
                if (to.tail) to.tail->keys[size_t(i)].next = n; else to.head = n;
                to.tail = n;
                n = next;
            }
    }
    void index_add(Node* n, bool at_end) {
        for (int i = 0; i < index_count; ++i) {
            if (!keys_[size_t(i)]) continue;
            KeyLink& link = n->keys[size_t(i)];
            link.key = keys_[size_t(i)](n->rec);
            Bucket& bucket = bucket_to_add(i, link.key);
            if (at_end) {
                link.prev = bucket.tail;
                if (bucket.tail) bucket.tail->keys[size_t(i)].next = n; else bucket.head = n;
                bucket.tail = n;
            } else {
                link.next = bucket.head;
                if (bucket.head) bucket.head->keys[size_t(i)].prev = n; else bucket.tail = n;
                bucket.head = n;
            }
        }
    }
    void index_remove(Node* n) {
        for (int i = 0; i < index_count; ++i) {
            if (!keys_[size_t(i)]) continue;
            const KeyLink& link = n->keys[size_t(i)];
            Bucket& bucket = *bucket_of(i, link.key);
            if (link.prev) link.prev->keys[size_t(i)].next = link.next; else bucket.head = link.next;
            if (link.next) link.next->keys[size_t(i)].prev = link.prev; else bucket.tail = link.prev;
            if (link.key >= direct_keys) --index_[size_t(i)].hashed_count;
        }
    }
    // Adds to index i the records from `from` to the end of the list, in list
    // order: their keys first, so that the buckets are made and sized once,
    // then the chains, each record's bucket fetched a few records ahead.
    void index_run(int i, Node* from) {
        Index& x = index_[size_t(i)];
        const KeyFn key = keys_[size_t(i)];
        uint64_t top_direct = 0;
        bool any_direct = false;
        for (Node* n = from; n; n = n->next) {
            const uint64_t k = key(n->rec);
            n->keys[size_t(i)] = KeyLink{k, nullptr, nullptr};
            if (k < direct_keys) {
                any_direct = true;
                top_direct = std::max(top_direct, k);
            } else if (++x.hashed_count > x.hashed.size()) {
                grow_hashed(i);
            }
        }
        if (any_direct && x.direct.size() <= top_direct) x.direct.resize(size_t(top_direct) + 1);
        constexpr int ahead = 8;
        Node* next_fetch = from;
        for (int a = 0; a < ahead && next_fetch; ++a, next_fetch = next_fetch->next)
            __builtin_prefetch(bucket_of(i, next_fetch->keys[size_t(i)].key), 1);
        for (Node* n = from; n; n = n->next) {
            if (next_fetch) {
                __builtin_prefetch(bucket_of(i, next_fetch->keys[size_t(i)].key), 1);
                next_fetch = next_fetch->next;
            }
            KeyLink& link = n->keys[size_t(i)];
            Bucket& bucket = *bucket_of(i, link.key);
            link.prev = bucket.tail;
            if (bucket.tail) bucket.tail->keys[size_t(i)].next = n; else bucket.head = n;
            bucket.tail = n;
        }
    }

    template <class Pred>
    Node* find_key_node(int index, uint64_t k, const Pred& pred) const {
        const Bucket* b = bucket_of(index, k);
        for (Node* n = b ? b->head : nullptr; n; n = n->keys[size_t(index)].next)
            if (n->keys[index].key == k && pred(static_cast<const Record&>(n->rec))) return n;
        return nullptr;
    }

    // One key index: its buckets for small keys and for hashed larger ones.
    struct Index {
        Buckets direct;
        Buckets hashed;  // 2^hash_bits buckets, none before the first larger key
        int hash_bits = 0;
        size_t hashed_count = 0;     // records in the index with a larger key
    };

    FactKind kind_;
    std::array<KeyFn, index_count> keys_{};
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    FactChangeLog* log_ = nullptr;
    size_t size_ = 0;
    int64_t high_ = 0;
    int64_t low_ = 0;
    uint64_t generation_ = fact_next_generation();
    // Counts the times the places were numbered afresh (FactPlace).
    uint64_t numbering_ = 0;
    std::vector<Cursor*> cursors_;
    std::vector<KeyCursor*> key_cursors_;
    std::array<Index, index_count> index_;
    NodePool own_pool_;
    NodePool* pool_;
    // The first of the records at the end of the list whose indexing was
    // put off, or nullptr.
    Node* pending_ = nullptr;
};

}  // namespace vp
