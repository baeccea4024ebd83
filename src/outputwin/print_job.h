// The print job: every page of every copy drawn by the view's own paint on
// the printer, one job per page on a printer, one document of all pages in
// a PDF file. A failure or a cancel abandons the job in progress, so that a
// later print can start, and says what happened.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "outputwin/print_device.h"

namespace vp {

struct OutputwinContext;

struct PrintOutcome {
    bool ok = true;
    int32_t pages = 0;    // pages finished
    std::string message;  // what stopped the print, in UTF-8 (it may name the file)
    // The file the print could not write and why, when that stopped it.
    std::optional<UnwrittenFile> unwritten;
};

// Told before each page (from 1) of total, and again every interval (below)
// while that page is drawn and while the job is ended, so that the program
// answers during a long page; answers false when the user cancelled. A
// cancel during a page draws nothing more of it and abandons the job.
using PrintProgress = std::function<bool(int32_t page, int32_t total)>;
inline constexpr std::chrono::milliseconds print_progress_interval{50};

// Prints copies of the layout's pages of the preview's frame under title.
// Only while the Print dialog is open: the frame is the preview's.
PrintOutcome print_job(OutputwinContext& p, PrintDevice& device, int32_t copies, int32_t layout,
                       const std::string& title, const PrintProgress& progress = {},
                       std::chrono::milliseconds interval = print_progress_interval);

}  // namespace vp
