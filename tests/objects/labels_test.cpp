/*
 * Checks what text an object shows and how it is drawn, from the formatting of a single number up
 * to rendered pixels. Text choice is tested by calling obj_shown_text directly. The drawing tests
 * append records to the test document, render level 0 and then count pixels, compare whole images
 * or read the recorded rectangle. Rectangles are given as left, top, right, bottom with Y upward,
 * so top is the larger number. The last tests cover the duplicate ID warning, the stored defaults
 * and the marked object.
 */
#include <gtest/gtest.h>

#include <QTextDocument>

#include "formats/codec.h"
#include "objects/context.h"
#include "objects/object_labels.h"
#include "objects/object_render.h"
#include "platform/rtf.h"
#include "render_support.h"
#include "store/access.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "test_support.h"

namespace vp {
namespace {

const QColor paper_white(Qt::white);

class LabelsTest : public test::ContextTest<ObjectsContext> {};

TEST(ValueFormat, PrintfStyleFormatsOfOneReal) {
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    // A format may leave out its conversion letter and is then shown in fixed notation: "%-12.2"
    // turns 3.14159 into "3.14" and eight spaces, 12 characters in all. Exact ties round to the
    // even digit, so 2.5 with no decimals gives 2 and 0.25 with one gives 0.2.
    const Case cases[] = {
        {"%-12.2", 3.14159, "3.14        "}, {"%8.2", 3.14159, "    3.14"}, {"%-6.4e", 1234.5, "1.2345e+03"},
        {"%8.0", 2.5, "       2"},       {"%10.4", -1.0, "   -1.0000"}, {"%.1f", 0.25, "0.2"},
        {"%12.6", 1.0 / 3, "    0.333333"},
    };
    for (const auto& c : cases) EXPECT_EQ(obj_format_value(c.format, c.value), std::string(c.expected)) << c.format;
    // Formats that are no format of one real are refused, never handed on.
    for (const char* hostile : {"%s", "%n", "%d", "%8.2f%s", "%999.2", "%.99f", "%*.*f", "8.2", "%8.2x", "%ls"})
        EXPECT_FALSE(obj_format_value(hostile, 1.5)) << hostile;
}

TEST_F(LabelsTest, ShownText) {
    Document& d = prog().doc;
    d.f.append({7, "2.5"});
    d.f.append({8, "0x10"});
    // The second argument picks the source: 0 gives the ID, 1 the value held in doc.f under the
    // object's number.
    EXPECT_EQ(obj_shown_text(prog(), 0, 7, "Id", "text", "%8.2"), "Id");
    EXPECT_EQ(obj_shown_text(prog(), 1, 7, "Id", "text", "%8.2"), "    2.50");
    EXPECT_EQ(obj_shown_text(prog(), 1, 7, "Id", "text", "%"), "2.5");
    EXPECT_EQ(obj_shown_text(prog(), 1, 7, "Id", "text", "%8"), "2.5");  // no "." in the format
    // A value that is no number and a hostile format show the value as stored.
    EXPECT_EQ(obj_shown_text(prog(), 1, 8, "Id", "text", "%8.2"), "0x10");
    // This format does contain a ".", so unlike "%8" above it is not passed over for lack of one;
    // it is refused because it is no format of one real.
    EXPECT_EQ(obj_shown_text(prog(), 1, 7, "Id", "text", "%s.%n"), "2.5");
    // Object 9 has no entry in doc.f, so its text stands in for the value, cut at the first line
    // break. The next call returns both lines uncut.
    EXPECT_EQ(obj_shown_text(prog(), 1, 9, "Id", "first\nsecond", "%8.2"), "first");
    EXPECT_EQ(obj_shown_text(prog(), 9, 9, "", "first\nsecond", "%8.2"), "first\nsecond");
    EXPECT_EQ(obj_shown_text(prog(), 1, 9, "Id", "one line", "%8.2"), "one line");
}

TEST_F(LabelsTest, ValueObjectShowsItsValueInTheDocumentsFormat) {
    // The setting is held without the percent sign, whereas obj_shown_text is given the format
    // with it.
    doc_set_value(prog(), value_decimal_format, "-12.2");
    // A value object (action 0) whose text is a number.
    JRec o = test::make_object(1, 166, 500, 500, "Value", 15, 15, obj_flag_hide_id, "3.14159");
    o.action = 0;
    prog().doc.j.append(o);
    QImage image(600, 600, QImage::Format_RGB32);
    DrawContext dc(&image);
    dc.set_mapping(test::half_scale_mapping(600));
    // The value is computed and cached, then shown formatted.
    ASSERT_TRUE(doc_get_object_formula(prog(), 1));
    EXPECT_EQ(obj_shown_text(prog(), 1, 1, "Value", "3.14159", "%-12.2"), "3.14        ");
    // Rendered: the label is as wide as the formatted text, not the ID.
    FontDesc f = obj_font(prog(), font_kind_object);
    dc.set_font(f);
    // Measured with the object font and the same half-scale mapping as the rendering, so the width
    // is in diagram units and can be compared with the recorded rectangle. The trailing spaces
    // count towards it.
    const int32_t formatted = dc.text_extent("3.14        ").x;
    const int32_t id_width = dc.text_extent("Value").x;
    // If both texts had the same width, the Bar's width below could not tell which of them was
    // drawn.
    ASSERT_NE(formatted, id_width);
    // A Bar fits its label: its recorded width tells which text it showed.
    prog().doc.j.clear();
    o.shape = 160;
    prog().doc.j.append(o);
    test::render_level(prog(), 0, 600, 600);
    const auto r = obj_get_rect(prog(), 1);
    ASSERT_TRUE(r);
    // The Bar is 30 units wider than its label.
    EXPECT_EQ(r->right - r->left, formatted + 30);
}

TEST_F(LabelsTest, DisplayIdOffHidesTheLabel) {
    prog().doc.j.append(test::make_object(1, 166, 500, 500, "Visible"));
    prog().doc.j.append(test::make_object(2, 166, 1500, 500, "Hidden", 4, 15, obj_flag_hide_id));
    const auto out = test::render_level(prog(), 0, 1200, 600);
    // Label letters are white like the paper, so the probe must stay inside the coloured square. A
    // square of size 15 reaches 120 units from its centre, here 380 to 620, and the probe spans
    // only 420 to 580 across. The same probe around the second square finds no white at all.
    EXPECT_GT(out.count(Rct{420, 540, 580, 460}, paper_white), 10);
    EXPECT_EQ(out.count(Rct{1420, 540, 1580, 460}, paper_white), 0);
}

TEST_F(LabelsTest, DropTextIsDrawnBelowTheObject) {
    prog().doc.j.append(test::make_object(1, 166, 500, 1000, "Drop", 4, 15, obj_flag_drop_text,
                                          "Text dropped below the object"));
    prog().doc.j.append(test::make_object(2, 166, 1800, 1000, "Plain", 4, 15, 0, "Text dropped below the object"));
    const auto out = test::render_level(prog(), 0, 1400, 700);
    // Square 1: (380, 1120, 620, 880); the column starts at its lower edge,
    // aligned with its left edge, 1178 units wide.
    EXPECT_GT(out.count_not(Rct{380, 878, 1558, 780}, paper_white), 20);
    // No ink may stand left of the column, nor below the second square, which has the same text
    // but not the drop text flag.
    EXPECT_EQ(out.count_not(Rct{200, 878, 370, 700}, paper_white), 0);
    EXPECT_EQ(out.count_not(Rct{1680, 878, 2700, 700}, paper_white), 0);
}

// A rich text object's drop text shows every character its rich text
// holds: never the question marks of the document's 8-bit text; a rich text
// Windows-1252 holds shows as the same text of a plain object.
TEST_F(LabelsTest, TheDropTextOfARichTextShowsEveryCharacter) {
    // Every picture uses object number 1 again, so the record and doc.drop_text are both emptied
    // first; nothing kept for the previous text can then enter the next picture. Position, size
    // and label stay the same, which leaves the text as the only thing that may change the pixels.
    const auto drop = [&](const std::string& ext, int32_t action) {
        prog().doc.j.clear();
        prog().doc.drop_text.clear();
        JRec o = test::make_object(1, 166, 500, 1000, "Drop", 4, 15, obj_flag_drop_text, ext);
        o.action = action;
        prog().doc.j.append(o);
        return test::render_level(prog(), 0, 1400, 700).image;
    };
    const auto rich = [&](const QString& text) {
        QTextDocument d;
        d.setPlainText(text);
        return drop(rtf_write(d), action_open_richtext);
    };
    // The bytes E9 and E8 are the two accented letters in Windows-1252, so both roads must give
    // identical images.
    EXPECT_EQ(rich(QStringLiteral(u"Caf\u00e9 cr\u00e8me")), drop("Caf\xE9 cr\xE8me", 0));
    const std::pair<const char*, QString> cases[] = {
        {"Polish", QStringLiteral(u"\u0141\u00f3d\u017a i \u017ad\u017ab\u0142o")},
        {"Cyrillic", QStringLiteral(u"\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440")},
        {"Greek", QStringLiteral(u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1")},
        {"Japanese", QStringLiteral(u"\u65e5\u672c\u8a9e\u306e\u6587\u7ae0")},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        const QImage shown = rich(text);
        // Two kinds of loss are told apart: the first check fails if the rich text is drawn as its
        // 8-bit form, where some letters may survive, the second if every character becomes a
        // question mark.
        EXPECT_NE(shown, drop(from_qstring(text), 0));
        EXPECT_NE(shown, rich(QString(text.size(), QChar(u'?'))));
    }
}

TEST_F(LabelsTest, LabelModes) {
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    DrawContext dc(&image);
    dc.set_mapping(test::half_scale_mapping(400));
    EXPECT_FALSE(obj_draw_label(dc, 2, Rct{0, 100, 200, 0}, 10, 29, 2, "x"));
    EXPECT_TRUE(obj_draw_label(dc, 1, Rct{0, 100, 10, 0}, 50, 29, 2, "narrow"));  // no division by zero
    EXPECT_FALSE(obj_draw_label_shadow(2, 0, dc, Rct{0, 100, 200, 0}, 2, "x"));
    EXPECT_TRUE(obj_draw_label_shadow(1, 0, dc, Rct{0, 100, 200, 0}, 2, "x"));
    EXPECT_TRUE(obj_draw_label_shadow(0, 2, dc, Rct{0, 100, 200, 0}, 2, "x"));
    // The call leaves its text colour set in the context, so each check must directly follow the
    // call it is about: a second argument of 2 leaves white, 4 leaves black.
    EXPECT_EQ(dc.text_colour(), colour_white);
    obj_draw_label_shadow(0, 4, dc, Rct{0, 100, 200, 0}, 2, "x");
    EXPECT_EQ(dc.text_colour(), colour_black);
}

TEST_F(LabelsTest, DuplicateIdWarning) {
    prog().doc.j.append(test::make_object(1, 166, 0, 0, "Taken"));
    // "Idea" is in use here, so the silence below shows that this ID, also the initial default
    // label, is exempt from the warning.
    prog().doc.j.append(test::make_object(2, 166, 0, 0, "Idea"));
    obj_warn_duplicate_id(prog(), "Old", "Taken");
    EXPECT_TRUE(boxes().shown.empty());  // the warning is off
    menu_check(prog(), mid_warn_duplicate_id, 1);
    obj_warn_duplicate_id(prog(), "Old", "Idea");
    // IDs are compared with regard to case, so "taken" does not clash with "Taken". An ID that
    // stays as it was is not reported either.
    obj_warn_duplicate_id(prog(), "Old", "taken");
    obj_warn_duplicate_id(prog(), "Taken", "Taken");
    EXPECT_TRUE(boxes().shown.empty());
    obj_warn_duplicate_id(prog(), "Old", "Taken");
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].text, "Taken already exists (warn only)");
}

TEST_F(LabelsTest, DefaultsAndMarking) {
    // These are the values given before anything is stored. Each later store replaces the whole
    // record, so only the second one is read back.
    EXPECT_EQ(obj_get_defaults(prog()), (ObjDefaultsRec{"Idea", 0, 15, 1}));
    obj_store_defaults(prog(), {"File", 39, 25, 3});
    obj_store_defaults(prog(), {"Other", 39, 25, 3});
    EXPECT_EQ(obj_get_defaults(prog()), (ObjDefaultsRec{"Other", 39, 25, 3}));
    prog().registry.marked_obj.append({4});
    prog().registry.marked_obj.append({5});
    // Marking replaces the whole list: 4 and 5 go, and 9 is the single entry left.
    obj_set_marked(prog(), 9);
    ASSERT_EQ(prog().registry.marked_obj.size(), 1u);
    EXPECT_EQ(prog().registry.marked_obj.first()->id, 9);
}

}  // namespace
}  // namespace vp
