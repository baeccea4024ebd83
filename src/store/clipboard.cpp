#include "store/clipboard.h"

#include <cstring>
#include <stdexcept>
#include <tuple>
#include <type_traits>

namespace vp {
namespace {

constexpr size_t head_size = 8;  // length word and record count
constexpr int32_t lowest_level = -250;
constexpr int32_t highest_level = 250;

// The kinds a block carries, by their place in DocRecord.
template <class R>
constexpr bool carried = std::is_same_v<R, JRec> || std::is_same_v<R, BRec> || std::is_same_v<R, SRec> ||
                         std::is_same_v<R, XYRec> || std::is_same_v<R, CRec>;

class Reader {
public:
    explicit Reader(std::string_view b) : b_(b) {}
    size_t left() const { return b_.size() - at_; }
    bool get(uint16_t& v) {
        if (left() < 2) return false;
        v = uint16_t(uint8_t(b_[at_]) | (uint8_t(b_[at_ + 1]) << 8));
        at_ += 2;
        return true;
    }
    bool get(uint32_t& v) {
        uint16_t lo = 0, hi = 0;
        if (left() < 4) return false;
        get(lo);
        get(hi);
        v = uint32_t(lo) | (uint32_t(hi) << 16);
        return true;
    }
    bool get(int32_t& v) {
        uint32_t u = 0;
        if (!get(u)) return false;
        v = int32_t(u);
        return true;
    }
    bool get(std::string& v) {
        uint32_t n = 0;
        if (!get(n) || n > left()) return false;
        v.assign(b_.substr(at_, n));
        at_ += n;
        return true;
    }
    bool get_byte(uint8_t& v) {
        if (left() < 1) return false;
        v = uint8_t(b_[at_++]);
        return true;
    }

private:
    std::string_view b_;
    size_t at_ = 0;
};

// The smallest encoded size of a record of kind R (texts empty).
template <class R>
size_t min_size() {
    size_t n = 1;
    std::apply([&](const auto&... f) { ((n += std::is_same_v<std::decay_t<decltype(f)>, uint16_t> ? 2 : 4), ...); },
               R{}.fields());
    return n;
}

bool level_ok(int32_t level) { return level >= lowest_level && level <= highest_level; }

template <class R>
bool fields_ok(const R& r, const std::vector<uint16_t>& object_ids) {
    if constexpr (std::is_same_v<R, JRec>) return r.id != 0 && level_ok(r.level);
    else if constexpr (std::is_same_v<R, BRec>) return r.from != 0 && r.to != 0 && r.from != r.to;
    else if constexpr (std::is_same_v<R, SRec>) return r.id != 0 && level_ok(r.level);
    else if constexpr (std::is_same_v<R, XYRec>) return level_ok(r.level);
    else if constexpr (std::is_same_v<R, CRec>) {
        // A cluster code travels with its object, right after it.
        return r.code != 0 && !object_ids.empty() && object_ids.back() == r.id;
    } else return false;
}

template <size_t I = 0>
ClipBlockError read_record(Reader& in, size_t kind, std::vector<DocRecord>& out, std::vector<uint16_t>& object_ids) {
    if constexpr (I == std::variant_size_v<DocRecord>) {
        return ClipBlockError::bad_kind;
    } else {
        if (kind != I) return read_record<I + 1>(in, kind, out, object_ids);
        using R = std::variant_alternative_t<I, DocRecord>;
        if constexpr (!carried<R>) {
            return ClipBlockError::bad_kind;
        } else {
            R rec;
            bool ok = std::apply([&](auto&... f) { return (in.get(f) && ...); }, rec.fields());
            if (!ok) return ClipBlockError::truncated;
            if (!fields_ok(rec, object_ids)) return ClipBlockError::bad_field;
            if constexpr (std::is_same_v<R, JRec>) object_ids.push_back(rec.id);
            out.emplace_back(std::move(rec));
            return ClipBlockError::none;
        }
    }
}

}  // namespace

namespace {

// The encoded size of a field.
size_t field_size(uint16_t) { return 2; }
size_t field_size(int32_t) { return 4; }
size_t field_size(uint32_t) { return 4; }
size_t field_size(const std::string& v) { return 4 + v.size(); }

// Writes fields into a block whose size was counted beforehand.
struct BlockWriter {
    char* at;
    void put16(uint16_t v) {
        at[0] = char(v & 0xFF);
        at[1] = char(v >> 8);
        at += 2;
    }
    void put32(uint32_t v) {
        put16(uint16_t(v & 0xFFFF));
        put16(uint16_t(v >> 16));
    }
    void put(uint16_t v) { put16(v); }
    void put(int32_t v) { put32(uint32_t(v)); }
    void put(uint32_t v) { put32(v); }
    void put(const std::string& v) {
        put32(uint32_t(v.size()));
        if (!v.empty()) std::memcpy(at, v.data(), v.size());
        at += v.size();
    }
};

// Calls fn with each record of a kind the block carries; raises
// std::invalid_argument for any other.
template <class Fn>
void carried_record(const DocRecord& rec, Fn&& fn) {
    std::visit(
        [&](const auto& r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (!carried<R>) throw std::invalid_argument("record kind not carried by the clipboard block");
            else fn(r);
        },
        rec);
}

// The place of a record kind in DocRecord: the kind byte of the block.
template <class R, size_t I = 0>
constexpr char kind_of() {
    if constexpr (std::is_same_v<std::variant_alternative_t<I, DocRecord>, R>) return char(I);
    else return kind_of<R, I + 1>();
}

// The block is counted first and then written in place: a copy of many
// items builds its block without growing it. each_record(fn) calls fn with
// each record, typed, for each of the two passes; room(size) gives the
// block's bytes.
template <class EachRecord, class Room>
void encode_block(EachRecord&& each_record, Room&& room) {
    size_t total = head_size;
    uint32_t count = 0;
    each_record([&](const auto& r) {
        ++count;
        total += 1;
        std::apply([&](const auto&... f) { ((total += field_size(f)), ...); }, r.fields());
    });
    BlockWriter w{room(total)};
    w.put32(uint32_t(total));
    w.put32(count);
    each_record([&](const auto& r) {
        *w.at++ = kind_of<std::decay_t<decltype(r)>>();
        std::apply([&](const auto&... f) { (w.put(f), ...); }, r.fields());
    });
}

}  // namespace

std::string doc_encode_clipboard_block(const std::vector<DocRecord>& records) {
    std::string out;
    encode_block(
        [&](const auto& fn) {
            for (const DocRecord& rec : records) carried_record(rec, fn);
        },
        [&](size_t total) {
            out.resize(total);
            return out.data();
        });
    return out;
}

QByteArray doc_encode_clipboard_records(const std::function<void(ClipRecordSink&)>& records) {
    QByteArray out;
    encode_block(
        [&](const auto& fn) {
            ClipSinkOf sink(fn);
            records(sink);
        },
        [&](size_t total) {
            out = QByteArray(qsizetype(total), Qt::Uninitialized);
            return out.data();
        });
    return out;
}

ClipBlockResult doc_decode_clipboard_block(std::string_view block) {
    ClipBlockResult result;
    auto fail = [&](ClipBlockError e) {
        result.records.clear();
        result.error = e;
        return result;
    };
    if (block.size() < head_size) return fail(ClipBlockError::too_short);
    Reader in(block);
    uint32_t length = 0, count = 0;
    in.get(length);
    in.get(count);
    if (length != block.size()) return fail(ClipBlockError::length_mismatch);
    // Every record needs more bytes than the smallest kind (a cluster code).
    if (count > (block.size() - head_size) / min_size<CRec>()) return fail(ClipBlockError::bad_count);
    result.records.reserve(count);
    std::vector<uint16_t> object_ids;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t kind;
        if (!in.get_byte(kind)) return fail(ClipBlockError::truncated);
        ClipBlockError e = read_record(in, kind, result.records, object_ids);
        if (e != ClipBlockError::none) return fail(e);
    }
    if (in.left() != 0) return fail(ClipBlockError::trailing_bytes);
    return result;
}

}  // namespace vp
