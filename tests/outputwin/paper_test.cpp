// What the screen shows, the paper shows. Documents are printed through the
// program's printer writing a PDF file (QPrinter), and the pages read back as
// pixels with poppler's pdftoppm. Each is printed with the print preview's
// choices at its fitted scale, once on the document's own background (the
// colours the screen shows) and once on white paper, each time also with
// its fills alone (lines, texts and marks left out), and the print preview
// is read off the view. A fixture of each case the paper once got wrong,
// and every shipped document, are measured:
// - wherever text or a line reads on the document's background (a contrast
//   of 3:1 or more against what lies under it), ink reads on the white
//   page there too, against the pixels under it on that page;
// - an object too small to show its figure prints as a dot at least 0.3 mm
//   across where it lies;
// - what the preview shows inside its frame the page shows, and the other
//   way round;
// - nothing is printed beyond a page's printable rectangle, where a tile of
//   a poster would repeat its neighbour's strip.
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "output_fixture.h"
#include "files/open.h"
#include "formats/whole_file.h"
#include "util/format.h"
#include "objects/object_tables.h"
#include "outputwin/print_dialog.h"
#include "outputwin/print_job.h"
#include "platform/colours.h"
#include "platform/draw_context.h"
#include "store/records.h"
#include "view/view_paint.h"
#include "object_builder.h"

