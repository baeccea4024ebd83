#include <gtest/gtest.h>

#include <QFile>

#include "store/context.h"
#include "store/document.h"
#include "test_support.h"

namespace vp {
namespace {

using DocumentText = test::ContextTest<StoreContext>;

// A document with a record of every saved kind, holding awkward texts.
void fill(Document& d) {
    JRec j;
    j.id = 7;
    j.id_text = "Start \"here\"";
    j.level = -250;
    j.x = -2000;
    j.y = 2147483647;
    j.colour = 105;
    j.action = 42;
    j.shape = 188;
    j.size = 500;
    j.flags = 0xFFFF;
    j.text_window_place = 0xFFFFFFFF;
    j.text_window_place = 4294967295u;
    j.ext = "{\\rtf1 line\r\nnext\\par}\t\xE9";
    d.append(j);
    d.append(BRec{7, 8, 0x1FFF, 11 * 256 + 8, 31 + 100 * 65536, 15 * 256 + 1, "label\nsecond"});
    d.append(SRec{65535, 23, 250, 64 * 256 + 31, 7 * 256 + 0x7F, -1, 2, -3, 4});
    d.append(PRec{350, 20010});
    d.append(PRec{INT32_MIN, INT32_MAX});
    d.append(QRec{2, "Arial"});
    d.append(FRec{7, "12.5"});
    d.append(XRec{1, 1, 0xFF, 0, {1, 2, 3, 4}});
    d.append(CRec{7, 8});
}

TEST_F(DocumentText, SaveAndReadBackGivesTheSameTables) {
    Document& d = prog().doc;
    fill(d);
    d.save(path("a.vrn"));
    Document back;
    back.consult(path("a.vrn"));
    EXPECT_EQ(back.to_text(), d.to_text());
    EXPECT_EQ(back.j.to_vector(), d.j.to_vector());
    EXPECT_EQ(back.b.to_vector(), d.b.to_vector());
    EXPECT_EQ(back.x.to_vector(), d.x.to_vector());
}

TEST_F(DocumentText, TablesAreWrittenInDeclarationOrder) {
    Document& d = prog().doc;
    d.append(CRec{1, 2});
    d.append(PRec{1, 1});
    d.append(JRec{});
    EXPECT_EQ(d.to_text(), "j_(0,\"\",0,0,0,0,0,0,0,0,0,0,\"\")\r\np_(1,1)\r\nc_(1,2)\r\n");
}

TEST_F(DocumentText, ANewDocumentFileReads) {
    Document& d = prog().doc;
    d.read_text("p_(1,1)\r\np_(350,20010)\r\n");
    ASSERT_EQ(d.p.size(), 2u);
    EXPECT_EQ(d.p.last()->value, 20010);
}

TEST_F(DocumentText, BadLineKeepsTheRecordsAboveIt) {
    Document& d = prog().doc;
    try {
        d.read_text("p_(1,1)\r\nj_(1,\"A\",1)\r\np_(2,2)\r\n");
        FAIL();
    } catch (const FactError& e) {
        EXPECT_EQ(e.number(), 1409);
    }
    EXPECT_EQ(d.p.size(), 1u);
    EXPECT_TRUE(d.j.empty());
}

// Records are built where their table keeps them: a line that fails at any
// argument adds nothing, to its own table or any other, and the table takes
// the next good line as if the bad one had not been there.
TEST_F(DocumentText, ALineThatFailsAtItsLastArgumentAddsNothing) {
    struct Case {
        const char* line;
        int error;
    };
    const Case cases[] = {
        {"j_(2,\"B\",1,2,3,4,5,6,7,8,9,10,x)", 1403},
        {"j_(2,\"B\",1,2,3,4,5,6,7,65536,9,10,\"\")", 1031},
        {"b_(1,2,3,4,5,6,\"label\"", 1409},
        {"s_(3,1,2,3,4,5,6,7,2147483648)", 1031},
        {"s_(3,1,2,3,4,5,6,7,8,9)", 1409},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Document d;
        const std::string text = std::string("j_(1,\"A\",1,2,3,4,5,6,7,8,9,10,\"a text long enough for the heap\")\r\n") +
                                 c.line + "\r\n";
        try {
            d.read_text(text);
            ADD_FAILURE();
        } catch (const FactError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_EQ(d.j.size(), 1u);
        EXPECT_TRUE(d.b.empty());
        EXPECT_TRUE(d.s.empty());
        EXPECT_EQ(d.j.first_with_key(2), nullptr);
        d.read_text("j_(2,\"B\",-1,-2147483648,2147483647,0,0,0,0,65535,4294967295,0,\"\")\r\n");
        ASSERT_EQ(d.j.size(), 2u);
        const JRec* second = d.j.first_with_key(2);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(d.j.last(), second);
        EXPECT_EQ(second->level, -1);
        EXPECT_EQ(second->x, INT32_MIN);
        EXPECT_EQ(second->y, INT32_MAX);
        EXPECT_EQ(second->flags, 65535);
        EXPECT_EQ(second->text_window_place, 4294967295u);
    }
}

// A file is read in blocks: lines that straddle a block's end (in the middle
// of a number, of a string, of an escape, between CR and LF) read as the
// same text in memory does.
TEST_F(DocumentText, LinesAcrossTheReadersBlocksReadAsInMemory) {
    Document d;
    std::string text;
    int id = 0;
    // Lines of varying length, so that some block end falls in each place of
    // a line.
    while (text.size() < (size_t(3) << 20)) {
        ++id;
        JRec j;
        j.id = uint16_t(id % 65535 + 1);
        j.id_text = std::string(size_t(id % 23), 'n') + "\"q\"\\";
        j.level = -id;
        j.x = id * 7919;
        j.ext = std::string(size_t(id % 61), 'e') + "\r\n" + std::string(size_t(id % 5), 'f');
        text += fact_to_line(j);
        text += id % 3 ? "\r\n" : "\n";
        d.append(j);
    }
    {
        QFile f(QString::fromStdString(path("blocks.vrn")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(text.data(), qint64(text.size())), qint64(text.size()));
    }
    Document from_file, from_text;
    from_file.consult(path("blocks.vrn"));
    from_text.read_text(text);
    ASSERT_EQ(from_file.j.size(), d.j.size());
    EXPECT_EQ(from_file.j.to_vector(), d.j.to_vector());
    EXPECT_EQ(from_text.j.to_vector(), d.j.to_vector());
}

// Takes each record of a read as a plain append, one by one, indexed at
// once: what the document's own read must come to.
struct OneByOne {
    Document& d;
    template <class R>
    void operator()(R&& rec) { d.append(std::forward<R>(rec)); }
};

// Reads text into d, answering the error number (0 when none).
template <class Read>
int error_of(Read&& read) {
    try {
        read();
    } catch (const FactError& e) {
        return e.number();
    }
    return 0;
}

// The values of the records with key k in one index, in list order.
template <class R>
std::vector<R> keyed(const FactTable<R>& t, uint64_t k, int index) {
    std::vector<R> out;
    for (const R& r : t.each_with_key(k, index)) out.push_back(r);
    return out;
}

// The document's read indexes its records only when the read ends (or
// stops at a bad line); every lookup then answers what it answers after
// records appended one by one: links before their objects, ids and link
// pairs given twice, a last line without a line end, a bad line, a line
// that starts with a space, and a second read into a document that holds
// records already.
TEST_F(DocumentText, ARecordsIndexesAfterAReadAreThoseOfAppendsOneByOne) {
    std::string many_links;
    for (int i = 0; i < 300; ++i)
        many_links += "b_(" + std::to_string(1 + i % 17) + "," + std::to_string(1 + (i * 7) % 23) + ",0,0,0,0,\"\")\r\n";
    struct Case {
        std::string first, second;
        int error;
    };
    const std::string j1 = "j_(1,\"A\",1,0,0,0,0,161,15,1,0,0,\"\")";
    const std::string j2 = "j_(2,\"B\",1,10,10,0,0,161,15,1,0,0,\"text\")";
    const std::string j2again = "j_(2,\"B again\",2,20,20,0,0,161,15,1,0,0,\"\")";
    const Case cases[] = {
        {"b_(2,1,0,0,0,0,\"\")\r\nb_(1,2,0,0,0,0,\"x\")\r\n" + j1 + "\r\n" + j2 + "\r\n", "", 0},
        {j2 + "\r\n" + j1 + "\r\n" + j2again + "\r\nb_(1,2,0,0,0,0,\"\")\r\nb_(1,2,1,0,0,0,\"\")\r\n", "", 0},
        {j1 + "\r\n" + j2, "", 0},
        {j1 + "\nb_(1,2,0,0,0,0,\"\")\n" + j2 + "\r\nb_(2,1,0,0", "", 1409},
        {j1 + "\r\n  " + j2 + "\r\nj_ (3,\"C\",1,0,0,0,0,161,15,1,0,0,\"\")\r\n", "", 1407},
        {many_links + j1 + "\r\ns_(4,1,1,0,0,0,0,1,1)\r\ns_(4,2,1,0,0,0,0,1,1)\r\np_(350,1)\r\np_(350,2)", "", 0},
        {j1 + "\r\nb_(1,2,0,0,0,0,\"\")\r\n", many_links + j2again + "\r\nb_(1,2,0,0,0,0,\"second\")\r\n", 0},
        {many_links, j2 + "\r\nx_(1,1,1,0,[1,2])\r\nj_(9,\"bad\",1)\r\n" + j2again, 1409},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " | " + c.second);
        Document read, one_by_one;
        int got = error_of([&] { read.read_text(c.first); });
        int want = error_of([&] { DocumentSection::read_text(c.first, OneByOne{one_by_one}); });
        if (!c.second.empty()) {
            got = error_of([&] { read.read_text(c.second); });
            want = error_of([&] { DocumentSection::read_text(c.second, OneByOne{one_by_one}); });
        }
        EXPECT_EQ(got, c.error);
        EXPECT_EQ(want, c.error);
        ASSERT_EQ(read.to_text(), one_by_one.to_text());
        for (uint64_t id = 0; id < 30; ++id) {
            EXPECT_EQ(keyed(read.j, id, 0), keyed(one_by_one.j, id, 0)) << id;
            EXPECT_EQ(keyed(read.s, id, 0), keyed(one_by_one.s, id, 0)) << id;
            EXPECT_EQ(keyed(read.b, id, link_index_from), keyed(one_by_one.b, id, link_index_from)) << id;
            EXPECT_EQ(keyed(read.b, id, link_index_to), keyed(one_by_one.b, id, link_index_to)) << id;
            for (uint16_t to = 0; to < 30; ++to) {
                const uint64_t pair = link_key(uint16_t(id), to);
                EXPECT_EQ(keyed(read.b, pair, link_index_pair), keyed(one_by_one.b, pair, link_index_pair));
            }
        }
        EXPECT_EQ(keyed(read.p, 350, 0), keyed(one_by_one.p, 350, 0));
    }
}

}  // namespace
}  // namespace vp
