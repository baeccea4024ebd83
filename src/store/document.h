// The open document: eleven ordered tables, in the order in which a save
// writes them. Other subsystems read them through the lookups
// (store/lookups.h) and the access layer; only the store's writers and the
// view-side operations that move, align, group and lay out items change them.
#pragma once

#include <cstdint>
#include <string>

#include "formats/fact_table.h"
#include "formats/facts.h"
#include "store/records.h"

namespace vp {

// The saved-fact section of the document, in declaration order.
using DocumentSection = FactSection<JRec, BRec, SRec, PRec, QRec, FRec, XRec, XYRec, ObjSeqRec, CRec, DropTextRec>;

inline uint64_t link_key(uint16_t from, uint16_t to) { return (uint64_t(from) << 16) | to; }
// The parameter table's index: the key.
inline uint64_t param_key(const PRec& r) { return uint64_t(uint32_t(r.key)); }
// The link table's indexes (FactTable<BRec>): the pair, the source, the target.
inline constexpr int link_index_pair = 0;
inline constexpr int link_index_from = 1;
inline constexpr int link_index_to = 2;

// A level as a key of the level indexes: the levels in use (from -256 up to
// beyond 65,000) have small keys of their own, none of them 0.
inline uint64_t level_key(int32_t level) { return uint64_t(int64_t(level) + 257); }
inline int32_t level_of_key(uint64_t key) { return int32_t(int64_t(key) - 257); }
// The object and shape tables' indexes: the id, the level. The point table
// has the level alone.
inline constexpr int object_index_id = 0;
inline constexpr int object_index_level = 1;
inline constexpr int shape_index_id = 0;
inline constexpr int shape_index_level = 1;

struct Document {
    // The tables keep an index on the field that lookups by id use, so that
    // "the first record with this id" needs no scan of a large document, and
    // the tables of what is drawn level by level one on the level.
    FactTable<JRec> j{FactKind::many, [](const JRec& r) { return uint64_t(r.id); },
                      [](const JRec& r) { return level_key(r.level); }};
    FactTable<BRec> b{FactKind::many, [](const BRec& r) { return link_key(r.from, r.to); },
                      [](const BRec& r) { return uint64_t(r.from); }, [](const BRec& r) { return uint64_t(r.to); }};
    FactTable<SRec> s{FactKind::many, [](const SRec& r) { return uint64_t(r.id); },
                      [](const SRec& r) { return level_key(r.level); }};
    FactTable<PRec> p{FactKind::many, param_key};
    FactTable<QRec> q{FactKind::many, [](const QRec& r) { return uint64_t(uint32_t(r.key)); }};
    FactTable<FRec> f{FactKind::many, [](const FRec& r) { return uint64_t(r.id); }};
    FactTable<XRec> x;
    FactTable<XYRec> xy{FactKind::many, [](const XYRec& r) { return level_key(r.level); }};
    FactTable<ObjSeqRec> obj_seq{FactKind::many, [](const ObjSeqRec& r) { return uint64_t(r.id); }};
    FactTable<CRec> c{FactKind::many, [](const CRec& r) { return uint64_t(r.id); }};
    FactTable<DropTextRec> drop_text{FactKind::many, [](const DropTextRec& r) { return uint64_t(r.id); }};

    template <class R>
    FactTable<R>& table() {
        if constexpr (std::is_same_v<R, JRec>) return j;
        else if constexpr (std::is_same_v<R, BRec>) return b;
        else if constexpr (std::is_same_v<R, SRec>) return s;
        else if constexpr (std::is_same_v<R, PRec>) return p;
        else if constexpr (std::is_same_v<R, QRec>) return q;
        else if constexpr (std::is_same_v<R, FRec>) return f;
        else if constexpr (std::is_same_v<R, XRec>) return x;
        else if constexpr (std::is_same_v<R, XYRec>) return xy;
        else if constexpr (std::is_same_v<R, ObjSeqRec>) return obj_seq;
        else if constexpr (std::is_same_v<R, CRec>) return c;
        else return drop_text;
    }
    template <class R>
    const FactTable<R>& table() const { return const_cast<Document*>(this)->table<R>(); }

    // Calls fn with every table, in declaration order.
    template <class Fn>
    void for_each_table(Fn&& fn) {
        fn(j); fn(b); fn(s); fn(p); fn(q); fn(f); fn(x); fn(xy); fn(obj_seq); fn(c); fn(drop_text);
    }
    template <class Fn>
    void for_each_table(Fn&& fn) const {
        fn(j); fn(b); fn(s); fn(p); fn(q); fn(f); fn(x); fn(xy); fn(obj_seq); fn(c); fn(drop_text);
    }

    // Appends a record of any kind to its table.
    template <class R>
    void append(R rec) { table<R>().append(std::move(rec)); }
    void append(DocRecord rec) {
        std::visit([this](auto&& r) { this->append(std::move(r)); }, std::move(rec));
    }
    template <class R>
    void prepend(R rec) { table<R>().prepend(std::move(rec)); }
    void prepend(DocRecord rec) {
        std::visit([this](auto&& r) { this->prepend(std::move(r)); }, std::move(rec));
    }

    // Empties every table.
    void clear() {
        for_each_table([](auto& t) { t.clear(); });
    }

    // Reads a file's facts, appending them to the tables in file order. On
    // a bad line the facts above it stay and FactError is raised.
    void consult(const std::string& path) {
        read([&] { DocumentSection::consult(path, Reader{*this}); });
    }
    void read_text(std::string_view text) {
        read([&] { DocumentSection::read_text(text, Reader{*this}); });
    }

    // Takes the facts of a read: each record is built in its table's node,
    // and joins the key indexes when the read ends.
    struct Reader {
        Document& d;
        template <class R, class Fill>
        void build(Fill& fill) { d.table<R>().append_built(fill, true); }
        template <class R>
        void operator()(R&& rec) { d.append(std::forward<R>(rec)); }
    };
    // Runs a read, then indexes what it appended, also when it stopped at a
    // bad line.
    template <class Read>
    void read(Read&& run) {
        try {
            run();
        } catch (...) {
            index_pending();
            throw;
        }
        index_pending();
    }
    void index_pending() {
        for_each_table([](auto& t) { t.index_pending(); });
    }

    // The saved-fact text of every table, in declaration order; with
    // params, those in place of the document's parameters.
    std::string to_text() const { return to_text(p); }
    std::string to_text(const FactTable<PRec>& params) const;
    // Writes every table to a file, replacing it whole; a failure leaves an
    // earlier file intact and raises FactError.
    void save(const std::string& path) const { save(path, p); }
    void save(const std::string& path, const FactTable<PRec>& params) const;
};

}  // namespace vp
