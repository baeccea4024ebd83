/*
 * Runs one print job at a time on a Qt printer. When the printer writes a named file, begin_job
 * points it at a memory file and keeps the real name in target_; pages are then drawn through
 * painter_, whose presence marks a running job. end_job finishes the drawing and hands the bytes
 * to write_target, which checks them and writes the real file. Failure and abort paths go through
 * drop_memory_file, which gives the printer its own file name back.
 */
#include "outputwin/print_device.h"

#include <QPainter>
#include <QPrinter>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include "formats/codec.h"
#include "formats/facts.h"
#include "formats/pdf_check.h"
#include "formats/whole_file.h"
#include "platform/printing.h"

namespace vp {

QtPrintDevice::QtPrintDevice(QPrinter& printer) : printer_(printer) {}

QtPrintDevice::~QtPrintDevice() {
    if (painter_) abort_job();
}

QSize QtPrintDevice::page_size() {
    if (!printer_.isValid()) return {};
    // The size follows the resolution: a printable width of 8 inches at 600 pixels per inch gives
    // 4800.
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
    // Setting the name can itself change the output format, so the format is read before this call
    // and put back after it.
    printer_.setOutputFileName(path_to_qstring(name));
    if (pdf) printer_.setOutputFormat(QPrinter::PdfFormat);
}

bool QtPrintDevice::begin_job(const std::string& title) {
    if (painter_) {
        error_ = "A print job is already running";
        return false;
    }
    // Otherwise a file error of an earlier job would be reported for this one.
    unwritten_.reset();
    printer_.setDocName(path_to_qstring(title));
    if (writes_file() && !file_name().empty()) {
        target_ = file_name();
        // The printer writes into a file of this process's memory, named to
        // it through the process's own table of open files.
        memory_file_ = ::memfd_create("vornpad-print", MFD_CLOEXEC);
        if (memory_file_ < 0) {
            unwritten_ = UnwrittenFile{target_, file_error_number(target_, errno, true)};
            target_.clear();
            error_ = "Cannot write " + file_name();
            return false;
        }
        // Descriptor 7, for example, becomes "/proc/self/fd/7"; target_ must already hold the real
        // name, since file_name() now returns this one.
        set_file_name("/proc/self/fd/" + std::to_string(memory_file_));
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&printer_)) {
        painter_.reset();
        // Comes before the message, so that file_name() names the user's file again.
        drop_memory_file();
        error_ = writes_file() ? "Cannot write " + file_name() : "The printer cannot start the job";
        return false;
    }
    return true;
}

void QtPrintDevice::drop_memory_file() {
    if (memory_file_ < 0) return;
    ::close(memory_file_);
    memory_file_ = -1;
    set_file_name(target_);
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

bool QtPrintDevice::write_target() {
    // Copied because drop_memory_file clears target_.
    const std::string target = target_;
    std::string pdf;
    try {
        pdf = read_whole_file("/proc/self/fd/" + std::to_string(memory_file_));
    } catch (const FactError&) {
        pdf.clear();
    }
    // Only after the read, as closing the descriptor gives up the memory.
    drop_memory_file();
    // The printer does not tell when it could not write all of the file.
    if (!pdf_is_whole(pdf)) {
        error_ = "Cannot write " + target + ": the printer did not finish the file";
        return false;
    }
    try {
        write_whole_file(target, pdf);
    } catch (const FactError& e) {
        unwritten_ = UnwrittenFile{target, e.number()};
        error_ = "Cannot write " + target;
        return false;
    }
    return true;
}

// print_job calls this on a second thread while its own thread keeps handling events.
bool QtPrintDevice::end_job() {
    if (!painter_) return false;
    const bool ok = painter_->end();
    painter_.reset();
    if (!ok) {
        drop_memory_file();
        error_ = "The printer cannot finish the job";
        return false;
    }
    return memory_file_ < 0 || write_target();
}

void QtPrintDevice::abort_job() {
    if (!painter_) return;
    printer_.abort();
    if (painter_->isActive()) painter_->end();
    painter_.reset();
    // The memory is dropped without write_target, so the target file stays untouched.
    drop_memory_file();
}

}  // namespace vp
