// The private clipboard block: the document items that Copy puts on the
// clipboard and Paste reads back.
//
// Layout (all numbers little-endian):
//   u32  total length of the block in bytes, these four included
//   u32  number of records
//   then each record: one byte for its kind, then its fields in order;
//   integers as 4 bytes, ids as 2 bytes, texts as a u32 length and the bytes.
//
// Only the kinds Copy stages are allowed: objects, cluster codes, points,
// shapes and links. A block is decoded only when it is well-formed as a
// whole, so a damaged or foreign block yields nothing at all.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>

#include "store/records.h"

namespace vp {

// The clipboard error of error.txt: the clipboard cannot be used just now.
constexpr int err_clipboard_busy = 6450;

// Encodes the records. Raises std::invalid_argument for a kind the block
// cannot carry.
std::string doc_encode_clipboard_block(const std::vector<DocRecord>& records);

// Takes the records of a block one at a time, in block order.
class ClipRecordSink {
public:
    virtual void operator()(const JRec& r) = 0;
    virtual void operator()(const BRec& r) = 0;
    virtual void operator()(const SRec& r) = 0;
    virtual void operator()(const XYRec& r) = 0;
    virtual void operator()(const CRec& r) = 0;

protected:
    ~ClipRecordSink() = default;
};
// A sink that hands each record to a function that takes every kind.
template <class Fn>
class ClipSinkOf final : public ClipRecordSink {
public:
    explicit ClipSinkOf(const Fn& fn) : fn_(fn) {}
    void operator()(const JRec& r) override { fn_(r); }
    void operator()(const BRec& r) override { fn_(r); }
    void operator()(const SRec& r) override { fn_(r); }
    void operator()(const XYRec& r) override { fn_(r); }
    void operator()(const CRec& r) override { fn_(r); }

private:
    const Fn& fn_;
};
// Encodes the records that `records` hands to the sink it is given, read
// where they stand, so that a copy of many items stages none of them. It is
// called twice, to count the block and to write it, and hands over the same
// records both times.
QByteArray doc_encode_clipboard_records(const std::function<void(ClipRecordSink&)>& records);

// Why a block was refused.
enum class ClipBlockError {
    none,
    too_short,        // shorter than its length word and count
    length_mismatch,  // the length word disagrees with the block's size
    bad_count,        // more records announced than bytes could hold
    bad_kind,         // a record of a kind the block does not carry
    truncated,        // a record runs past the end of the block
    bad_field,        // a field outside its range (an id 0, a level, a code)
    trailing_bytes,   // bytes left after the last record
};

struct ClipBlockResult {
    std::vector<DocRecord> records;
    ClipBlockError error = ClipBlockError::none;
    bool ok() const { return error == ClipBlockError::none; }
};

// Decodes and validates the whole block; on any fault the result holds the
// error and no records.
ClipBlockResult doc_decode_clipboard_block(std::string_view block);

}  // namespace vp
