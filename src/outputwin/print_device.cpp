#include "outputwin/print_device.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

#include "formats/codec.h"
#include "formats/facts.h"
#include "formats/whole_file.h"
#include "platform/printing.h"

namespace vp {

QtPrintDevice::QtPrintDevice(QPrinter& printer) : printer_(printer) {}

QtPrintDevice::~QtPrintDevice() {
    if (painter_) abort_job();
}

QSize QtPrintDevice::page_size() {
    if (!printer_.isValid()) return {};
    return printer_.pageLayout().paintRectPixels(printer_.resolution()).size();
}

int32_t QtPrintDevice::resolution() { return printer_.resolution(); }

void QtPrintDevice::set_landscape(bool landscape) {
    printer_.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool QtPrintDevice::writes_file() { return printer_writes_file(printer_); }

std::string QtPrintDevice::file_name() { return path_from_qstring(printer_.outputFileName()); }

void QtPrintDevice::set_file_name(const std::string& name) {
    // Naming no file on a PDF printer must not turn it into a system printer.
    const bool pdf = printer_.outputFormat() == QPrinter::PdfFormat;
    printer_.setOutputFileName(path_to_qstring(name));
    if (pdf) printer_.setOutputFormat(QPrinter::PdfFormat);
}

bool QtPrintDevice::begin_job(const std::string& title) {
    if (painter_) {
        error_ = "A print job is already running";
        return false;
    }
    printer_.setDocName(path_to_qstring(title));
    if (writes_file() && !file_name().empty()) {
        target_ = file_name();
        temporary_ = temporary_name_beside(target_);
        set_file_name(temporary_);
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&printer_)) {
        painter_.reset();
        drop_temporary();
        error_ = writes_file() ? "Cannot write " + file_name() : "The printer cannot start the job";
        return false;
    }
    return true;
}

void QtPrintDevice::drop_temporary() {
    if (temporary_.empty()) return;
    QFile::remove(path_to_qstring(temporary_));
    set_file_name(target_);
    temporary_.clear();
    target_.clear();
}

QPainter* QtPrintDevice::page_painter() { return painter_.get(); }

bool QtPrintDevice::new_page() {
    if (!painter_ || !printer_.newPage()) {
        error_ = "The printer cannot start a page";
        return false;
    }
    return true;
}

bool QtPrintDevice::end_job() {
    if (!painter_) return false;
    const bool ok = painter_->end();
    painter_.reset();
    if (!ok) {
        drop_temporary();
        error_ = "The printer cannot finish the job";
        return false;
    }
    if (temporary_.empty()) return true;
    const std::string target = target_, temporary = temporary_;
    set_file_name(target);
    temporary_.clear();
    target_.clear();
    try {
        put_in_place(temporary, target);
    } catch (const FactError&) {
        error_ = "Cannot write " + target;
        return false;
    }
    return true;
}

void QtPrintDevice::abort_job() {
    if (!painter_) return;
    printer_.abort();
    if (painter_->isActive()) painter_->end();
    painter_.reset();
    drop_temporary();
}

}  // namespace vp
