// The conversions between stored fields and what the item dialogs show, in
// both directions, as tables of cases.
#include <gtest/gtest.h>

#include "properties/link_form.h"
#include "properties/object_form.h"
#include "properties/object_settings.h"
#include "properties/object_text.h"
#include "properties/shape_form.h"

namespace vp {
namespace {

// The list opens with five named sizes (5, 15, 25, 35, 45 at positions 0 to 4), and the plain
// numbers from 0 follow at position size + 5. So 16 sits at 21 and 500 at 505. A size with a name
// opens at its named entry, which is why 15 gives 1 and not 20.
TEST(ObjectForm, SizeEntriesConvertBothWays) {
    struct Case {
        int32_t size;
        int32_t index;
    };
    for (Case c : {Case{5, 0}, Case{15, 1}, Case{25, 2}, Case{35, 3}, Case{45, 4}, Case{0, 5}, Case{16, 21},
                   Case{500, 505}, Case{55, 60}}) {
        EXPECT_EQ(obj_size_index(c.size), c.index) << c.size;
        EXPECT_EQ(obj_size_from_index(c.index), c.size) << c.index;
    }
    // The plain 5 (entry 10) stores 5 too, but 5 opens as "Small 5".
    EXPECT_EQ(obj_size_from_index(10), 5);
    // Sizes just outside 0 to 500 have no entry and give -1. The count is 5 named entries plus 501
    // plain numbers, 506 in all.
    EXPECT_EQ(obj_size_index(-1), -1);
    EXPECT_EQ(obj_size_index(501), -1);
    EXPECT_EQ(obj_size_list().size(), 506u);
    EXPECT_EQ(obj_size_list()[1], "Normal 15");
}

// Each row changes one box and compares the whole flag word, so a box that touched a second bit
// would fail. The bits for center_id (0x800) and display_id (0x100) are inverted: clearing the box
// sets the bit. The others are set when the box is on.
TEST(ObjectForm, EveryCheckBoxSetsOnlyItsOwnBit) {
    struct Case {
        uint16_t before;
        // A pointer to member lets each table row name the box it flips, so one loop serves all of
        // them.
        bool ObjectForm::*box;
        bool value;
        uint16_t after;
    };
    const Case cases[] = {
        {0x0001, &ObjectForm::center_id, false, 0x0801}, {0x0801, &ObjectForm::center_id, true, 0x0001},
        {0x0000, &ObjectForm::display_id, false, 0x0100}, {0x0040, &ObjectForm::wordwrap, true, 0x0041},
        {0x0040, &ObjectForm::alt_font, true, 0x0042},    {0xF070, &ObjectForm::hide_links, true, 0xF074},
        {0x0008, &ObjectForm::read_only, false, 0x0000},  {0x0000, &ObjectForm::fixed_width, true, 0x0080},
        {0x0000, &ObjectForm::no_print, true, 0x0200},    {0x0000, &ObjectForm::drop_text, true, 0x0400},
    };
    for (const Case& c : cases) {
        JRec rec;
        // The shape must be one the form can show, otherwise obj_form_of gives no form and the
        // flags are never reached.
        rec.shape = 161;
        rec.flags = c.before;
        std::optional<ObjectForm> f = obj_form_of(rec, 0);
        ASSERT_TRUE(f);
        // Converting back needs the old flags as well as the form: in the 0xF070 row the bits
        // outside the changed box have to come through as they were.
        EXPECT_EQ(obj_flags_of(*f, c.before), c.before) << "unchanged boxes keep " << c.before;
        (*f).*c.box = c.value;
        EXPECT_EQ(obj_flags_of(*f, c.before), c.after) << c.before;
    }
}

TEST(ObjectForm, RecordToFormToRecordKeepsEveryField) {
    JRec rec;
    rec.id = 7;
    rec.id_text = "Idea";
    rec.level = -250;
    rec.x = -300;
    rec.y = 420;
    rec.colour = 31;
    rec.action = 39;  // Open File*
    rec.shape = 201;  // an icon
    rec.size = 45;
    // This sets several boxes' bits at once, together with 0x40 and 0x1000, which the table of
    // boxes above does not change. Losing any of them shows up when the whole record is compared
    // below.
    rec.flags = 0x1F4B;
    rec.text_window_place = 12345;
    rec.reserved = 9;
    rec.ext = "a.txt";
    const std::optional<ObjectForm> f = obj_form_of(rec, 7);
    ASSERT_TRUE(f);
    // List positions count from the lowest level, so -250 opens at position 0.
    EXPECT_EQ(f->level, 0);
    EXPECT_EQ(f->size, 4);
    EXPECT_EQ(f->ext, "a.txt");
    EXPECT_EQ(f->shape, 10);   // "Icon..."
    EXPECT_EQ(f->cluster, 3);  // "Star"
    // The original record is passed in beside the form, and the result must equal it in full,
    // including text_window_place and reserved. A new JRec field should get a value here, or its
    // loss would go unnoticed.
    const ObjectFields back = obj_fields_of(*f, rec, 7, 201);
    EXPECT_EQ(back.rec, rec);
    EXPECT_EQ(back.cluster, 7);
    // "Icon..." stores the current icon.
    EXPECT_EQ(obj_fields_of(*f, rec, 7, 205).rec.shape, 205);
}

// Shape 161 with action 0 hides the text because it is hypertext there. Action 39 shows it for the
// same shape, and shape 169 shows it even with action 12.
TEST(ObjectForm, ExtShowsTheTextFieldOnlyForPicturesAndMarkedActions) {
    EXPECT_EQ(obj_ext_shown(161, 0, "hypertext"), "");
    EXPECT_EQ(obj_ext_shown(161, 39, "a.txt"), "a.txt");
    EXPECT_EQ(obj_ext_shown(169, 12, "pic.bmp"), "pic.bmp");
    // A shape code of 188 or less that no row holds cannot be shown.
    JRec odd;
    odd.shape = 100;
    EXPECT_FALSE(obj_form_of(odd, 0));
    JRec box;
    box.shape = 161;
    // A valid shape is not enough: a cluster code without a row, here 99, also leaves no form to
    // open.
    EXPECT_FALSE(obj_form_of(box, 99));
}

// Line feeds become \par and tabs become \tab inside a fixed header and trailer. The question
// quotes only the start of the text, 20 characters in the first example, with a line feed turned
// into a space. The dots are added even when the text is short enough to be quoted whole.
TEST(ObjectText, HypertextBecomesOneFontRichText) {
    EXPECT_EQ(obj_hypertext_as_rich("a\nb\tc"),
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil MS Sans Serif;}}\r\n\\pard\\plain\\f0 a\\par b\\tab c\r\n\\par "
              "}\r\n");
    EXPECT_EQ(obj_contents_changed_question("Hello world, this is a test"), "Hello world, this is... to be changed?");
    EXPECT_EQ(obj_contents_changed_question("two\nlines"), "two lines... to be changed?");
}

