// The Print dialog and its preview in the started program: the preview's
// white background, frame and fitted zoom, the pages and jobs a print makes
// (on a recording printer, and as a PDF read back with poppler), failures,
// and what closing the dialog gives back.
#include <QDir>
#include <QKeyEvent>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "output_fixture.h"
#include "outputwin/context.h"
#include "outputwin/print_dialog.h"
#include "outputwin/print_job.h"
#include "platform/draw_context.h"
#include "files/open.h"
#include "formats/whole_file.h"
#include "objects/object_tables.h"
#include "view/view_paint.h"
#include "leftovers.h"
#include "object_builder.h"

namespace vp::test {
namespace {

class PrintTest : public OutputTest {
protected:
    Dialog* open() {
        app_send_menu_command(prog(), mid_print);
        return print_dialog();
    }
    // A labelled object at (x, y) of level 1.
    void object_at(uint16_t id, int32_t x, int32_t y) {
        object(id).label("Object " + std::to_string(id)).at(x, y).size(40).shape(obj_shape_box).add_to(prog().doc);
    }
    QRgb corner() { return canvas().pixel(3, 3); }
    // Prints with the layout and copies chosen in the dialog.
    void print(Dialog& d, int32_t layout, int32_t copies) {
        choose(d, print_parts_list, layout);
        choose(d, print_copies_list, copies - 1);
        click(d, print_print_button);
    }
};

// The printer writes PDF files, as it does without a system printer.
class PdfPrintTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        prog().services.print_device = &device_;
    }
    PdfPrinter pdf_printer_;
    QtPrintDevice& device_ = pdf_printer_.device;
};

TEST_F(PrintTest, OpeningShowsAWhiteLandscapePreviewFittedToTheFrame) {
    doc_set_param(prog(), param_background_colour, 1);
    object_at(1, -2000, -1000);
    object_at(2, 2000, 1000);
    ASSERT_TRUE(view());
    const QRgb before = corner();
    ASSERT_NE(before, qRgb(255, 255, 255));
    const int32_t zoom_before = zoom();
    Dialog* d = open();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->is_checked(print_landscape_button));
    EXPECT_TRUE(printer_.landscape);
    EXPECT_TRUE(d->is_checked(print_white_check));
    EXPECT_NE(zoom(), zoom_before) << "the view is fitted to the frame";
    EXPECT_EQ(d->text(print_scale_box), std::to_string(zoom()));
    EXPECT_EQ(corner(), qRgb(255, 255, 255));
    // The frame stands centred in the view.
    const PageMapping frame = draw_page_mapping(prog(), 1);
    EXPECT_NE(frame.area.right, frame.area.left);
    ViewWidget* v = view();
    const Mapping& m = v->draw_context().mapping();
    const Pnt tl = m.to_device(Pnt{frame.area.left, frame.area.top});
    const Pnt br = m.to_device(Pnt{frame.area.right, frame.area.bottom});
    EXPECT_NEAR((tl.x + br.x) / 2, v->client_size().width() / 2, 2);
    EXPECT_NEAR((tl.y + br.y) / 2, v->client_size().height() / 2, 2);
    // The document keeps its own background.
    EXPECT_EQ(doc_get_param(prog().doc, param_background_colour), 1);
    EXPECT_EQ(doc_get_param(prog().doc, param_background_pattern), 0);

    click(*d, 2);
    EXPECT_FALSE(print_dialog());
    EXPECT_EQ(zoom(), zoom_before) << "closing gives the view its zoom back";
    EXPECT_EQ(corner(), before);
}

TEST_F(PrintTest, EachPageOfAPrinterIsAJobOfItsOwn) {
    object_at(1, 0, 0);
    view();
    Dialog* d = open();
    ASSERT_TRUE(d);
    print(*d, print_layout_1x1, 3);
    ASSERT_EQ(printer_.jobs.size(), 3u);
    for (const auto& job : printer_.jobs) EXPECT_EQ(job.size(), 1u);
    EXPECT_EQ(printer_.titles.front(), current());
    EXPECT_FALSE(print_dialog()) << "Print closes the dialog";
    EXPECT_EQ(doc_get_param(prog().doc, param_print_portrait), 0);
    // The object in the frame's centre lands on the page's centre.
    const QImage& page = printer_.jobs[0][0];
    EXPECT_GT(dark(page.copy(page.width() / 2 - 40, page.height() / 2 - 40, 80, 80)), 0);
}

