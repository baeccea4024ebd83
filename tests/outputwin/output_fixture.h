// The started program with a recording printer in place of the program's,
// for the tests of printing and slide shows.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/commands_fixture.h"
#include "outputwin/print_device.h"
#include "view/view_events.h"
#include "view/view_position.h"
#include "view/view_widget.h"

namespace vp::test {

// A printer that keeps every page of every job as an image. It can be told
// to refuse the job or the page with a given number (from 1).
class RecordingPrinter : public PrintDevice {
public:
    QSize page{1000, 700};
    bool landscape = true;
    bool file = false;
    std::string name;
    int32_t refuse_job = 0;
    std::vector<std::vector<QImage>> jobs;
    std::vector<std::string> titles;
    int32_t aborted = 0;

    QSize page_size() override { return landscape ? page : page.transposed(); }
    // A page of 10 by 7 inches.
    int32_t resolution() override { return 100; }
    void set_landscape(bool l) override { landscape = l; }
    bool writes_file() override { return file; }
    std::string file_name() override { return name; }
    void set_file_name(const std::string& n) override { name = n; }
    bool begin_job(const std::string& title) override {
        if (int32_t(jobs.size()) + 1 == refuse_job) return false;
        jobs.emplace_back();
        titles.push_back(title);
        start_page();
        return true;
    }
    QPainter* page_painter() override { return painter_.get(); }
    bool new_page() override {
        painter_.reset();
        start_page();
        return true;
    }
    bool end_job() override {
        painter_.reset();
        return true;
    }
    void abort_job() override {
        if (!painter_) return;
        painter_.reset();
        jobs.pop_back();
        ++aborted;
    }
    std::string last_error() override { return "the printer is out of paper"; }
    std::optional<UnwrittenFile> unwritten_file() override { return std::nullopt; }

private:
    void start_page() {
        jobs.back().emplace_back(page_size(), QImage::Format_RGB32);
        jobs.back().back().fill(Qt::white);
        painter_ = std::make_unique<QPainter>(&jobs.back().back());
    }
    std::unique_ptr<QPainter> painter_;
};

// The program's printer over a Qt printer that writes PDF files, as it does
// without a system printer.
struct PdfPrinter {
    PdfPrinter() { pdf.setOutputFormat(QPrinter::PdfFormat); }
    QPrinter pdf{QPrinter::HighResolution};
    QtPrintDevice device{pdf};
};

class OutputTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        held_device_ = std::exchange(prog().services.print_device, &printer_);
    }
    void TearDown() override {
        while (Dialog* d = print_dialog()) d->destroy();
        // The program's own device again, as the program holds it.
        prog().services.print_device = held_device_;
    }
    PrintDevice* held_device_ = nullptr;
    // The open Print dialog, or null.
    Dialog* print_dialog() {
        const std::vector<QWidget*> open = app_find_modeless_dialogs(prog(), dlg_print);
        return open.empty() ? nullptr : Dialog::of(open.front());
    }
    // The view shown at its size and painted as it now is.
    ViewWidget* view() {
        window_->resize(900, 700);
        window_->show();
        auto* v = dynamic_cast<ViewWidget*>(view_get_view_inst(prog()));
        if (!v) return nullptr;
        v->invalidate();
        v->client()->grab();
        return v;
    }
    QImage canvas() {
        ViewWidget* v = view();
        return v ? v->canvas().image().copy() : QImage();
    }
    int32_t zoom() { return view_get_position(prog()).zoom_percent; }
    // Dark pixels of an image.
    static int64_t dark(const QImage& image) {
        int64_t n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) ++n;
        return n;
    }
    RecordingPrinter printer_;
};

}  // namespace vp::test
