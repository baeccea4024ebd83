// The program's one printer, kept for the run: Print Setup chooses it and
// every print uses it. A system (CUPS) printer is used when there is one;
// without one the printer writes a PDF file, which Qt can always do.
#pragma once

class QPrinter;

namespace vp {

// The printer of the run, made at the first use: the system's default
// printer, or PDF output when the system has no printer.
QPrinter& program_printer();

// Whether the printer writes a PDF file rather than printing on a device.
bool printer_writes_file(const QPrinter& printer);

}  // namespace vp
