// Ordered in-memory tables of records of one kind.
//
// A table is a list: records are appended at the end or prepended at the
// front, and its order is the order in which its records are drawn, saved and
// enumerated. No record is ever changed in place by the program's writers: a
// change removes the old record and adds the new one.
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
// key" without scanning the list; list order among records that share a key
// is kept through a position number that grows for appended records and
// shrinks for prepended ones.
//
// A document holds up to 65,535 objects and as many links, read in one go,
// so records live in nodes carved from blocks that the table keeps and
// reuses (no heap allocation per record), and the key index is a flat table
// of buckets, each a chain through the nodes in list order, in place of a
// container per key: keys below 65,536 (the 16-bit ids) each have a bucket
// of their own, larger keys share buckets folded from their bits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vp {

// A numbered error of the fact store (1031, 1041, 1401..1411, 7000 + n).
class FactError : public std::runtime_error {
public:
    explicit FactError(int number, const std::string& what = {})
        : std::runtime_error(what.empty() ? "fact error " + std::to_string(number) : what),
          number_(number) {}
    int number() const { return number_; }

private:
    int number_;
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

template <class Record>
class FactTable {
    struct Node {
        Record rec;
        Node* prev = nullptr;
        Node* next = nullptr;
        int64_t order = 0;
        uint64_t key = 0;             // with a key index
        Node* key_prev = nullptr;     // the chain of its bucket, in list order
        Node* key_next = nullptr;
    };
    struct Bucket {
        Node* head = nullptr;
        Node* tail = nullptr;
    };

public:
    using KeyFn = std::function<uint64_t(const Record&)>;

    explicit FactTable(FactKind kind = FactKind::many, KeyFn key = {})
        : kind_(kind), key_(std::move(key)) {}
    FactTable(const FactTable&) = delete;
    FactTable& operator=(const FactTable&) = delete;
    ~FactTable() {
        // Enumerations must not outlive their table; detach any that do.
        for (Cursor* c : cursors_) c->table_ = nullptr;
        free_all();
        for (void* block : blocks_) ::operator delete(block, std::align_val_t(alignof(Node)));
    }

    bool empty() const { return head_ == nullptr; }
    size_t size() const { return size_; }
    // Changes at every append, prepend, removal and emptying.
    uint64_t generation() const { return generation_; }
    bool single() const { return kind_ == FactKind::single; }

    // Adds at the end; a single kind that already holds a record refuses.
    Record& append(Record rec) {
        check_single();
        Node* n = make_node(std::move(rec), tail_, nullptr, ++high_);
        generation_ = fact_next_generation();
        if (tail_) tail_->next = n; else head_ = n;
        tail_ = n;
        ++size_;
        index_add(n, true);
        return n->rec;
    }

    // Adds at the front; a single kind that already holds a record refuses.
    Record& prepend(Record rec) {
        check_single();
        Node* n = make_node(std::move(rec), nullptr, head_, --low_);
        generation_ = fact_next_generation();
        if (head_) head_->prev = n; else tail_ = n;
        head_ = n;
        ++size_;
        index_add(n, false);
        return n->rec;
    }

    // Removes the first record (in list order) that satisfies pred.
    template <class Pred>
    bool remove_first(Pred pred) {
        for (Node* n = head_; n; n = n->next)
            if (pred(static_cast<const Record&>(n->rec))) { unlink(n); return true; }
        return false;
    }