TEST(LinkForm, LabelCellsConvertBothWays) {
    struct Case {
        int32_t cell;
        int32_t position;
    };
    // Cells 36, 46 and 56 have entries of their own at positions 0 to 2. The cells from 1 to 100
    // follow at cell + 2, so 37 is at 39 and 100 at 102, which makes 103 entries. Cell 36 opens at
    // the first of its two places.
    for (Case c : {Case{36, 0}, Case{46, 1}, Case{56, 2}, Case{1, 3}, Case{100, 102}, Case{37, 39}}) {
        EXPECT_EQ(link_label_pos_index(c.cell), c.position) << c.cell;
        EXPECT_EQ(link_label_pos_code(c.position), c.cell) << c.position;
    }
    EXPECT_EQ(link_label_pos_list().size(), 103u);
}

TEST(LinkForm, RecordToFormToRecordKeepsEveryField) {
    struct Case {
        int32_t flags;
        int32_t route_style;
        uint32_t colour_pos;
        int32_t ends;
    };
    // The packed fields are written as sums: route * 256 + style, and label cell * 65536 + colour.
    // The second row has 0x200 set with cell 77, so that bit has to survive when the cell does not
    // decide it.
    const Case cases[] = {
        {0x0001, 0 * 256 + 0, 36 * 65536 + 4, 0},
        {0x7FFF, 5 * 256 + 8, 77 * 65536 + 31, 15 * 256 + 3},  // Curve 1, every bit
        {0x8004 | 0x0200 | 0x0033, 8 * 256 + 2, 56 * 65536 + 0, 5},       // double line
        {0x1000 | 0x0400 | 0x0100 | 0x80, 1 * 256 + 1, 1 * 65536 + 12, 2 * 256},  // Vert-Horz, Rnd
    };
    for (const Case& c : cases) {
        BRec rec;
        rec.from = 1;
        rec.to = 2;
        rec.flags = c.flags;
        rec.route_style = c.route_style;
        rec.colour_label_pos = c.colour_pos;
        rec.ends = c.ends;
        rec.label = "label";
        const std::optional<LinkForm> f = link_form_of(rec);
        ASSERT_TRUE(f) << c.flags;
        EXPECT_EQ(link_record_of(*f, rec), rec) << c.flags;
    }
}

