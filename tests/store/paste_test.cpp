// Paste: text as a pending object, copied items with new ids at free places
// as one step, and pictures saved beside the document.
#include "util/numbers.h"

#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QGuiApplication>
#include <QClipboard>
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "edit_fixture.h"
#include "store/changed_flag.h"
#include "store/current_document.h"
#include "store/paste.h"
#include "store/undo.h"

namespace vp::test {
namespace {

// Fixture on top of EditTest for pastes that start from a given clipboard: a test fills the
// clipboard, runs edit_paste, then compares tables, marks and the recorded step.
class PasteTest : public EditTest {
protected:
    // Puts the records on the clipboard as an encoded private block, so a test can stage items
    // without copying them first. It returns void because ASSERT_TRUE needs that; a failed
    // assertion leaves only this helper, and the calling test runs on.
    void put_private(const std::vector<DocRecord>& records) {
        ASSERT_TRUE(clip_set_private_data(doc_encode_clipboard_block(records)));
    }
    // Gives the ids in table order, not sorted, so a comparison also checks where the pasted
    // objects were added.
    std::vector<uint16_t> object_ids() {
        std::vector<uint16_t> ids;
        for (const JRec& j : doc().j.each()) ids.push_back(j.id);
        return ids;
    }
    // A small placeable metafile: the placeable header, a plain header and
    // the end record.
    static std::string small_wmf() {
        // Built from a list of bytes because the data contains zeros; made from a plain string
        // literal, it would end at the first zero.
        std::string plain = {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
        return wmf_make_placeable(plain, 200, 100, 96);
    }
    void make_current_document(const std::string& file) { file_make_current(prog(), 1, path(file)); }
};

// Runs the whole round: copy, paste, undo, redo and a second paste. The copied link and the
// cluster entry must follow their objects to the new ids, and undo and redo must take all of them
// together.
TEST_F(PasteTest, CopyThenPasteOfTwoLinkedObjectsIsOneUndoableStep) {
    doc().j.append(make_object(1, 100, 200));
    doc().j.append(make_object(2, 300, 200));
    // Object 2 carries cluster code 4. Its copy gets id 4, so in the later doc_get_cluster(doc(),
    // 4) the argument is the new object id, while the expected 4 is the code.
    doc().c.append(CRec{2, 4});
    doc().b.append(make_link(1, 2, "causes"));
    mark_object(1);
    mark_object(2);
    mark_link(1, 2);
    ASSERT_TRUE(edit(edit_copy));

    ASSERT_TRUE(edit(edit_paste));
    EXPECT_EQ(last_step(), "3 Paste");
    EXPECT_TRUE(before().empty());
    // An ASSERT rather than an EXPECT, because the lines below follow the pointers found for ids 3
    // and 4. These ids come straight after 2, the largest in use.
    ASSERT_EQ(object_ids(), (std::vector<uint16_t>{1, 2, 3, 4}));
    const JRec* a = doc_first_object(doc(), 3);
    const JRec* b = doc_first_object(doc(), 4);
    // The originals still stand at their places: one step right and down.
    EXPECT_EQ((std::pair(a->x, a->y)), (std::pair(130, 170)));
    // Both copies move by the same step of +30 in x and -30 in y, since y grows upwards: (300,
    // 200) becomes (330, 170). The layout of the two objects to each other is therefore kept.
    EXPECT_EQ((std::pair(b->x, b->y)), (std::pair(330, 170)));
    EXPECT_EQ(a->id_text, "obj1");
    EXPECT_EQ(a->ext, "text of 1");
    EXPECT_TRUE(doc_first_link(doc(), 3, 4));
    EXPECT_EQ(doc_first_link(doc(), 3, 4)->label, "causes");
    EXPECT_EQ(doc().b.size(), 2u);
    EXPECT_EQ(doc_get_cluster(doc(), 4), 4);
    // The selection passes from the originals to the copies: two objects are marked, and the one
    // marked link is 3 to 4, no longer 1 to 2.
    EXPECT_EQ(marks().marked_obj.size(), 2u);
    EXPECT_EQ(marks().marked_link.to_vector(), (std::vector<MarkedLinkRec>{MarkedLinkRec{3, 4}}));
    EXPECT_TRUE(prog().view_state.transform_ref.empty());
    EXPECT_EQ(doc_undo_menu_items(undo()).undo_text, "Undo Paste\tCtr+Z");

    edit(edit_undo);
    EXPECT_EQ(object_ids(), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(doc().b.size(), 1u);
    // Object 4 is gone after the undo, and so must be its cluster entry; 0 is what the lookup
    // gives for an object without one.
    EXPECT_EQ(doc_get_cluster(doc(), 4), 0);
    edit(edit_redo);
    EXPECT_EQ(object_ids(), (std::vector<uint16_t>{1, 2, 3, 4}));
    EXPECT_TRUE(doc_first_link(doc(), 3, 4));

    // Pasting the same data again lands two steps away.
    edit(edit_paste);
    // Object 5 is the second copy of object 1. From (100, 200) the original holds the start and
    // object 3, put back by the redo, holds (130, 170), so the next free place is (160, 140).
    EXPECT_EQ((std::pair(doc_first_object(doc(), 5)->x, doc_first_object(doc(), 5)->y)), (std::pair(160, 140)));
}

TEST_F(PasteTest, NewIdsSkipTheIdsOfTheStagedObjects) {
    // The counter says that 10 was the last object id handed out, so 11 and 12 would come next.
    // Both are ids of staged objects and are passed over, which leaves 13 and 14.
    prog().view_state.ref1.append(RefRec{10});
    put_private({make_object(11, 0, 0), make_object(12, 0, 0)});
    ASSERT_TRUE(edit(edit_paste));
    EXPECT_EQ(object_ids(), (std::vector<uint16_t>{13, 14}));
    // Equal places: the second lands one step further on.
    EXPECT_EQ(doc_first_object(doc(), 14)->x, 30);
}

TEST_F(PasteTest, PastedLinksNeedTwoExistingDistinctEndsAndNoEqualLink) {
    doc().j.append(make_object(1, 0, 0));
    doc().j.append(make_object(2, 50, 0));
    doc().b.append(make_link(1, 2));
    // Only object 1 is staged, so only id 1 is translated. An end with id 2 is not among the
    // copies and stays tied to the object 2 already in the document.
    put_private({make_object(1, 0, 0), make_link(1, 2), make_link(2, 1), make_link(1, 9), make_link(9, 1)});
    ASSERT_TRUE(edit(edit_paste));
    // Object 1 became 3: 3 -> 2 and 2 -> 3 are new; links to the missing 9
    // are left out.
    std::vector<std::pair<int, int>> links;
    for (const BRec& b : doc().b.each()) links.emplace_back(b.from, b.to);
    EXPECT_EQ(links, (std::vector<std::pair<int, int>>{{1, 2}, {3, 2}, {2, 3}}));

    // Neither end copied: the same link again would be a second one.
    put_private({make_link(1, 2)});
    // The paste still reports success although its only link is dropped as a duplicate; the link
    // count stays at 3.
    ASSERT_TRUE(edit(edit_paste));
    EXPECT_EQ(doc().b.size(), 3u);
}

TEST_F(PasteTest, PointsAndShapesArePlacedOnTheCurrentLevelAndUngrouped) {
    // The point and the shape already in the document stand on level 0 at the very places of the
    // staged ones, which come from levels 3 and 4. The copies land on level 0, so they have to
    // give way by one step.
    doc().xy.append(XYRec{1, 0, 10, 10, 0});
    doc().s.append(make_shape(2, 3, 0, 100, 50, 0));
    SRec grouped = make_shape(7, 3, 0, 100, 50, 0, 4);
    grouped.fill_pen |= shape_flag_grouped;
    put_private({XYRec{1, 3, 10, 10, 0}, grouped});
    ASSERT_TRUE(edit(edit_paste));
    // One step from (10, 10) gives x = 10 + 30 = 40.
    EXPECT_EQ(doc().xy.last()->x, 40);
    EXPECT_EQ(doc().xy.last()->level, 0);
    const SRec* s = doc().s.last();
    EXPECT_EQ(s->level, 0);
    EXPECT_EQ(s->fill_pen & shape_flag_grouped, 0);
    // The whole rectangle shifts and keeps its size: left and right gain 30 (0 to 30, 50 to 80),
    // top and bottom lose 30 (100 to 70, 0 to -30).
    EXPECT_EQ((std::vector<int32_t>{s->left, s->top, s->right, s->bottom}),
              (std::vector<int32_t>{30, 70, 80, -30}));
    EXPECT_TRUE(doc_is_marked_shape(marks(), s->id));
}

TEST_F(PasteTest, StackedPointsFanOutAlongTheDiagonalPastTakenPlaces) {
    // Taken before the paste: the start place and the fourth step on.
    doc().xy.append(XYRec{1, 0, 0, 0, 0});
    doc().xy.append(XYRec{1, 0, 120, -120, 0});
    doc().xy.append(XYRec{1, 5, 30, -30, 0});  // another level takes nothing here
    // Six equal points, so each one pasted takes a place that the next must step past.
    std::vector<DocRecord> stack(6, XYRec{1, 0, 0, 0, 0});
    put_private(stack);
    ASSERT_TRUE(edit(edit_paste));
    std::vector<int32_t> xs;
    for (const XYRec& pt : doc().xy.each())
        if (pt.level == 0) {
            xs.push_back(pt.x);
            EXPECT_EQ(pt.y, -pt.x);
        }
    // Table order: the two points that stood there come first, then the six pasted ones. Those
    // skip 0 and 120 and take 30, 60, 90, 150, 180 and 210.
    EXPECT_EQ(xs, (std::vector<int32_t>{0, 120, 30, 60, 90, 150, 180, 210}));
}

TEST_F(PasteTest, PastedIdsAndPlacesAreThoseOfASearchAmongEveryItemOfTheLevel) {
    // Random documents on a coarse grid (many items share a diagonal) with
    // some objects deleted, and random staged items: the pasted records get
    // the ids after the largest in use and the places a search among all the
    // level's items (the whole table taken) gives.
    std::mt19937 rng(4545);
    // Nine grid values from -120 to 120 in steps of 30, the same distance as a paste step, so
    // searches often run into taken places. About one value in eight is shifted by 7 and falls on
    // a different diagonal.
    auto coord = [&] { return int32_t(rng() % 9) * 30 - 120 + (rng() % 8 == 0 ? 7 : 0); };
    auto level = [&] { return int32_t(rng() % 3 == 0 ? 1 : 0); };
    for (int round = 0; round < 60; ++round) {
        // Each round starts afresh. Clearing the tables is not enough: ref1 keeps the last object
        // id handed out, and ids would go on from the previous round, while the model below counts
        // from the largest id in the tables.
        doc().for_each_table([](auto& t) { t.clear(); });
        prog().view_state.ref1.clear();
        prog().view_state.ref2.clear();
        const int objects = int(rng() % 60), points = int(rng() % 20), shapes = int(rng() % 20);
        for (int i = 0; i < objects; ++i) doc().j.append(make_object(uint16_t(i + 1), coord(), coord(), level()));
        for (int i = 0; i < points; ++i) doc().xy.append(XYRec{1, level(), coord(), coord(), 0});
        for (int i = 0; i < shapes; ++i) {
            const int32_t l = coord(), t = coord();
            doc().s.append(make_shape(uint16_t(i + 2), 1, l, t, l + 30 * int32_t(rng() % 3), t - 30, level()));
        }
        // Leaves gaps in the ids and may remove the largest one. Gaps below the largest remaining
        // id must not be filled by the paste.
        doc().j.remove_all([&](const JRec&) { return rng() % 4 == 0; });
        doc().s.remove_all([&](const SRec&) { return rng() % 4 == 0; });

        std::vector<DocRecord> staged;
        std::set<uint16_t> staged_ids;
        for (int i = 0, n = int(rng() % 12); i < n; ++i) {
            // Ids from 1 to 80 overlap those of the document and may repeat among the staged
            // objects. Every staged object still gets a new id of its own.
            const uint16_t id = uint16_t(rng() % 80 + 1);
            staged_ids.insert(id);
            staged.push_back(make_object(id, coord(), coord(), level()));
        }
        for (int i = 0, n = int(rng() % 6); i < n; ++i) staged.push_back(XYRec{1, 1, coord(), coord(), 0});
        for (int i = 0, n = int(rng() % 6); i < n; ++i) {
            const int32_t l = coord(), t = coord();
            staged.push_back(make_shape(uint16_t(rng() % 30 + 2), 1, l, t, l + 30, t - 30 * int32_t(rng() % 2)));
        }
        if (staged.empty()) continue;

        // What the paste must give, from every item on level 0.
        PastePlaces object_places, point_places, shape_places;
        // The counters hold the last id used, so in an empty document the first object gets 1 and
        // the first shape gets 2.
        uint32_t object_id = 0, shape_id = 1;
        for (const JRec& j : doc().j.each()) {
            object_id = std::max<uint32_t>(object_id, j.id);
            if (j.level == 0) object_places.take({j.x, j.y, j.x, j.y});
        }
        for (const XYRec& pt : doc().xy.each())
            if (pt.level == 0) point_places.take({pt.x, pt.y, pt.x, pt.y});
        for (const SRec& sh : doc().s.each()) {
            shape_id = std::max<uint32_t>(shape_id, sh.id);
            if (sh.level == 0) shape_places.take({sh.left, sh.top, sh.right, sh.bottom});
        }
        std::vector<DocRecord> want;
        // The expected records are listed by kind, objects, then points, then shapes, which is the
        // order in which after() must hold them.
        for (const DocRecord& r : staged)
            if (const JRec* j = std::get_if<JRec>(&r)) {
                // Goes on at least once, then past every staged id: with 7 as the largest in use
                // and 8 staged, the object gets 9.
                do ++object_id;
                while (staged_ids.contains(uint16_t(object_id)));
                // The claim gives the item's own place if it is free, otherwise the next free one
                // on the diagonal, and takes it, so later staged items see it as occupied.
                const PastePlace at = object_places.claim({j->x, j->y, j->x, j->y});
                JRec o = *j;
                o.id = uint16_t(object_id);
                o.level = 0;
                o.x = at.left;
                o.y = at.top;
                want.push_back(o);
            }
        for (const DocRecord& r : staged)
            if (const XYRec* pt = std::get_if<XYRec>(&r)) {
                const PastePlace at = point_places.claim({pt->x, pt->y, pt->x, pt->y});
                want.push_back(XYRec{pt->shape, 0, at.left, at.top, pt->colour});
            }
        for (const DocRecord& r : staged)
            if (const SRec* sh = std::get_if<SRec>(&r)) {
                const PastePlace at = shape_places.claim({sh->left, sh->top, sh->right, sh->bottom});
                SRec o = *sh;
                // Unlike the objects above, shapes do not skip the ids of staged shapes; the next
                // number is used as it is.
                o.id = uint16_t(++shape_id);
                o.level = 0;
                o.fill_pen = sh->fill_pen & ~shape_flag_grouped;
                o.left = at.left;
                o.top = at.top;
                o.right = at.right;
                o.bottom = at.bottom;
                want.push_back(o);
            }

        put_private(staged);
        ASSERT_TRUE(edit(edit_paste));
        // Compares every field and the order of the pasted records. The assertion ends the test at
        // the first round that differs, and the fixed seed lets the same build reach that round
        // again.
        ASSERT_EQ(after(), want) << "round " << round;
    }
}

TEST(PastePlaceTest, ASearchResumesWherePastSearchesFoundTheRunTaken) {
    PastePlaces places;
    places.take({0, 0, 0, 0});
    places.take({60, -60, 60, -60});
    // From (0, 0): (30, -30) is free.
    EXPECT_EQ(places.claim({0, 0, 0, 0}), (PastePlace{30, -30, 30, -30}));
    // Next from (0, 0): 0, 30, 60 taken, 90 free.
    EXPECT_EQ(places.claim({0, 0, 0, 0}), (PastePlace{90, -90, 90, -90}));
    // From the middle of the run: on past it.
    EXPECT_EQ(places.claim({30, -30, 30, -30}), (PastePlace{120, -120, 120, -120}));
    // A coordinate at the end of the range wraps instead of overflowing.
    places.take({2147483640, 0, 2147483640, 0});
    // 2147483640 + 30 is 2147483670, past the largest 32-bit value; less 4294967296 it becomes
    // -2147483626.
    EXPECT_EQ(places.claim({2147483640, 0, 2147483640, 0}), (PastePlace{-2147483626, -30, -2147483626, -30}));
}

TEST_F(PasteTest, TextBecomesAPendingObjectAndWinsOverPrivateData) {
    auto* data = new QMimeData;
    data->setText("An idea");
    std::string block = doc_encode_clipboard_block({make_object(1, 0, 0)});
    // The length is passed along because the encoded block is binary and may contain zero bytes.
    data->setData(clip_private_mime, QByteArray(block.data(), qsizetype(block.size())));
    // The clipboard takes ownership of the QMimeData, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    // Something staged earlier. A paste of text must neither insert this object nor replace it.
    undo().clipbd.append(make_object(40, 0, 0));

    ASSERT_TRUE(edit(edit_paste));
    ASSERT_EQ(marks().create_obj_later.size(), 1u);
    EXPECT_EQ(marks().create_obj_later.first()->text, "An idea");
    EXPECT_TRUE(doc().j.empty());
    EXPECT_FALSE(doc_can_undo(undo()));
    EXPECT_EQ(undo().clipbd.to_vector(), std::vector<DocRecord>{make_object(40, 0, 0)});

    clip_set_text("Second");
    edit(edit_paste);
    // The second text takes the place of the pending one; had it been queued behind it, the first
    // entry would still read "An idea".
    EXPECT_EQ(marks().create_obj_later.first()->text, "Second");
}

TEST_F(PasteTest, StagedItemsArePastedAgainWhenTheClipboardHoldsNothingUsable) {
    put_private({make_object(5, 0, 0)});
    edit(edit_paste);
    clip_clear();
    // With the clipboard cleared, the object staged by the first paste is used again and gives the
    // second copy.
    edit(edit_paste);
    EXPECT_EQ(doc().j.size(), 2u);
}

TEST_F(PasteTest, AnEmptyClipboardPastesNothingAndKeepsTheLastStep) {
    doc().j.append(make_object(1, 0, 0));
    marks().marked_obj.append(MarkedIdRec{1});
    ASSERT_TRUE(edit(edit_delete));
    clip_clear();
    // The delete above changed the document, so the flag is reset here; only then does the last
    // check show that the failed paste leaves it alone.
    file_clear_document_changed(prog());
    EXPECT_FALSE(edit(edit_paste));
    EXPECT_TRUE(doc().to_text().empty());
    EXPECT_EQ(last_step(), "4 Delete");
    EXPECT_FALSE(file_document_changed(prog()));
}

TEST_F(PasteTest, MalformedBlockPastesNothingAndShowsAnError) {
    doc().j.append(make_object(1, 0, 0));
    doc().s.append(make_shape(0, shape_kind_marked_region, 0, 0, 10, 10));
    mark_object(1);
    std::string block = doc_encode_clipboard_block({make_object(2, 0, 0), make_link(2, 1)});
    // Only the first record is damaged and a link follows it. The block is refused as a whole:
    // nothing reaches the document or the staged items, and no step is recorded.
    block[8] = 3;  // a parameter record where an object should be
    ASSERT_TRUE(clip_set_private_data(block));
    std::string text = doc().to_text();

    EXPECT_FALSE(edit(edit_paste));
    EXPECT_EQ(doc().to_text(), text);
    EXPECT_FALSE(doc_can_undo(undo()));
    EXPECT_TRUE(undo().clipbd.empty());
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].title, "Error");
}

TEST_F(PasteTest, BitmapIsSavedBesideTheDocumentAsANumberedFile) {
    make_current_document("Brainstorm.vrn");
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(clip_set_bitmap(image));
    doc().j.append(make_object(1, 500, 500));

    ASSERT_TRUE(edit(edit_paste));
    // The name is made of the first six letters of the document's name in lower case and two
    // digits: "Brainstorm" gives "brains" and then "01".
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path("brains01.bmp"))));
    QImage saved(QString::fromStdString(path("brains01.bmp")));
    EXPECT_EQ(saved.size(), QSize(4, 3));
    const JRec* obj = doc().j.last();
    EXPECT_EQ(obj->id, 2);
    EXPECT_EQ(obj->id_text, "brains01.bmp");
    EXPECT_EQ(obj->ext, "brains01.bmp");
    EXPECT_EQ(std::tuple(obj->x, obj->y, obj->action, obj->shape, obj->size, int(obj->flags)),
              std::tuple(0, 0, 12, 169, 15, 1));
    EXPECT_EQ(obj->colour, 2);  // the document's current colour
    EXPECT_EQ(last_step(), "3 Paste");
    EXPECT_EQ(after(), std::vector<DocRecord>{*obj});

    edit(edit_paste);
    // brains01.bmp exists by now, so the same picture is saved again under the next number instead
    // of overwriting the file.
    EXPECT_EQ(doc().j.last()->id_text, "brains02.bmp");
}

