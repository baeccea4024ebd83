/*
 * A function-local static holds the printer, so the first call builds it and later callers share
 * its settings.
 */
#include "platform/printing.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace vp {

QPrinter& program_printer() {
    static std::unique_ptr<QPrinter> printer = [] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (QPrinterInfo::availablePrinters().isEmpty()) p->setOutputFormat(QPrinter::PdfFormat);
        return p;
    }();
    return *printer;
}

bool printer_writes_file(const QPrinter& printer) {
    // A device printer with an output file name counts too.
    return printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}

}  // namespace vp