// Cell 0 means the place was never stored as a cell, so flag 0x200 chooses it: set opens position
// 2 (cell 56), clear opens position 0 (cell 36). Writing back puts that cell in the upper half and
// keeps colour 5 in the lower half, so this record does change on a round trip.
TEST(LinkForm, AStoredCellZeroOpensAboveOrBelowAndIsWrittenExplicitly) {
    BRec rec;
    rec.route_style = 0;
    rec.colour_label_pos = 5;  // cell 0, colour 5
    for (int32_t bit9 : {0, 0x200}) {
        rec.flags = 1 | bit9;
        const std::optional<LinkForm> f = link_form_of(rec);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->label_pos, bit9 ? 2 : 0);
        const BRec back = link_record_of(*f, rec);
        EXPECT_EQ(back.colour_label_pos, uint32_t((bit9 ? 56 : 36) * 65536 + 5));
        EXPECT_EQ(back.flags & 0x200, bit9);
    }
}

// A route's list position is not its stored code: position 1 stores 8 and position 8 stores 11.
// The three curvature bits are brought within the choices of the route, so a straight link opens
// at curve 0 and loses all three when written.
TEST(LinkForm, RoutePositionsGiveTheRowsCodesAndTheCurveIsKeptInItsList) {
    BRec rec;
    rec.flags = 0x80 | 0x2000 | 0x4000;  // curvature 7
    rec.route_style = 0;                 // straight: one choice
    std::optional<LinkForm> f = link_form_of(rec);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->curve, 0);
    EXPECT_EQ(link_record_of(*f, rec).flags & (0x80 | 0x2000 | 0x4000), 0);
    f->route = 1;
    EXPECT_EQ(link_record_of(*f, rec).route(), 8);
    f->route = 8;
    EXPECT_EQ(link_record_of(*f, rec).route(), 11);
    // The temporary sequence links are not shown.
    rec.route_style = 16 * 256;
    EXPECT_FALSE(link_form_of(rec));
}

// Starting from flags 0 shows exactly which bits the controls add: two arrowheads at the from end
// give 0x20, one at the to end gives 0x1, and arrow kind 2 gives 0x400.
TEST(LinkForm, ArrowheadsKindAndThicknessMapToTheirBits) {
    BRec rec;
    rec.flags = 0;
    std::optional<LinkForm> f = link_form_of(rec);
    ASSERT_TRUE(f);
    f->from_arrows = 2;
    f->to_arrows = 1;
    f->arrow_kind = 2;
    f->thick = 1;
    f->tilt = true;
    f->multiline = true;
    f->colour_mode = 1;
    EXPECT_EQ(link_record_of(*f, rec).flags, 0x20 | 0x1 | 0x400 | 0x1000 | 0x8 | 0x800 | 0x100);
    f->arrow_kind = 1;
    // The arrow kinds replace each other: going from kind 2 to kind 1 must clear 0x400 as well as
    // set 0x40.
    EXPECT_EQ(link_record_of(*f, rec).flags & 0x440, 0x40);
}