TEST_F(PrintTest, ThreeByThreeKeepsTheFrameSizeAndDrawsTwoDottedLinesEachWay) {
    view();
    Dialog* d = open();
    ASSERT_TRUE(d);
    const PageMapping one = draw_page_mapping(prog(), 1);
    // Dark pixels on the thirds of the frame, in both directions.
    auto on_thirds = [&](const PageMapping& f) {
        ViewWidget* v = view();
        const QImage img = v->canvas().image();
        const Mapping& m = v->draw_context().mapping();
        const Pnt tl = m.to_device(Pnt{f.area.left, f.area.top});
        const Pnt br = m.to_device(Pnt{f.area.right, f.area.bottom});
        int64_t vertical = 0, horizontal = 0;
        for (int32_t k : {1, 2}) {
            const int32_t x = tl.x + (br.x - tl.x) * k / 3, y = tl.y + (br.y - tl.y) * k / 3;
            vertical += dark(img.copy(x - 2, tl.y + 5, 5, br.y - tl.y - 10));
            horizontal += dark(img.copy(tl.x + 5, y - 2, br.x - tl.x - 10, 5));
        }
        return std::pair{vertical, horizontal};
    };
    const auto [v1, h1] = on_thirds(one);
    EXPECT_EQ(v1 + h1, 0);
    choose(*d, print_parts_list, print_layout_3x3);
    const PageMapping nine = draw_page_mapping(prog(), 1);
    EXPECT_EQ(nine.area, one.area) << "the frame keeps its size";
    const auto [v3, h3] = on_thirds(nine);
    EXPECT_GT(v3, 40);
    EXPECT_GT(h3, 40);
    click(*d, print_print_button);
    ASSERT_EQ(printer_.jobs.size(), 9u);
}

TEST_F(PrintTest, AFailureOnPageTwoAbortsTheJobSaysSoAndKeepsTheDialog) {
    view();
    Dialog* d = open();
    ASSERT_TRUE(d);
    printer_.refuse_job = 2;
    print(*d, print_layout_1x1, 3);
    EXPECT_EQ(printer_.jobs.size(), 1u);
    ASSERT_FALSE(boxes().texts().empty());
    EXPECT_EQ(boxes().texts().back(), "Printing stopped at page 2: the printer is out of paper");
    ASSERT_EQ(print_dialog(), d) << "the dialog stays open and usable";
    printer_.refuse_job = 0;
    click(*d, print_print_button);
    EXPECT_EQ(printer_.jobs.size(), 4u);
    EXPECT_FALSE(print_dialog());
}

TEST_F(PdfPrintTest, APdfHoldsEveryPageOfEveryCopyCopyOneFirst) {
    // Without a system printer the printer writes a PDF, named when printing.
    doc_set_param(prog(), param_print_scale, 100);
    object_at(1, -300, 0);  // in the left half of the double frame
    view();
    Dialog* d = open();
    ASSERT_TRUE(d);
    const std::string file = path("out.pdf");
    choosers_->files.push_back(file);
    print(*d, print_layout_2x1, 2);
    EXPECT_FALSE(print_dialog());
    ASSERT_FALSE(choosers_->asked.empty());
    EXPECT_EQ(QFileInfo(to_qstring(choosers_->asked.back().directory)).fileName(), "index.pdf");
    EXPECT_TRUE(device_.file_name().empty()) << "a name chosen for one print is asked again next time";

    QProcess info;
    info.start("pdfinfo", {to_qstring(file)});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+4\\b")));
    QTemporaryDir out;
    const QString prefix = out.path() + "/page";
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "20", "-png", to_qstring(file), prefix}), 0);
    std::vector<QImage> pages;
    for (const QString& f : QDir(out.path()).entryList({"page*.png"}, QDir::Files, QDir::Name))
        pages.emplace_back(out.path() + "/" + f);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_GT(pages[0].width(), pages[0].height()) << "landscape";
    EXPECT_GT(dark(pages[0]), 0) << "page 1 holds the frame's left half";
    EXPECT_EQ(dark(pages[1]), 0) << "page 2 the empty right half";
    EXPECT_EQ(pages[2], pages[0]) << "copy 2 repeats copy 1";
    EXPECT_EQ(pages[3], pages[1]);
}