TEST_F(PasteTest, MetafileIsSavedAsPlaceableWmfAndSvgIsNoPicture) {
    // A name shorter than six letters is used whole, giving "ab", and the capital extension still
    // counts as that of a document.
    make_current_document("Ab.VRN");
    ASSERT_TRUE(clip_set_mime_data("image/x-wmf", small_wmf()));
    ASSERT_TRUE(edit(edit_paste));
    QFile file(QString::fromStdString(path("ab01.wmf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), small_wmf());
    EXPECT_EQ(doc().j.last()->id_text, "ab01.wmf");

    // This replaces the metafile on the clipboard. The picture paste left no staged items either,
    // so there is nothing to fall back on.
    ASSERT_TRUE(clip_set_mime_data(clip_svg_mime, "<svg xmlns='http://www.w3.org/2000/svg'/>"));
    size_t objects = doc().j.size();
    EXPECT_FALSE(edit(edit_paste));  // nothing to paste: no object, no step
    EXPECT_EQ(doc().j.size(), objects);
    EXPECT_EQ(last_step(), "3 Paste");
}

TEST_F(PasteTest, PictureWithoutAVrnDocumentFailsAndAddsNothing) {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(clip_set_bitmap(image));
    EXPECT_FALSE(edit(edit_paste));  // no current document
    // Having a current document is not enough: one with another extension is refused in the same
    // way.
    make_current_document("notes.txt");
    EXPECT_FALSE(edit(edit_paste));
    EXPECT_TRUE(doc().j.empty());
    EXPECT_FALSE(doc_can_undo(undo()));
}

TEST(PastePlaceTest, PictureNamesTakeTheFirstFreeTwoDigits) {
    QTemporaryDir dir;
    std::string prefix = dir.path().toStdString() + "/brains";
    EXPECT_EQ(doc_picture_file_name(prefix, 1, ".bmp"), std::optional<std::string>("01"));
    // The temporary QFile closes at the end of the statement and leaves an empty file behind; its
    // existence alone makes the number taken.
    QFile(QString::fromStdString(prefix + "01.bmp")).open(QIODevice::WriteOnly);
    EXPECT_EQ(doc_picture_file_name(prefix, 1, ".bmp"), std::optional<std::string>("02"));
    // Numbers are counted for each extension, so 01 is still free for a .wmf while 01.bmp exists.
    EXPECT_EQ(doc_picture_file_name(prefix, 1, ".wmf"), std::optional<std::string>("01"));
    // Creates all hundred names from 00 to 99, after which the search must give no name at all.
    for (int i = 0; i < 100; ++i)
        QFile(QString::fromStdString(prefix + util_two_digits(i) + ".bmp")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(doc_picture_file_name(prefix, 1, ".bmp"));
}

}  // namespace
}  // namespace vp::test