TEST(ShapeForm, RecordToFormToRecordKeepsEveryField) {
    struct Case {
        int32_t kind;
        int32_t fill_pen;
        uint16_t curve_colour;
    };
    // The high byte of fill_pen is the fill and the low byte holds single bits. curve_colour is
    // curvature * 256 + colour, so 5 * 256 + 31 is curvature 5 with colour 31.
    const Case cases[] = {
        {1, 0x0000, 3},                  // outline rectangle
        {23, 0x0101 | 0x02 | 0x04, 5 * 256 + 31},  // solid thick dashed arc
        {9, 0x0701 | 0x08 | 0x10 | 0x20 | 0x40, 64 * 256},
        {13, 0x0300 | 0x01 | 0x04 | 0x08, 0},  // dash-dot keeps both bits
    };
    for (const Case& c : cases) {
        SRec rec;
        rec.id = 4;
        rec.kind = c.kind;
        rec.level = 250;
        rec.curve_colour = c.curve_colour;
        rec.fill_pen = c.fill_pen;
        rec.left = -5;
        rec.top = 90;
        rec.right = 70;
        rec.bottom = -20;
        const std::optional<ShapeForm> f = shape_form_of(rec);
        ASSERT_TRUE(f) << c.kind;
        EXPECT_EQ(shape_record_of(*f, rec), rec) << c.kind;
    }
}

// Bit 0x01 is worked out from the fill and not carried over: outline clears it, so 0x0081 is
// written as 0x0080, while Solid gives 0x0100 + 0x80 + 0x01 = 0x0181. Bit 0x80 has no control and
// stays through every change.
TEST(ShapeForm, TheFilledBitFollowsTheFillAndBitsNoControlShowsStay) {
    SRec rec;
    rec.kind = 3;
    rec.fill_pen = 0x0001 | 0x80;  // outline, yet the filled bit; and bit 0x80
    std::optional<ShapeForm> f = shape_form_of(rec);
    ASSERT_TRUE(f);
    EXPECT_EQ(shape_record_of(*f, rec).fill_pen, 0x0080);
    f->fill = 1;  // Solid
    EXPECT_EQ(shape_record_of(*f, rec).fill_pen, 0x0181);
    f->fill = 7;  // xxx hatch
    f->kind = 12;
    const SRec back = shape_record_of(*f, rec);
    EXPECT_EQ(back.fill_pen, 0x0781);
    EXPECT_EQ(back.kind, 23);  // "Arc1"
    EXPECT_TRUE(shape_kind_curves(back.kind));
    // A kind the toolbox does not list cannot be shown.
    rec.kind = 16;
    EXPECT_FALSE(shape_form_of(rec));
}

// Stored widths below 5 all share position 0 and are written as 0, so 1 and 4 do not survive a
// round trip. From 5 on the position is stored - 4, and the list shows five times the stored
// value: 5 reads "25" and 400 reads "2000".
TEST(SettingsForms, WidthListPositionsAndStoredValues) {
    struct Case {
        int32_t stored;
        int32_t position;
        int32_t written;
    };
    for (Case c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{4, 0, 0}, Case{5, 1, 5}, Case{400, 396, 400}, Case{401, -1, 0}}) {
        EXPECT_EQ(obj_width_index(c.stored), c.position) << c.stored;
        // A width above 400 has no position, so there is nothing to convert back and that row's
        // last number is not used.
        if (c.position >= 0) EXPECT_EQ(obj_width_from_index(c.position), c.written) << c.stored;
    }
    const std::vector<std::string> widths = obj_width_list();
    EXPECT_EQ(widths.size(), 397u);
    EXPECT_EQ(widths[1], "25");
    EXPECT_EQ(widths.back(), "2000");
    EXPECT_EQ(obj_depth_list().size(), 101u);
}

}  // namespace
}  // namespace vp
