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
//   a poster would repeat its neighbour's strip;
// - fitted by the dialog at opening and by Auto Fit, every word the page
//   holds (pdftotext) lies inside its printable rectangle, and every word
//   the preview shows is on the page;
// - a hatch stands as far apart on the page as in the preview, enlarged as
//   the page enlarges the preview;
// - every line the page strokes is at least the smallest printed width; the
//   pages are read without widening thin lines, as a viewer shows them.
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <optional>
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
#include "view/view_redraw.h"
#include "links/shape_draw.h"
#include "store/lookups.h"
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
    int hatched = 0;                      // hatched figures whose hatch is measured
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
        {"hatches",
         [](Program& p) {
             // A box of each hatch, in black and in blue on the white paper,
             // with a label beside each.
             doc_set_param(p, param_background_colour, white);
             for (int32_t style = 2; style <= 7; ++style) {
                 const int32_t x = -3600 + 1200 * (style - 2);
                 p.doc.s.append(SRec{uint16_t(style), 1, 1, uint16_t(style % 2 ? navy : black), style * 256, x, 600,
                                     x + 1000, -400});
                 labelled(uint16_t(style), "Hatch " + std::to_string(style + 1), x + 500, -700, black,
                          obj_shape_symbol)
                     .add_to(p.doc);
             }
         },
         false, false, {}, 6},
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
    // Its pond.
    for (Case& c : cases)
        if (c.name == "shape.vrn") c.hatched = 1;
    return cases;
}

// A page read back from the PDF file, with where its printable rectangle
// lies in its pixels.
struct Page {
    QImage image;
    QRectF printable;
};

// A word pdftotext finds, with its box (points on a page, pixels on the
// screen's page).
struct Word {
    std::string text;
    QRectF box;
};

// The texts of the words, each once.
std::set<std::string> texts(const std::vector<Word>& words) {
    std::set<std::string> t;
    for (const Word& w : words) t.insert(w.text);
    return t;
}