namespace vp::test {
namespace {

namespace fs = std::filesystem;

// The contrast at which text and lines read.
constexpr double readable = 3.0;

constexpr auto contrast = colour_contrast;

// One document to print: built into the empty document, or a shipped one.
struct Case {
    std::string name;
    std::function<void(Program&)> build;  // or, when empty, the shipped file `name`
    bool invert = false;                  // printed with Invert Colors
    bool poster = false;                  // printed "2x2" too
    std::vector<uint16_t> far;            // objects too small to show: each a dot
};

ObjectBuilder labelled(uint16_t id, const std::string& label, int32_t x, int32_t y, int32_t colour,
                       int32_t shape = obj_shape_box) {
    return object(id).label(label).at(x, y).size(40).shape(shape).colour(colour);
}

BRec link_of(uint16_t from, uint16_t to, int32_t colour, const std::string& label) {
    BRec b;
    b.from = from;
    b.to = to;
    b.colour_label_pos = uint32_t(colour);
    b.label = label;
    return b;
}

constexpr int32_t navy = 1, black = 0, yellow = 14, white = 15, light_cyan = 29;

const std::vector<Case>& fixture_cases() {
    static const std::vector<Case> cases = {
        {"white on a dark fill",
         [](Program& p) {
             // A black filled rectangle, a white text over it and a white link
             // across it from the paper to the paper; a white label on a navy
             // box and a white text over a large black box; the world map's
             // dark land under white labels.
             doc_set_param(p, param_background_colour, navy);
             p.doc.s.append(SRec{2, 1, 1, black, 257, -900, 500, 900, -100});
             object(1).label("OnShape").at(0, 300).size(40).shape(obj_shape_line1).colour(white).add_to(p.doc);
             labelled(2, "Left", -1500, 200, white).add_to(p.doc);
             labelled(3, "Right", 1500, 200, white).add_to(p.doc);
             p.doc.b.append(link_of(2, 3, white, "acrossdark"));
             labelled(4, "Inside navy", 0, -400, navy).add_to(p.doc);
             doc_set_param(p, param_level_pattern_key(1), level_pattern_world_map);
             doc_set_param(p, param_level_pattern_colour, 3);
             labelled(5, "Over land", -300, -900, white, obj_shape_symbol).add_to(p.doc);
             object(6).label("Dark box").at(1300, -700).size(160).shape(obj_shape_box).colour(black).add_to(p.doc);
             labelled(7, "OnDarkBox", 1300, -700, white, obj_shape_symbol).add_to(p.doc);
         }},
        {"light colours on white paper",
         [](Program& p) {
             doc_set_param(p, param_background_colour, navy);
             labelled(1, "Yellow value 1234", -900, 300, yellow, obj_shape_symbol).add_to(p.doc);
             labelled(2, "Light cyan word list", 900, 300, light_cyan, obj_shape_symbol).add_to(p.doc);
             labelled(3, "Yellow box", -900, -300, yellow).add_to(p.doc);
             labelled(4, "Cyan box", 900, -300, light_cyan).add_to(p.doc);
             p.doc.b.append(link_of(3, 4, yellow, "flight 7 hours"));
             p.doc.b.append(link_of(1, 2, light_cyan, "cyan link"));
         }},
        {"Invert Colors with White Background",
         [](Program& p) {
             // On the inverted screen the white links and labels are black.
             doc_set_param(p, param_background_colour, navy);
             labelled(1, "First", -900, 0, white).add_to(p.doc);
             labelled(2, "Second", 900, 0, white).add_to(p.doc);
             labelled(3, "Third", 0, -600, yellow).add_to(p.doc);
             p.doc.b.append(link_of(1, 2, white, "dark on the inverted screen"));
             p.doc.b.append(link_of(2, 3, white, "and this one"));
         },
         true},
        {"far objects",
         [](Program& p) {
             doc_set_param(p, param_background_colour, navy);
             labelled(1, "Centre", 0, 0, white).add_to(p.doc);
             labelled(2, "North west", -250000, 250000, white).add_to(p.doc);
             labelled(3, "North east", 250000, 250000, yellow).add_to(p.doc);
             labelled(4, "South west", -250000, -250000, black).add_to(p.doc);
             labelled(5, "South east", 250000, -250000, light_cyan).add_to(p.doc);
         },
         false, false, {1, 2, 3, 4, 5}},
        {"objects not printed",
         [](Program& p) {
             doc_set_param(p, param_background_colour, 15);
             object(1).label("Title not printed").at(0, 600).size(60).shape(obj_shape_symbol).colour(black)
                 .flags(obj_flag_no_print_seq).add_to(p.doc);
             object(2).label("Instructions, not printed either").at(0, -600).size(40).shape(obj_shape_box)
                 .colour(navy).flags(obj_flag_no_print_seq).add_to(p.doc);
             labelled(3, "Printed", -800, 0, black).add_to(p.doc);
             labelled(4, "Printed too", 800, 0, black).add_to(p.doc);
             p.doc.b.append(link_of(3, 4, black, "printed link"));
         }},
        {"a poster of four tiles",
         [](Program& p) {
             // Texts across the seams, where the frame is cut into tiles.
             doc_set_param(p, param_background_colour, navy);
             labelled(1, "DashFrom", -1200, 0, white).add_to(p.doc);
             labelled(2, "DashTo", 1200, 0, white).add_to(p.doc);
             labelled(3, "Across the middle seam of the poster", 0, 400, white, obj_shape_symbol).add_to(p.doc);
             labelled(4, "Down", 0, -700, yellow).add_to(p.doc);
             p.doc.b.append(link_of(1, 2, white, "DashhFrom"));
             p.doc.b.append(link_of(3, 4, yellow, ""));
         },
         false, true},
    };
    return cases;
}

std::vector<Case> all_cases() {
    std::vector<Case> cases = fixture_cases();
    std::vector<std::string> shipped;
    for (const auto& e : fs::directory_iterator(VORNPAD_DATA_DIR))
        if (e.is_regular_file() && e.path().extension() == ".vrn") shipped.push_back(e.path().filename().string());
    std::sort(shipped.begin(), shipped.end());
    for (const std::string& f : shipped) cases.push_back(Case{f, {}});
    return cases;
}

// A page read back from the PDF file, with where its printable rectangle
// lies in its pixels.
struct Page {
    QImage image;
    QRectF printable;
};

class PaperTest : public OutputTest {
protected:
    void SetUp() override {
        OutputTest::SetUp();
        prog().services.print_device = &device_;
    }
    void TearDown() override {
        draw_set_grounds_only(false);
        OutputTest::TearDown();
    }