TEST_F(PdfPrintTest, APdfOfAnExistingNameIsWrittenOnlyAfterTheUserAgrees) {
    // The chooser leaves an earlier file of the chosen name to the print:
    // it asks, No keeps the file and the dialog, Yes writes the PDF.
    object_at(1, 0, 0);
    view();
    const std::string file = path("index.pdf");
    const std::string earlier = "the user's own file";
    struct Case {
        int answer;
        bool written;
    };
    for (const Case c : {Case{msg_answer_no, false}, Case{msg_answer_yes, true}}) {
        SCOPED_TRACE(c.written ? "Yes" : "No");
        write_whole_file(file, earlier);
        boxes().shown.clear();
        boxes().answers = {c.answer};
        Dialog* d = print_dialog() ? print_dialog() : open();
        ASSERT_TRUE(d);
        choosers_->files.push_back(file);
        print(*d, 0, 1);
        ASSERT_EQ(boxes().shown.size(), 1u);
        EXPECT_EQ(boxes().shown[0].title, "Print to File");
        EXPECT_EQ(boxes().shown[0].text, "File " + file + " already exists. Replace it?");
        EXPECT_EQ(boxes().shown[0].buttons, MsgButtons::yes_no);
        EXPECT_EQ(boxes().shown[0].default_button, 1) << "No is the default";
        EXPECT_EQ(read_whole_file(file) == earlier, !c.written);
        EXPECT_EQ(print_dialog() != nullptr, !c.written) << "a refused name keeps the dialog open";
    }
    EXPECT_TRUE(read_whole_file(file).starts_with("%PDF"));
}

TEST_F(PrintTest, APageTellsItsProgressWhileItIsDrawnAndTheWindowPaintsAfterTheJob) {
    // Told at every interval while the page is drawn (here at once), so that
    // the program answers during a long page; what the events then ask of
    // the view window waits until the job is over, as the page's paint
    // makes the records the window's paint would make.
    for (uint16_t id = 1; id <= 40; ++id) object_at(id, 150 * (id % 8) - 600, 150 * (id / 8) - 400);
    ViewWidget* v = view();
    ASSERT_TRUE(v);
    ASSERT_TRUE(open());
    v->client()->repaint();
    const uint64_t paints = prog().view.paints;
    std::vector<int32_t> told;
    const PrintOutcome out = print_job(
        prog(), printer_, 1, 0, "title",
        [&](int32_t page, int32_t) {
            told.push_back(page);
            v->invalidate();
            v->client()->repaint();
            return true;
        },
        std::chrono::milliseconds(0));
    EXPECT_TRUE(out.ok);
    EXPECT_GT(told.size(), 3u) << "before the page, while it is drawn and while the job ends";
    EXPECT_EQ(told, std::vector<int32_t>(told.size(), 1));
    EXPECT_EQ(prog().view.paints, paints) << "the window's paint waited for the job";
    v->client()->repaint();
    EXPECT_EQ(prog().view.paints, paints + 1);
    ASSERT_EQ(printer_.jobs.size(), 1u);
    EXPECT_GT(dark(printer_.jobs[0][0]), 0);
}

TEST_F(PrintTest, ACancelWhileAPageIsDrawnStopsItAndAbandonsTheJob) {
    for (uint16_t id = 1; id <= 40; ++id) object_at(id, 150 * (id % 8) - 600, 150 * (id / 8) - 400);
    view();
    ASSERT_TRUE(open());
    int calls = 0;
    const PrintOutcome out = print_job(
        prog(), printer_, 1, 0, "title", [&](int32_t, int32_t) { return ++calls < 3; }, std::chrono::milliseconds(0));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, "Printing cancelled after 0 of 1 pages");
    EXPECT_EQ(calls, 3) << "nothing is asked once the user cancelled";
    EXPECT_EQ(printer_.aborted, 1);
    EXPECT_TRUE(printer_.jobs.empty());
}