    // Removes the first record equal to rec (operator==).
    bool remove_record(const Record& rec) {
        if (key_) {
            Node* n = find_key_node(key_(rec), [&](const Record& r) { return r == rec; });
            if (!n) return false;
            unlink(n);
            return true;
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

    void clear() {
        for (Cursor* c : cursors_) c->pos_ = nullptr;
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
    const Record* first_with_key(uint64_t k, Pred pred) const {
        if (!key_) throw std::logic_error("first_with_key on a table without a key index");
        Node* n = find_key_node(k, pred);
        return n ? &n->rec : nullptr;
    }
    const Record* first_with_key(uint64_t k) const {
        return first_with_key(k, [](const Record&) { return true; });
    }
    bool has_index() const { return static_cast<bool>(key_); }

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

    // A range over the table for range-for loops, filtered by pred. The
    // loop may remove and add records while it runs.
    template <class Pred>
    class Range {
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
            friend class Range;
            Iter(Range* r, const Record* c) : range_(r), cur_(c) {}
            Range* range_;
            const Record* cur_;
        };
        Iter begin() { return Iter(this, advance()); }
        End end() { return {}; }

        Range(const FactTable* t, Pred p) : cursor_(t), pred_(std::move(p)) {}

    private:
        const Record* advance() {
            while (const Record* r = cursor_.next())
                if (pred_(*r)) return r;
            return nullptr;
        }
        Cursor cursor_;
        Pred pred_;
    };

    Cursor cursor() const { return Cursor(this); }

    auto each() const {
        auto all = [](const Record&) { return true; };
        return Range<decltype(all)>(this, all);
    }
    template <class Pred>
    Range<Pred> each_where(Pred pred) const { return Range<Pred>(this, std::move(pred)); }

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

    void unlink(Node* n) {
        for (Cursor* c : cursors_)
            if (c->pos_ == n) c->pos_ = n->next;
        if (n->prev) n->prev->next = n->next; else head_ = n->next;
        if (n->next) n->next->prev = n->prev; else tail_ = n->prev;
        --size_;
        index_remove(n);
        free_node(n);
        generation_ = fact_next_generation();
    }

    void free_all() {
        for (Node* n = head_; n;) {
            Node* next = n->next;
            if (key_) buckets_[bucket_of(n->key)] = Bucket{};
            free_node(n);
            n = next;
        }
        head_ = tail_ = nullptr;
        size_ = 0;
        generation_ = fact_next_generation();
    }

    // Nodes come from blocks of growing size; a freed node waits in a list
    // for the next record.
    Node* make_node(Record&& rec, Node* prev, Node* next, int64_t order) {
        if (!free_) {
            const size_t count = std::min<size_t>(size_t(16) << std::min<size_t>(blocks_.size(), 8), 4096);
            void* block = ::operator new(sizeof(Node) * count, std::align_val_t(alignof(Node)));
            blocks_.push_back(block);
            Node* nodes = static_cast<Node*>(block);
            for (size_t i = count; i-- > 0;) {
                FreeNode* f = reinterpret_cast<FreeNode*>(nodes + i);
                f->next = free_;
                free_ = f;
            }
        }
        FreeNode* f = free_;
        free_ = f->next;
        return new (static_cast<void*>(f)) Node{std::move(rec), prev, next, order};
    }
    void free_node(Node* n) {
        n->~Node();
        FreeNode* f = reinterpret_cast<FreeNode*>(n);
        f->next = free_;
        free_ = f;
    }

    static size_t bucket_of(uint64_t k) {
        if (k < 65536) return size_t(k);
        return size_t((k ^ (k >> 16) ^ (k >> 32) ^ (k >> 48)) & 0xFFFF);
    }
    void index_add(Node* n, bool at_end) {
        if (!key_) return;
        n->key = key_(n->rec);
        const size_t b = bucket_of(n->key);
        if (buckets_.size() <= b) buckets_.resize(b + 1);
        Bucket& bucket = buckets_[b];
        if (at_end) {
            n->key_prev = bucket.tail;
            if (bucket.tail) bucket.tail->key_next = n; else bucket.head = n;
            bucket.tail = n;
        } else {
            n->key_next = bucket.head;
            if (bucket.head) bucket.head->key_prev = n; else bucket.tail = n;
            bucket.head = n;
        }
    }
    void index_remove(Node* n) {
        if (!key_) return;
        Bucket& bucket = buckets_[bucket_of(n->key)];
        if (n->key_prev) n->key_prev->key_next = n->key_next; else bucket.head = n->key_next;
        if (n->key_next) n->key_next->key_prev = n->key_prev; else bucket.tail = n->key_prev;
    }
    template <class Pred>
    Node* find_key_node(uint64_t k, const Pred& pred) const {
        const size_t b = bucket_of(k);
        if (b >= buckets_.size()) return nullptr;
        for (Node* n = buckets_[b].head; n; n = n->key_next)
            if (n->key == k && pred(static_cast<const Record&>(n->rec))) return n;
        return nullptr;
    }

    struct FreeNode {
        FreeNode* next;
    };
    static_assert(sizeof(Node) >= sizeof(FreeNode));

    FactKind kind_;
    KeyFn key_;
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    size_t size_ = 0;
    int64_t high_ = 0;
    int64_t low_ = 0;
    uint64_t generation_ = fact_next_generation();
    std::vector<Cursor*> cursors_;
    std::vector<Bucket> buckets_;
    std::vector<void*> blocks_;
    FreeNode* free_ = nullptr;
};

}  // namespace vp