    // Prints the pages of the layout to a PDF file and reads them at dpi;
    // with grounds, only what lies under lines and texts is drawn.
    std::vector<Page> print(int32_t layout, int dpi, bool grounds) {
        const std::string file = path(std::string("print") + (grounds ? "-grounds" : "") + ".pdf");
        device_.set_file_name(file);
        draw_set_grounds_only(grounds);
        const PrintOutcome out = print_job(prog(), device_, 1, layout, "paper");
        draw_set_grounds_only(false);
        device_.set_file_name({});
        EXPECT_TRUE(out.ok) << out.message;
        QTemporaryDir dir;
        const QString prefix = dir.path() + "/page";
        EXPECT_EQ(QProcess::execute("pdftoppm", {"-r", QString::number(dpi), "-thinlinemode", "solid", "-aaVector", "no", "-png",
                                                 to_qstring(file), prefix}),
                  0);
        const double f = dpi / double(pdf_.resolution());
        const QRect paint = pdf_.pageLayout().paintRectPixels(pdf_.resolution());
        std::vector<Page> pages;
        for (const QString& name : QDir(dir.path()).entryList({"page*.png"}, QDir::Files, QDir::Name)) {
            Page page{QImage(dir.path() + "/" + name).convertToFormat(QImage::Format_RGB32), {}};
            page.printable = QRectF(paint.left() * f, paint.top() * f, paint.width() * f, paint.height() * f);
            pages.push_back(std::move(page));
        }
        return pages;
    }

    Dialog* open() {
        app_send_menu_command(prog(), mid_print);
        return print_dialog();
    }

    // The page frame on the view's canvas.
    QRect frame_on_screen() {
        ViewWidget* v = view();
        const PageMapping frame = draw_page_mapping(prog(), 1);
        const Mapping& m = v->draw_context().mapping();
        const Pnt tl = m.to_device(Pnt{frame.area.left, frame.area.top});
        const Pnt br = m.to_device(Pnt{frame.area.right, frame.area.bottom});
        return QRect(QPoint(tl.x, tl.y), QPoint(br.x, br.y)).normalized();
    }

    // The mapping of the current level onto the page of a "1x1" print.
    Mapping page_mapping() {
        QImage measure(1, 1, QImage::Format_RGB32);
        DrawContext dc(&measure);
        PaintTarget target{dc, paint_printer, device_.page_size()};
        EXPECT_TRUE(view_setup_mapping(prog(), target, LevelShift{}, PagePlacement{1, 0.5, 0.5}));
        return dc.mapping();
    }

    PdfPrinter pdf_printer_;
    QPrinter& pdf_ = pdf_printer_.pdf;
    QtPrintDevice& device_ = pdf_printer_.device;
};

// Where a rectangle of the screen's frame lies on the page.
QRectF on_page(const QRect& cell, const QRect& frame, const Page& page) {
    const double sx = page.printable.width() / frame.width(), sy = page.printable.height() / frame.height();
    return QRectF(page.printable.left() + (cell.left() - frame.left()) * sx,
                  page.printable.top() + (cell.top() - frame.top()) * sy, cell.width() * sx, cell.height() * sy);
}

// What the measures found wrong, each named with where it lies on the
// screen's frame.
struct Findings {
    int64_t count = 0;
    std::ostringstream first;
    void add(const std::string& what) {
        if (count++ < 6) first << "\n  " << what;
    }
    std::string text() const { return std::to_string(count) + " places" + first.str(); }
};

std::string at(const QRect& cell) {
    return "(" + std::to_string(cell.center().x()) + ", " + std::to_string(cell.center().y()) + ")";
}

// How many pixels of an image hold, by rectangles: a table of the counts
// above and left of each pixel.
class PixelCounts {
public:
    PixelCounts(QSize size, const std::function<bool(int, int)>& holds)
        : w_(size.width() + 1), sums_(size_t(w_) * size_t(size.height() + 1), 0) {
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                at(x + 1, y + 1) = int64_t(holds(x, y)) + at(x, y + 1) + at(x + 1, y) - at(x, y);
    }
    int64_t in(const QRect& r) const {
        const QRect c = r & QRect(0, 0, w_ - 1, int(sums_.size() / size_t(w_)) - 1);
        if (c.isEmpty()) return 0;
        return at(c.right() + 1, c.bottom() + 1) - at(c.left(), c.bottom() + 1) - at(c.right() + 1, c.top()) +
               at(c.left(), c.top());
    }

private:
    int64_t& at(int x, int y) { return sums_[size_t(y) * size_t(w_) + size_t(x)]; }
    int64_t at(int x, int y) const { return sums_[size_t(y) * size_t(w_) + size_t(x)]; }
    int w_;
    std::vector<int64_t> sums_;
};

// Every cell of the page where ink reads on the document's background must
// have ink that reads on the white page there: a pixel of a contrast of 3:1
// or more to the same pixel of the white page's fills alone.
Findings illegible(const Page& shown, const Page& shown_grounds, const Page& page, const Page& grounds) {
    constexpr int cell = 6;
    const PixelCounts legible(page.image.size(), [&](int x, int y) {
        return contrast(page.image.pixel(x, y), grounds.image.pixel(x, y)) >= readable;
    });
    Findings found;
    const QRect inside = page.printable.toAlignedRect().adjusted(2, 2, -2, -2) & page.image.rect();
    for (int y = inside.top(); y + cell <= inside.bottom(); y += cell)
        for (int x = inside.left(); x + cell <= inside.right(); x += cell) {
            int reads = 0;
            for (int yy = y; yy < y + cell; ++yy)
                for (int xx = x; xx < x + cell; ++xx)
                    reads += contrast(shown.image.pixel(xx, yy), shown_grounds.image.pixel(xx, yy)) >= readable;
            if (reads < 2) continue;
            const QRect region = QRect(x, y, cell, cell).adjusted(-2, -2, 2, 2);
            if (legible.in(region) > 0) continue;
            // Where a line lies on a figure's outline of its colour (at the
            // page's resolution the two meet), its contrast to the region's
            // ground: the colour most of the region has without lines and
            // texts.
            std::map<QRgb, int> colours;
            for (int yy = region.top(); yy <= region.bottom(); ++yy)
                for (int xx = region.left(); xx <= region.right(); ++xx) ++colours[grounds.image.pixel(xx, yy)];
            const QRgb ground = std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
                                    return a.second < b.second;
                                })->first;
            double best = 1;
            for (int yy = region.top(); yy <= region.bottom(); ++yy)
                for (int xx = region.left(); xx <= region.right(); ++xx)
                    if (grounds.image.pixel(xx, yy) != ground)
                        best = std::max(best, contrast(page.image.pixel(xx, yy), ground));
            if (best < readable) {
                std::ostringstream what;
                what << "page " << at(region) << ": best contrast " << best;
                found.add(what.str());
            }
        }
    return found;
}