TEST_F(PdfPrintTest, APdfPrintCancelledHalfWayKeepsTheEarlierFileAndADoneOneReplacesIt) {
    // The PDF is written beside the file and put in its place only when the
    // job has ended whole.
    for (uint16_t id = 1; id <= 40; ++id) object_at(id, 150 * (id % 8) - 600, 150 * (id / 8) - 400);
    view();
    ASSERT_TRUE(open());
    const std::string file = path("plan.pdf");
    const std::string earlier = "the user's earlier file";
    write_whole_file(file, earlier);
    device_.set_file_name(file);
    const QStringList before = QDir(home_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    int calls = 0;
    const PrintOutcome cancelled = print_job(
        prog(), device_, 2, 0, "title", [&](int32_t, int32_t) { return ++calls < 4; }, std::chrono::milliseconds(0));
    EXPECT_FALSE(cancelled.ok);
    EXPECT_TRUE(read_whole_file(file) == earlier) << "the earlier file stays as it was";
    EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
    EXPECT_EQ(device_.file_name(), file) << "the printer keeps the file's own name";

    const PrintOutcome done = print_job(prog(), device_, 2, 0, "title");
    EXPECT_TRUE(done.ok);
    EXPECT_TRUE(read_whole_file(file).starts_with("%PDF"));
    EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
    device_.set_file_name({});
}

TEST_F(PdfPrintTest, APdfPrintedIntoAFolderNoDocumentIsInClearsItOfWhatAKilledPrintLeftThere) {
    object_at(1, 0, 0);
    view();
    ASSERT_TRUE(open());
    // A print job killed before its end left its temporary file.
    QTemporaryDir elsewhere;
    const QString leftover =
        elsewhere.filePath("plan.pdf.vornpad-save-" + QString::number(test::ended_process()) + "-a1B2c3");
    write_whole_file(from_qstring(leftover), "%PDF- half a job");
    test::written_ago(from_qstring(leftover), test::long_ago);
    device_.set_file_name(from_qstring(elsewhere.filePath("plan.pdf")));

    EXPECT_TRUE(print_job(prog(), device_, 1, 0, "title").ok);

    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"plan.pdf"});
    device_.set_file_name({});
}

