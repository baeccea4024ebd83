// The private clipboard block: every record comes back whole, and a damaged
// block is refused as a whole.
#include <gtest/gtest.h>

#include <functional>

#include "store/clipboard.h"

namespace vp {
namespace {

// One record of each kind the block carries, filled with extreme values, so that a field stored
// too narrow or with the wrong sign would show.
std::vector<DocRecord> sample_records() {
    std::string every_byte;
    for (int i = 0; i < 256; ++i) every_byte.push_back(char(i));
    JRec j;
    j.id = 65535;
    j.id_text = every_byte;
    j.level = -250;
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int constant.
    j.x = -2147483647 - 1;
    j.y = 2147483647;
    j.colour = 31;
    j.action = 42;
    j.shape = 169;
    j.size = 7;
    j.flags = 0xFFFF;
    j.text_window_place = 0xFFFFFFFFu;
    j.reserved = -1;
    // The explicit length keeps the text from ending at the zero byte in the middle. It counts the
    // literal's closing zero as well, so the text also ends in a zero byte.
    j.ext = std::string("line\r\nwith \"quotes\"\0zero", 25);
    BRec b{7, 65535, 0x1003, 4096, 0x00050003u, 0x0201, "label"};
    SRec s{9, 25, 250, 0xFF1F, 0x2101, -10, 20, 30, -40};
    XYRec xy{3, 17, -5, 6, 0x00FFEEDD};
    // The cluster code belongs to object 65535, which is in the same list. Without that object the
    // block would be refused.
    return {j, CRec{65535, 3}, xy, s, b};
}

TEST(ClipboardBlockTest, RecordsComeBackWholeInOrder) {
    std::vector<DocRecord> records = sample_records();
    std::string block = doc_encode_clipboard_block(records);
    ASSERT_GE(block.size(), 8u);
    // The first four bytes hold the size of the whole block, head included, with the lowest byte
    // first.
    EXPECT_EQ(uint8_t(block[0]) | (uint8_t(block[1]) << 8) | (uint8_t(block[2]) << 16) | (uint8_t(block[3]) << 24),
              int(block.size()));
    ClipBlockResult r = doc_decode_clipboard_block(block);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.records, records);

    ClipBlockResult empty = doc_decode_clipboard_block(doc_encode_clipboard_block({}));
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.records.empty());
}

TEST(ClipboardBlockTest, KindsTheBlockDoesNotCarryCannotBeEncoded) {
    EXPECT_THROW(doc_encode_clipboard_block({PRec{1, 2}}), std::invalid_argument);
    EXPECT_THROW(doc_encode_clipboard_block({DropTextRec{1, "x"}}), std::invalid_argument);
}

// Overwrites four bytes in place, lowest byte first, as the block stores its numbers. The string
// must already reach to at + 4.
void set_u32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A null damage means that the encoded records are themselves the bad input. This works because
// the encoder does not check field values; only the decoder refuses them.
struct BadBlock {
    const char* what;
    std::vector<DocRecord> records;
    std::function<void(std::string&)> damage;
    ClipBlockError error;
};

TEST(ClipboardBlockTest, DamagedBlocksAreRefusedWhole) {
    JRec obj;
    obj.id = 4;
    obj.id_text = "four";
    JRec obj0 = obj;
    obj0.id = 0;
    JRec deep = obj;
    deep.level = 251;
    // The damage relies on the layout: length at 0, record count at 4, then the first record with
    // its kind at 8, the object id at 9 and the text length at 11. The block cut short gets a
    // corrected length word, since otherwise the length check would answer before the missing
    // bytes are noticed.
    const std::vector<BadBlock> cases = {
        {"shorter than its head", {}, [](std::string& b) { b.resize(5); }, ClipBlockError::too_short},
        {"length word too large", {obj}, [](std::string& b) { set_u32(b, 0, uint32_t(b.size() + 1)); },
         ClipBlockError::length_mismatch},
        {"block cut short", {obj}, [](std::string& b) { b.resize(b.size() - 3); set_u32(b, 0, uint32_t(b.size())); },
         ClipBlockError::truncated},
        {"count far too large", {obj}, [](std::string& b) { set_u32(b, 4, 0xFFFFFFFFu); }, ClipBlockError::bad_count},
        {"one record more announced", {obj, CRec{4, 1}}, [](std::string& b) { set_u32(b, 4, 3); },
         ClipBlockError::truncated},
        {"fewer records announced", {obj, CRec{4, 1}}, [](std::string& b) { set_u32(b, 4, 1); },
         ClipBlockError::trailing_bytes},
        {"parameter record", {obj}, [](std::string& b) { b[8] = 3; }, ClipBlockError::bad_kind},
        {"unknown kind", {obj}, [](std::string& b) { b[8] = char(200); }, ClipBlockError::bad_kind},
        {"text length past the end", {obj}, [](std::string& b) { set_u32(b, 11, 0x7FFFFFFF); },
         ClipBlockError::truncated},
        {"object id 0", {obj0}, nullptr, ClipBlockError::bad_field},
        {"level out of range", {deep}, nullptr, ClipBlockError::bad_field},
        {"link to itself", {BRec{5, 5, 0, 0, 0, 0, ""}}, nullptr, ClipBlockError::bad_field},
        {"link from no object", {BRec{0, 5, 0, 0, 0, 0, ""}}, nullptr, ClipBlockError::bad_field},
        {"shape id 0", {SRec{0, 0, 0, 0, 0, 0, 0, 0, 0}}, nullptr, ClipBlockError::bad_field},
        {"cluster code without its object", {CRec{4, 1}}, nullptr, ClipBlockError::bad_field},
        {"cluster code of another object", {obj, CRec{5, 1}}, nullptr, ClipBlockError::bad_field},
        {"cluster code 0", {obj, CRec{4, 0}}, nullptr, ClipBlockError::bad_field},
    };
    for (const BadBlock& c : cases) {
        std::string block = doc_encode_clipboard_block(c.records);
        // An empty std::function throws when called, so the cases without damage must skip it.
        if (c.damage) c.damage(block);
        ClipBlockResult r = doc_decode_clipboard_block(block);
        EXPECT_EQ(r.error, c.error) << c.what;
        // No records may be handed out even where some could be read, as when a complete object is
        // followed by bytes that the count does not cover.
        EXPECT_TRUE(r.records.empty()) << c.what;
    }
}

}  // namespace
}  // namespace vp
