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

}  // namespace
}  // namespace vp