// The preview's frame and the page: what either shows on the paper (a pixel
// that stands apart from white) the other shows there too. Texts are laid
// out at each device's own size, so a line of a text of several lines may
// break at another word on the page than in the preview: what a cell shows
// is looked for within a line's height above and below, and a third of the
// frame to either side.
Findings unlike(const QImage& preview, const QRect& frame, const Page& page) {
    constexpr int cell = 6;
    constexpr int line = 16;
    const int side = frame.width() / 3;
    const double k = page.printable.width() / frame.width();
    const QRgb paper = qRgb(255, 255, 255);
    const auto marked = [&](QRgb c) { return contrast(c, paper) >= 1.5; };
    const PixelCounts on_preview(preview.size(), [&](int x, int y) { return marked(preview.pixel(x, y)); });
    const PixelCounts on_paper(page.image.size(), [&](int x, int y) { return marked(page.image.pixel(x, y)); });
    const QRect page_rect = page.printable.toAlignedRect();
    Findings found;
    const QRect inside = frame.adjusted(4, 4, -4, -4);
    for (int y = inside.top(); y + cell <= inside.bottom(); y += cell)
        for (int x = inside.left(); x + cell <= inside.right(); x += cell) {
            const QRect c(x, y, cell, cell);
            const QRect region = on_page(c, frame, page).toAlignedRect();
            const bool shown = on_preview.in(c) >= 3, printed = on_paper.in(region) >= int64_t(3 * k * k);
            const bool shown_near = on_preview.in(c.adjusted(-side, -line, side, line) & frame) > 0;
            const bool printed_near =
                on_paper.in(region.adjusted(int(-side * k), int(-line * k), int(side * k), int(line * k)) & page_rect) > 0;
            if (shown && !printed_near) found.add("screen " + at(c) + ": the preview shows what the page leaves out");
            if (printed && !shown_near) found.add("screen " + at(c) + ": the page shows what the preview leaves out");
        }
    return found;
}

// Pixels printed outside the printable rectangle.
int64_t beyond_printable(const Page& page) {
    const QRect inside = page.printable.toAlignedRect().adjusted(-1, -1, 1, 1);
    int64_t n = 0;
    for (int y = 0; y < page.image.height(); ++y)
        for (int x = 0; x < page.image.width(); ++x)
            if (!inside.contains(x, y) && contrast(page.image.pixel(x, y), qRgb(255, 255, 255)) > 1.2) ++n;
    return n;
}

