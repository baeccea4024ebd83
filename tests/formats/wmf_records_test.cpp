// Reading a metafile into its records without a window: the placeable
// header's frame, the records up to the end record, and the refusals of a
// malformed file with their reasons.
#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "formats/wmf_format.h"
#include "formats/wmf_records.h"

namespace vp {
namespace {

// Little-endian words and double words.
class Bytes {
public:
    Bytes& w(uint16_t v) {
        data_.append(char(v & 0xFF));
        data_.append(char(v >> 8));
        return *this;
    }
    Bytes& d(uint32_t v) { return w(uint16_t(v & 0xFFFF)).w(uint16_t(v >> 16)); }
    // The metafile header of a file with an object table of objects.
    Bytes& header(uint16_t objects) { return w(1).w(9).w(0x0300).d(0).w(objects).d(0).w(0); }
    // A record of its function and parameter words.
    Bytes& record(uint16_t function, std::initializer_list<uint16_t> params) {
        d(uint32_t(3 + params.size())).w(function);
        for (uint16_t p : params) w(p);
        return *this;
    }
    Bytes& end() { return record(wmf::fn_eof, {}); }
    const QByteArray& data() const { return data_; }

private:
    QByteArray data_;
};

TEST(WmfRecords, ReadsTheFrameAndTheRecordsUpToTheEnd) {
    Bytes placed;
    placed.d(wmf::placeable_key).w(0).w(uint16_t(-10)).w(20).w(300).w(400).w(1440).d(0).w(0);
    placed.header(1).record(wmf::fn_createbrushindirect, {0, 0xFF, 0, 0}).record(wmf::fn_selectobject, {0}).end();
    placed.record(wmf::fn_lineto, {1, 2});  // after the end: not read
    std::string why;
    const std::optional<WmfRecords> r = wmf_read(placed.data(), &why);
    ASSERT_TRUE(r) << why;
    EXPECT_TRUE(r->placeable);
    EXPECT_EQ(r->frame.left, -10);
    EXPECT_EQ(r->frame.top, 20);
    EXPECT_EQ(r->frame.right, 300);
    EXPECT_EQ(r->frame.bottom, 400);
    EXPECT_EQ(r->object_count, 1);
    ASSERT_EQ(r->records.size(), 2u);
    EXPECT_EQ(r->records[1].function, wmf::fn_selectobject);
    EXPECT_EQ(r->records[1].params, std::vector<uint16_t>{0});

    Bytes plain;
    plain.header(0).record(wmf::fn_setbkmode, {1}).end();
    const std::optional<WmfRecords> p = wmf_read(plain.data());
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->placeable);
    EXPECT_EQ(p->frame.right, 100);
    EXPECT_EQ(p->records.size(), 1u);
}

TEST(WmfRecords, AMalformedFileIsRefusedWithItsReason) {
    struct Case {
        const char* reason;
        QByteArray bytes;
    };
    Bytes beyond;
    beyond.header(0).d(40).w(wmf::fn_setbkmode).w(1);
    QByteArray wrong_header = Bytes().header(0).end().data();
    wrong_header[2] = 8;
    const Case cases[] = {
        {"no metafile header", QByteArray(10, '\0')},
        {"no metafile header", wrong_header},
        {"record too short", Bytes().header(0).d(2).w(wmf::fn_setbkmode).end().data()},
        {"record beyond the end of the file", beyond.data()},
        {"count beyond the record", Bytes().header(0).record(wmf::fn_polyline, {5, 1, 1}).end().data()},
        {"object index beyond the table", Bytes().header(1).record(wmf::fn_selectobject, {1}).end().data()},
        {"object table overflow",
         Bytes().header(1).record(wmf::fn_createpenindirect, {0, 1, 0, 0, 0}).record(wmf::fn_createpenindirect, {0, 1, 0, 0, 0}).end().data()},
        {"no end record", Bytes().header(0).record(wmf::fn_setbkmode, {1}).data()},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(wmf_read(c.bytes, &why)) << c.reason;
        EXPECT_EQ(why, c.reason);
    }
}

}  // namespace
}  // namespace vp