// The words of a PDF file's first page.
std::vector<Word> words_of(const std::string& pdf) {
    QTemporaryDir dir;
    const QString html = dir.path() + "/words.html";
    EXPECT_EQ(QProcess::execute("pdftotext", {"-bbox", "-f", "1", "-l", "1", to_qstring(pdf), html}), 0);
    QFile f(html);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    for (auto m = word.globalMatch(text); m.hasNext();) {
        const auto w = m.next();
        QString t = w.captured(5);
        t.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'").replace("&amp;", "&");
        words.push_back({t.toStdString(), QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                                 QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
    }
    return words;
}

// The width of every line the pages of a PDF file stroke, in points: the
// line width in force at each stroke, through the transformation in force.
// Reads the pages' content streams (deflated, as the printer writes them).
std::vector<double> stroke_widths(const std::string& pdf) {
    const QByteArray file = [&] {
        QFile f(to_qstring(pdf));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    // The objects the pages name as their contents.
    std::vector<QByteArray> contents;
    static const QRegularExpression page_contents(R"(/Contents\s+(\d+)\s+0\s+R)");
    for (auto m = page_contents.globalMatch(QString::fromLatin1(file)); m.hasNext();) {
        const QByteArray head = m.next().captured(1).toLatin1() + " 0 obj";
        qsizetype at = 0;
        while ((at = file.indexOf(head, at)) > 0 && file[at - 1] != '\n' && file[at - 1] != '\r') ++at;
        if (at < 0) continue;
        const qsizetype dict_end = file.indexOf("stream", at);
        qsizetype data = dict_end + 6;
        while (data < file.size() && (file[data] == '\r' || file[data] == '\n')) ++data;
        const qsizetype data_end = file.indexOf("endstream", data);
        if (dict_end < 0 || data_end < 0) continue;
        QByteArray body = file.mid(data, data_end - data);
        if (file.mid(at, dict_end - at).contains("/FlateDecode")) {
            // qUncompress takes zlib data behind the length it expects (a
            // guess, which it doubles while the data needs more).
            const quint32 guess = quint32(body.size()) * 8 + 1024;
            QByteArray sized(4, '\0');
            for (int i = 0; i < 4; ++i) sized[i] = char((guess >> (24 - 8 * i)) & 0xFF);
            body = qUncompress(sized + body);
        }
        contents.push_back(body);
    }
    EXPECT_FALSE(contents.empty()) << "no page contents read from " << pdf;
    struct State {
        QTransform ctm;
        double width = 1;
    };
    std::vector<double> widths;
    for (const QByteArray& c : contents) {
        std::vector<State> stack{State{}};
        std::vector<double> operands;
        const QList<QByteArray> tokens = c.simplified().split(' ');
        bool in_text = false;
        for (const QByteArray& t : tokens) {
            bool number = false;
            const double v = t.toDouble(&number);
            if (number) {
                operands.push_back(v);
                continue;
            }
            State& now = stack.back();
            if (t == "BT") in_text = true;
            else if (t == "ET") in_text = false;
            else if (t == "q") stack.push_back(now);
            else if (t == "Q" && stack.size() > 1) stack.pop_back();
            else if (t == "cm" && operands.size() >= 6) {
                const double* o = operands.data() + operands.size() - 6;
                now.ctm = QTransform(o[0], o[1], o[2], o[3], o[4], o[5]) * now.ctm;
            } else if (t == "w" && !operands.empty()) {
                now.width = operands.back();
            } else if (!in_text && (t == "S" || t == "s" || t == "B" || t == "B*" || t == "b" || t == "b*")) {
                widths.push_back(now.width * std::sqrt(std::abs(now.ctm.determinant())));
            }
            operands.clear();
        }
    }
    return widths;
}

// The distance between the lines of a hatch in a rectangle of an image, in
// pixels: along the rows or the columns (whichever crosses more lines), the
// rectangle's length over the lines a row crosses, as the rows that cross
// the most count them (a cross hatch's two lines meet on some rows). A
// line's pixels stand apart from the colour most of the rectangle has.
std::optional<double> hatch_period(const QImage& image, const QRect& r) {
    const QRect in = r & image.rect();
    if (in.width() < 16 || in.height() < 16) return std::nullopt;
    std::map<QRgb, int> colours;
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x) ++colours[image.pixel(x, y)];
    const QRgb gap = std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
                         return a.second < b.second;
                     })->first;
    const auto line = [&](int x, int y) { return colour_contrast(image.pixel(x, y), gap) >= 1.25; };
    const auto runs_of = [&](bool rows) {
        std::vector<int> runs;
        const int lines = rows ? in.height() : in.width(), length = rows ? in.width() : in.height();
        for (int i = 0; i < lines; ++i) {
            int n = 0;
            bool was = true;
            for (int j = 0; j < length; ++j) {
                const bool is = rows ? line(in.left() + j, in.top() + i) : line(in.left() + i, in.top() + j);
                n += is && !was;
                was = is;
            }
            runs.push_back(n);
        }
        const size_t most = runs.size() * 9 / 10;
        std::nth_element(runs.begin(), runs.begin() + std::ptrdiff_t(most), runs.end());
        return std::pair{runs[most], length};
    };
    const auto [across, width] = runs_of(true);
    const auto [down, height] = runs_of(false);
    if (std::max(across, down) < 2) return std::nullopt;
    return across >= down ? double(width) / across : double(height) / down;
}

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

    // Prints the pages of the layout to a PDF file, named after what it
    // holds; with grounds, only what lies under lines and texts is drawn.
    std::string print_pdf(int32_t layout, bool grounds, const std::string& name = "print") {
        const std::string file = path(name + (grounds ? "-grounds" : "") + ".pdf");
        device_.set_file_name(file);
        draw_set_grounds_only(grounds);
        const PrintOutcome out = print_job(prog(), device_, 1, layout, "paper");
        draw_set_grounds_only(false);
        device_.set_file_name({});
        EXPECT_TRUE(out.ok) << out.message;
        return file;
    }

    // The pages of a PDF file read at dpi, as a viewer shows them.
    std::vector<Page> read_pages(const std::string& file, int dpi) {
        QTemporaryDir dir;
        const QString prefix = dir.path() + "/page";
        EXPECT_EQ(QProcess::execute("pdftoppm", {"-r", QString::number(dpi), "-aaVector", "no", "-png",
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

    std::vector<Page> print(int32_t layout, int dpi, bool grounds) {
        return read_pages(print_pdf(layout, grounds), dpi);
    }

    // The printable rectangle of the page, in points.
    QRectF printable_points() { return pdf_.pageLayout().paintRect(QPageLayout::Point); }

    // The words the view shows: the view painted as it now paints onto a PDF
    // page of its size (a point a pixel), read back.
    std::vector<Word> screen_words() {
        ViewWidget* v = view();
        if (!v) return {};
        const QSize size = v->client_size();
        const std::string file = path("screen.pdf");
        {
            QPdfWriter pdf(to_qstring(file));
            pdf.setResolution(72);
            pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                          QPageLayout::Portrait, QMarginsF()));
            QPainter painter(&pdf);
            DrawContext dc(painter);
            PaintTarget target{dc, paint_window, size};
            EXPECT_TRUE(view_paint(prog(), target));
        }
        view_invalidate(prog());
        return words_of(file);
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

    // Where a diagram rectangle lies on a page read at dpi.
    QRect on_page_of(const Rct& r, const Page& page, int dpi) {
        const Mapping m = page_mapping();
        const double f = dpi / double(pdf_.resolution());
        const Rct d = m.to_device(r);
        return QRectF(page.printable.topLeft() + QPointF(d.left * f, d.top * f),
                      page.printable.topLeft() + QPointF(d.right * f, d.bottom * f))
            .normalized()
            .toAlignedRect();
    }

    void expect_the_page_holds_the_preview(const std::string& when);
    // Answers how many it measured.
    int expect_hatches_as_previewed(const QImage& preview, const QRect& frame, const Page& page, int dpi);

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

// The smallest printed line, in points.
constexpr double smallest_line_points = smallest_printed_line_mm / 25.4 * 72;

// What a fit fitted: every word printed lies inside the printable
// rectangle, and every word the preview shows is printed; every line the
// page strokes is at least the smallest printed width.
void PaperTest::expect_the_page_holds_the_preview(const std::string& when) {
    const std::vector<Word> shown = screen_words();
    const std::string file = print_pdf(print_layout_1x1, false, "words");
    const std::vector<Word> printed = words_of(file);
    EXPECT_FALSE(shown.empty() && !printed.empty()) << when << ": no word read off the preview";
    const QRectF inside = printable_points().adjusted(-0.5, -0.5, 0.5, 0.5);
    Findings cut, missing;
    const std::set<std::string> on_page = texts(printed);
    for (const Word& w : printed) {
        if (!inside.contains(w.box)) {
            std::ostringstream what;
            what << '"' << w.text << "\" at (" << w.box.left() << ", " << w.box.top() << ") - (" << w.box.right() << ", "
                 << w.box.bottom() << ") pt";
            cut.add(what.str());
        }
    }
    // (A label with a shadow shows its words twice, which pdftotext may
    // read as one word or as two: each word is looked for once.)
    for (const std::string& w : texts(shown))
        if (!on_page.contains(w)) missing.add('"' + w + '"');
    const QRectF p = printable_points();
    EXPECT_EQ(cut.count, 0) << when << ": words beyond the printable area (" << p.left() << ", " << p.top() << ") - ("
                            << p.right() << ", " << p.bottom() << ") pt: " << cut.text();
    EXPECT_EQ(missing.count, 0) << when << ": words the preview shows that the page leaves out: " << missing.text();
    const std::vector<double> widths = stroke_widths(file);
    const auto thinnest = std::min_element(widths.begin(), widths.end());
    if (thinnest != widths.end())
        EXPECT_GE(*thinnest, 0.99 * smallest_line_points)
            << when << ": a line of " << *thinnest * 25.4 / 72 << " mm, narrower than the smallest printed line";
}

// Each hatched figure's hatch stands as far apart on the page as in the
// preview, enlarged as the page enlarges the preview's frame.
int PaperTest::expect_hatches_as_previewed(const QImage& preview, const QRect& frame, const Page& page, int dpi) {
    const Mapping& m = view()->draw_context().mapping();
    const double k = page.printable.width() / frame.width();
    int measured = 0;
    for (const SRec& s : doc_each_shape_on_level(prog().doc, view_get_position(prog()).level)) {
        const int32_t style = s.fill_pen >> 8;
        const bool area = s.kind == shape_kind_rectangle || s.kind == shape_kind_round_rect ||
                          s.kind == shape_kind_ellipse || s.kind == shape_kind_diamond;
        if (style < 2 || style > 7 || !area) continue;
        // The middle of the figure, away from its outline.
        const int32_t w = (s.right - s.left) / 5, h = (s.top - s.bottom) / 5;
        const Rct middle{s.left + w, s.top - h, s.right - w, s.bottom + h};
        const Rct d = m.to_device(middle);
        const QRect shown = QRect(QPoint(d.left, d.top), QPoint(d.right, d.bottom)).normalized();
        if (shown.width() < 32 || shown.height() < 32) continue;
        const std::optional<double> previewed = hatch_period(preview, shown);
        const std::optional<double> printed = hatch_period(page.image, on_page_of(middle, page, dpi));
        SCOPED_TRACE("shape " + std::to_string(s.id) + ", hatch " + std::to_string(style + 1));
        ++measured;
        EXPECT_TRUE(previewed) << "no hatch read off the preview";
        EXPECT_TRUE(printed) << "no hatch read off the page: its lines run together";
        if (!previewed || !printed) continue;
        const double ratio = *printed / k / *previewed;
        EXPECT_TRUE(ratio >= 1 / 1.5 && ratio <= 1.5)
            << "lines " << *printed / dpi * 25.4 << " mm apart on the page, " << *previewed * k / dpi * 25.4
            << " mm in the preview enlarged to the page";
    }
    return measured;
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
        expect_the_page_holds_the_preview("fitted at opening");
        if (doc_get_param(prog().doc, param_lower_levels_count) == 0) {
            click(*d, print_fit_button);
            expect_the_page_holds_the_preview("after Auto Fit");
        }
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
        EXPECT_EQ(expect_hatches_as_previewed(preview, frame, page, resolution), c.hatched)
            << "hatched figures measured";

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