TEST_F(PaperTest, ThePageShowsLegiblyWhatTheScreenShowsAsThePreviewShowsIt) {
    constexpr int dpi = 150;
    // A dot at least 0.3 mm across, at the resolution it is read at.
    constexpr int dot_dpi = 300;
    const double dot = 0.3 / 25.4 * dot_dpi;
    int fixtures = 0;
    for (const Case& c : all_cases()) {
        SCOPED_TRACE(c.name);
        // Each case in a document of its own, copied in as a user would.
        const std::string file = path("case" + std::to_string(++fixtures) + ".vrn");
        if (c.build) write_whole_file(file, util_format(new_document_template, {format_release_current}));
        else fs::copy_file(fs::path(VORNPAD_DATA_DIR) / c.name, file);
        ASSERT_EQ(file_open_document(prog(), file), OpenResult::opened);
        if (c.build) c.build(prog());
        if (c.invert) send(mid_invert);
        ASSERT_TRUE(view());
        Dialog* d = open();
        ASSERT_TRUE(d) << "the Print dialog fits the view to the frame";
        const QRect frame = frame_on_screen();
        const int resolution = c.far.empty() ? dpi : dot_dpi;
        // The screen's colours: the page printed on the document's own
        // background.
        click(*d, print_white_check);
        const std::vector<Page> shown = print(print_layout_1x1, resolution, false);
        const std::vector<Page> shown_grounds = print(print_layout_1x1, resolution, true);
        click(*d, print_white_check);
        const QImage preview = canvas();
        const std::vector<Page> pages = print(print_layout_1x1, resolution, false);
        const std::vector<Page> grounds = print(print_layout_1x1, resolution, true);
        ASSERT_EQ(shown.size(), 1u);
        ASSERT_EQ(shown_grounds.size(), 1u);
        ASSERT_EQ(pages.size(), 1u);
        ASSERT_EQ(grounds.size(), 1u);
        const Page& page = pages[0];

        const Findings unread = illegible(shown[0], shown_grounds[0], page, grounds[0]);
        EXPECT_EQ(unread.count, 0) << "ink that reads on the screen's background does not on the page: "
                                   << unread.text();
        const Findings differ = unlike(preview, frame, page);
        EXPECT_EQ(differ.count, 0) << "the preview differs from the page: " << differ.text();
        EXPECT_EQ(beyond_printable(page), 0) << "printed beyond the printable rectangle";

        // Each far object a dot of at least 0.3 mm where it lies.
        const Mapping m = page_mapping();
        const double f = dot_dpi / double(pdf_.resolution());
        for (uint16_t id : c.far) {
            const JRec* o = doc_first_object(prog().doc, id);
            ASSERT_TRUE(o);
            const Pnt d = m.to_device(Pnt{o->x, o->y});
            const QPointF centre = page.printable.topLeft() + QPointF(d.x * f, d.y * f);
            const int r = int(std::ceil(3 * dot));
            const QRect around = QRect(int(centre.x()) - r, int(centre.y()) - r, 2 * r + 1, 2 * r + 1) & page.image.rect();
            int64_t inked = 0;
            QRect extent;
            for (int y = around.top(); y <= around.bottom(); ++y)
                for (int x = around.left(); x <= around.right(); ++x)
                    if (contrast(page.image.pixel(x, y), qRgb(255, 255, 255)) >= readable) {
                        ++inked;
                        extent |= QRect(x, y, 1, 1);
                    }
            EXPECT_GE(inked, int64_t(0.6 * dot * dot)) << "object " << id;
            EXPECT_GE(extent.width(), int(dot)) << "object " << id;
            EXPECT_GE(extent.height(), int(dot)) << "object " << id;
        }

        if (c.poster) {
            const std::vector<Page> tiles = print(print_layout_2x2, dpi, false);
            ASSERT_EQ(tiles.size(), 4u);
            for (size_t i = 0; i < tiles.size(); ++i)
                EXPECT_EQ(beyond_printable(tiles[i]), 0) << "tile " << i + 1 << " repeats its neighbour's strip";
        }
        click(*d, 2);
        if (c.invert) send(mid_invert);
    }
}

}  // namespace
}  // namespace vp::test