// What the screen shows, the paper shows. On the document's navy sheet a
// white link, a white link label and a white text show; on a page printed
// white they print black, but only where they lie on the paper: a white
// label inside a navy box stays white, and so does a white link on the navy
// page printed without White Background.
TEST_F(PrintTest, WhiteLinesAndTextsOnAWhitePagePrintBlackWhereTheyLieOnThePaper) {
    doc_set_param(prog(), param_background_colour, 1);
    const auto white_box = [&](uint16_t id, int32_t x, int32_t y) {
        object(id).label("Event " + std::to_string(id)).at(x, y).size(15).shape(obj_shape_box).colour(15).add_to(
            prog().doc);
    };
    const auto link = [&](uint16_t from, uint16_t to, int32_t style, std::string label) {
        BRec b;
        b.from = from;
        b.to = to;
        b.route_style = style;
        b.colour_label_pos = 15;
        b.label = std::move(label);
        prog().doc.b.append(b);
    };
    // A white link, a labelled link drawn without a line, a white text, and
    // a navy box with its white label.
    white_box(1, -500, 300);
    white_box(2, 500, 300);
    link(1, 2, 0, "");
    white_box(3, -500, 100);
    white_box(4, 500, 100);
    link(3, 4, int32_t(PenStyle::null), "12 walls");
    object(5).label("Press F10").at(0, -100).size(15).shape(obj_shape_symbol).colour(15).add_to(prog().doc);
    doc_set_param(prog(), param_no_symbol_shadow, 1);  // the white text alone
    object(6).label("Walls up").at(0, -300).size(15).shape(obj_shape_box).colour(1).add_to(prog().doc);
    doc_set_param(prog(), param_print_scale, 100);

    struct Case {
        const char* what;
        bool white_background;
        Rct where;   // the part of the page looked at, in diagram units
        bool black;  // black ink shows there; else white does
    };
    const Case cases[] = {
        {"a white link prints black", true, {-330, 310, -230, 290}, true},
        {"a white link label prints black", true, {-250, 180, 250, 20}, true},
        {"a white text prints black", true, {-250, -40, 250, -160}, true},
        {"a white label on a navy box stays white", true, {-60, -285, 60, -315}, false},
        {"a white link on the navy page stays white", false, {-330, 310, -230, 290}, false},
    };
    view();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printer_.jobs.clear();
        Dialog* d = open();
        ASSERT_TRUE(d);
        if (!c.white_background) click(*d, print_white_check);
        QImage measure(printer_.page_size(), QImage::Format_RGB32);
        DrawContext dc(&measure);
        PaintTarget target{dc, paint_printer, printer_.page_size()};
        ASSERT_TRUE(view_setup_mapping(prog(), target, LevelShift{}, PagePlacement{1, 0.5, 0.5}));
        const QRect area = device_rect(dc.mapping().to_device(c.where));
        print(*d, print_layout_1x1, 1);
        ASSERT_EQ(printer_.jobs.size(), 1u);
        const QImage part = printer_.jobs[0][0].copy(area);
        int64_t black = 0, white = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                const int grey = qGray(part.pixel(x, y));
                black += grey < 100 && qBlue(part.pixel(x, y)) < 100;
                white += grey > 200;
            }
        if (c.black) EXPECT_GT(black, 0);
        else EXPECT_GT(white, 0);
    }
}

TEST_F(PrintTest, UntickingWhiteBackgroundShowsTheDocumentsColour) {
    doc_set_param(prog(), param_background_colour, 1);
    view();
    const QRgb own = corner();
    Dialog* d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(corner(), qRgb(255, 255, 255));
    click(*d, print_white_check);
    EXPECT_FALSE(prog().print_preview.white_background);
    EXPECT_EQ(corner(), own);
    click(*d, print_white_check);
    EXPECT_EQ(corner(), qRgb(255, 255, 255));
}

TEST_F(PrintTest, InvertOnceThenCancelRestoresTheInversion) {
    view();
    Dialog* d = open();
    ASSERT_TRUE(d);
    click(*d, print_invert_check);
    EXPECT_EQ(menu_is_checked(prog(), mid_invert), 1);
    click(*d, 2);
    EXPECT_EQ(menu_is_checked(prog(), mid_invert), 0);
    EXPECT_EQ(doc_get_param(prog().doc, param_invert_colours), 0);
}

TEST_F(PrintTest, AStoredScaleBelowTenFitsTheView) {
    object_at(1, 400, 200);
    object_at(2, -400, -100);
    view();
    Dialog* d = open();
    ASSERT_TRUE(d);
    const int32_t fitted = zoom();
    click(*d, 2);
    doc_set_param(prog(), param_print_scale, 5);
    view();
    ASSERT_TRUE(open());
    EXPECT_EQ(zoom(), fitted);
}

TEST_F(PrintTest, OkKeepsScaleAndOrientationForTheNextOpening) {
    view();
    Dialog* d = open();
    ASSERT_TRUE(d);
    click(*d, print_portrait_button);
    EXPECT_FALSE(printer_.landscape);
    choose(*d, print_scale_box, 149);
    EXPECT_EQ(zoom(), 150);
    click(*d, 1);
    EXPECT_EQ(doc_get_param(prog().doc, param_print_scale), 150);
    EXPECT_EQ(doc_get_param(prog().doc, param_print_portrait), 1);
    d = open();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->is_checked(print_portrait_button));
    EXPECT_EQ(zoom(), 150);
}

