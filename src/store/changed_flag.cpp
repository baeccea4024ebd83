#include "store/changed_flag.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "store/context.h"
#include "store/held_params.h"
#include "store/notifier.h"
#include "store/params.h"
#include "store/unmark.h"

namespace vp {

namespace {

// A 64-bit digest of a record's fields, each in turn: two records with
// equal fields have equal digests, and records that differ in any field
// differ in theirs but for a chance of one in 2^64.
class Digest {
public:
    void add(uint64_t v) {
        h_ ^= v + 0x9E3779B97F4A7C15ull + (h_ << 6) + (h_ >> 2);
        h_ *= 0xBF58476D1CE4E5B9ull;
        h_ ^= h_ >> 31;
    }
    void add(const std::string& s) {
        add(uint64_t(s.size()));
        uint64_t word = 0;
        size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::memcpy(&word, s.data() + i, 8);
            add(word);
        }
        word = 0;
        std::memcpy(&word, s.data() + i, s.size() - i);
        add(word);
    }
    template <class T>
    void add(const std::vector<T>& v) {
        add(uint64_t(v.size()));
        for (const T& x : v) add(uint64_t(x));
    }
    template <class T>
        requires std::is_integral_v<T>
    void add(T v) {
        add(uint64_t(int64_t(v)));
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0x84222325CBF29CE4ull;
};

template <class Fields>
uint64_t digest_of_fields(const Fields& fields) {
    Digest d;
    std::apply([&](const auto&... field) { (d.add(field), ...); }, fields);
    return d.value();
}

template <class R>
uint64_t digest_of(const R& rec) {
    return digest_of_fields(rec.fields());
}

// Where an object's text window stood is remembered in its record, but is
// no change of the document, as the view position is none.
uint64_t digest_of(const JRec& r) {
    return digest_of_fields(std::tie(r.id, r.id_text, r.level, r.x, r.y, r.colour, r.action, r.shape, r.size, r.flags,
                                     r.reserved, r.ext));
}

// Whether a save writes the record as it stands in memory: a save drops some
// records, and computes some parameters afresh from the records.
bool written_as_is(const BRec& r) { return !r.is_sequence_link(); }
bool written_as_is(const SRec& r) { return !shape_is_marking(r); }
bool written_as_is(const PRec& r) {
    return !doc_param_removed_at_save(r) && !doc_is_computed_param(r.key) && r.key != param_format_release;
}
bool written_as_is(const QRec& r) { return !doc_value_removed_at_save(r); }
bool written_as_is(const CRec& r) { return r.code != 0; }
template <class R>
bool written_as_is(const R&) {
    return true;
}

// Calls fn(index, table) with each table a save writes, in the order of
// SavedImage: the parameters as a save writes them, those an open dialog
// holds as its Cancel would give them back (store/held_params.h).
template <class Fn>
void each_saved_table(const StoreContext& p, Fn&& fn) {
    const Document& d = p.doc;
    fn(0, d.j);
    fn(1, d.b);
    fn(2, d.s);
    if (p.held_params.holds.empty()) {
        fn(3, d.p);
    } else {
        FactTable<PRec> params{FactKind::many, param_key};
        doc_params_as_put_back(p, params);
        fn(3, std::as_const(params));
    }
    fn(4, d.q);
    fn(5, d.f);
    fn(6, d.x);
    fn(7, d.xy);
    fn(8, d.c);
}

// Parameters are found by their keys and points by their places, never by
// where they stand in their lists: a parameter set and set back, one put
// back by Undo, or a point brought to the front by its dialog, stands
// elsewhere with nothing changed. Their digests are compared as a set.
template <class R>
constexpr bool found_by_key =
    std::is_same_v<R, PRec> || std::is_same_v<R, QRec> || std::is_same_v<R, XRec> || std::is_same_v<R, XYRec>;

template <class R>
std::vector<uint64_t> digests(const FactTable<R>& t) {
    std::vector<uint64_t> out;
    out.reserve(t.size());
    for (const R& r : t.each())
        if (written_as_is(r)) out.push_back(digest_of(r));
    if constexpr (found_by_key<R>) std::sort(out.begin(), out.end());
    return out;
}

template <class R>
bool same_as_saved(const FactTable<R>& t, const std::vector<uint64_t>& saved) {
    if constexpr (found_by_key<R>) return digests(t) == saved;
    // The saved digests stand in table order, so a last record that differs
    // from the last one saved tells the tables apart at once. A record added
    // goes to the end of its table, so an addition is told without a walk
    // over the whole table; an edit in place still takes the walk below.
    const R* last = t.last();
    while (last && !written_as_is(*last)) last = t.previous_of(*last);
    if (!last) return saved.empty();
    if (saved.empty() || saved.back() != digest_of(*last)) return false;
    size_t i = 0;
    for (const R& r : t.each()) {
        if (!written_as_is(r)) continue;
        if (i >= saved.size() || saved[i] != digest_of(r)) return false;
        ++i;
    }
    return i == saved.size();
}

// What the followers of a table need to hear when it was written, for the
// document's tables in the order of Document::for_each_table: every table
// is the document's content and drawn (the view tells which of its records
// it shows), the objects and links are counted and sequenced, the objects
// and shapes stand on levels. The plain-text cache, last, is filled by the
// drawing itself and followed by nobody.
constexpr std::array<uint32_t, 11> document_followers{
    change_content | change_drawing | change_items | change_layout | change_levels,  // j
    change_content | change_drawing | change_items | change_layout,                  // b
    change_content | change_drawing | change_levels,                                 // s
    change_content | change_drawing,                                                 // p
    change_content | change_drawing,                                                 // q
    change_content | change_drawing,                                                 // f
    change_content | change_drawing,                                                 // x
    change_content | change_drawing,                                                 // xy
    change_content | change_drawing,                                                 // obj_seq
    change_content | change_drawing,                                                 // c
    0,                                                                               // drop_text
};
constexpr uint32_t marks_followers = change_marks | change_drawing;

// What the tables written since the last call need announced; notes their
// generations as settled.
uint32_t take_written(StoreContext& p) {
    std::array<uint64_t, 14>& settled = p.notifier.settled;
    uint32_t what = 0;
    size_t i = 0;
    const auto take = [&](const auto& table, uint32_t followers) {
        if (settled[i] != table.generation()) {
            settled[i] = table.generation();
            what |= followers;
        }
        ++i;
    };
    p.doc.for_each_table([&](const auto& table) { take(table, document_followers[i]); });
    take(p.registry.marked_obj, marks_followers);
    take(p.registry.marked_shape, marks_followers);
    take(p.registry.marked_link, marks_followers);
    return what;
}

// Whether the flag is not what was last announced; takes it as announced.
bool flag_turned(StoreContext& p) {
    const bool now = file_document_changed(p);
    if (now == p.document_changed.announced) return false;
    p.document_changed.announced = now;
    if (now) ++p.document_changed.marks;
    return true;
}

void announce_flag(StoreContext& p) {
    if (flag_turned(p)) p.notifier.announce(change_flag);
}

}  // namespace

SavedImage doc_saved_image(const StoreContext& p) {
    SavedImage image;
    each_saved_table(p, [&](size_t i, const auto& t) {
        image.tables[i].records = digests(t);
        image.tables[i].compared_generation = t.generation();
    });
    return image;
}

void file_clear_document_changed(StoreContext& p) {
    p.document_changed.saved = doc_saved_image(p);
    p.document_changed.marked = false;
    p.document_changed.unstored_text = false;
    announce_flag(p);
}

void file_mark_document_changed(StoreContext& p) {
    p.document_changed.marked = true;
    announce_flag(p);
}

void file_note_unstored_text(StoreContext& p, bool unstored) {
    p.document_changed.unstored_text = unstored;
    announce_flag(p);
}

bool file_document_changed(const StoreContext& p) {
    const DocumentChangedFlag& f = p.document_changed;
    bool differs = f.marked || f.unstored_text;
    each_saved_table(p, [&](size_t i, const auto& t) {
        SavedImage::Table& saved = f.saved.tables[i];
        if (saved.compared_generation != t.generation()) {
            saved.differs = !same_as_saved(t, saved.records);
            saved.compared_generation = t.generation();
        }
        differs = differs || saved.differs;
    });
    return differs;
}

uint64_t file_document_change_marks(const StoreContext& p) { return p.document_changed.marks; }

void doc_settle_changes(StoreContext& p) {
    p.document_changed.settle_pending = false;
    // One announcement, so that who follows several kinds hears it once.
    const uint32_t what = take_written(p) | (flag_turned(p) ? change_flag : 0u);
    if (what) p.notifier.announce(what);
}

void doc_note_table_change(StoreContext& p) {
    if (p.document_changed.settle_pending || !QCoreApplication::instance()) return;
    p.document_changed.settle_pending = true;
    QTimer::singleShot(0, &p.notifier, [&p] {
        if (p.document_changed.settle_pending) doc_settle_changes(p);
    });
}

}  // namespace vp