TEST_F(PrintTest, ATypedScaleOutOfRangeSaysSoAndKeepsTheZoom) {
    view();
    Dialog* d = open();
    ASSERT_TRUE(d);
    // Every keystroke is checked: "276" applies 2 %, then 27 %, then says no.
    struct Case {
        const char* text;
        int32_t zoom_after;  // 0: the zoom before typing
    };
    for (const Case& c : {Case{"0", 0}, Case{"abc", 0}, Case{"276", 27}}) {
        erase_all(*d, print_scale_box);
        const int32_t before = zoom();
        boxes().shown.clear();
        type(*d, print_scale_box, c.text);
        ASSERT_FALSE(boxes().texts().empty()) << c.text;
        EXPECT_EQ(boxes().texts().back(), "Must be 1 to 275") << c.text;
        EXPECT_EQ(zoom(), c.zoom_after ? c.zoom_after : before) << c.text;
    }
    erase_all(*d, print_scale_box);
    type(*d, print_scale_box, "275");
    EXPECT_EQ(zoom(), 275);
}

TEST_F(PrintTest, SavingDuringThePreviewWritesTheDocumentsOwnBackground) {
    doc_set_param(prog(), param_background_colour, 4);
    doc_set_param(prog(), param_background_pattern, 3);
    view();
    ASSERT_TRUE(open());
    send(mid_save);
    const std::string saved = read_whole_file(current());
    EXPECT_NE(saved.find("p_(1,4)"), std::string::npos);
    EXPECT_NE(saved.find("p_(7,3)"), std::string::npos);
    EXPECT_EQ(saved.find("p_(1,15)"), std::string::npos);
}

TEST_F(PrintTest, PrintWhileZoomIsOpenDoesNothing) {
    view();
    app_send_menu_command(prog(), mid_zoom);
    ASSERT_FALSE(app_find_modeless_dialogs(prog(), dlg_zoom).empty());
    EXPECT_FALSE(open());
    EXPECT_FALSE(prog().print_preview.open);
}

TEST_F(PrintTest, ASecondPrintCommandOpensNoSecondDialog) {
    view();
    Dialog* d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(open(), d);
    EXPECT_EQ(app_find_modeless_dialogs(prog(), dlg_print).size(), 1u);
}

// The Print dialog shows the page frame without moving the view for good:
// left without printing (Cancel, Esc, the close box) it gives the view back
// as it was, pixel for pixel, also the first time a document is printed,
// when the preview fits the diagram into the frame and centres it there.
TEST_F(PrintTest, LeavingThePrintDialogWithoutPrintingLeavesTheViewAsItWas) {
    struct Way {
        const char* name;
        std::function<void(Dialog&)> leave;
    };
    const Way ways[] = {
        {"Cancel", [](Dialog& d) { click(d, 2); }},
        {"Esc",
         [](Dialog& d) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&d, &esc);
         }},
        {"the close box", [](Dialog& d) { d.close(); }},
    };
    int copies = 0;
    for (const char* name : {"newname.vrn", "compute.vrn", "worldmap.vrn"}) {
        const std::string file = path("view" + std::to_string(++copies) + ".vrn");
        std::filesystem::copy_file(std::filesystem::path(VORNPAD_DATA_DIR) / name, file);
        ASSERT_EQ(file_open_document(prog(), file), OpenResult::opened) << name;
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(name) + ", " + way.name);
            const QImage before = canvas();
            const ViewPosition at = view_get_position(prog());
            Dialog* d = open();
            ASSERT_TRUE(d);
            way.leave(*d);
            QCoreApplication::processEvents();
            ASSERT_FALSE(print_dialog());
            EXPECT_EQ(view_get_position(prog()).x, at.x);
            EXPECT_EQ(view_get_position(prog()).y, at.y);
            EXPECT_EQ(view_get_position(prog()).zoom, at.zoom);
            const QImage after = canvas();
            ASSERT_EQ(after.size(), before.size());
            int64_t differ = 0;
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x) differ += after.pixel(x, y) != before.pixel(x, y);
            EXPECT_EQ(differ, 0) << "pixels the view shows otherwise than before";
        }
    }
}

}  // namespace
}  // namespace vp::test
