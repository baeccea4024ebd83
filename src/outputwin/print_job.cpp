#include "outputwin/print_job.h"

#include <QPainter>

#include "output/print_layout.h"
#include "outputwin/context.h"
#include "outputwin/print_device.h"
#include "platform/draw_context.h"
#include "view/view_paint.h"

namespace vp {

namespace {

void paint_page(OutputwinContext& p, PrintDevice& device, const PrintedPage& page) {
    QPainter* painter = device.page_painter();
    if (!painter) return;
    DrawContext dc(*painter);
    PaintTarget target{dc, paint_printer, device.page_size()};
    const PartPlacement& at = page.placement;
    view_paint(p, target, PagePlacement{at.magnification, at.x_shift, at.y_shift});
}

PrintOutcome stopped(PrintDevice& device, int32_t done, int32_t page, std::string why) {
    device.abort_job();
    return {false, done, "Printing stopped at page " + std::to_string(page) + ": " + why};
}

}  // namespace

PrintOutcome print_job(OutputwinContext& p, PrintDevice& device, int32_t copies, int32_t layout,
                       const std::string& title, const PrintProgress& progress) {
    const std::vector<PrintedPage> pages = print_pages(copies, layout);
    const int32_t total = int32_t(pages.size());
    const bool job_per_page = !device.writes_file();
    int32_t done = 0;
    if (!job_per_page && !device.begin_job(title)) return {false, 0, "Printing failed: " + device.last_error()};
    for (int32_t i = 0; i < total; ++i) {
        const int32_t number = i + 1;
        if (progress && !progress(number, total)) {
            device.abort_job();
            return {false, done, "Printing cancelled after " + std::to_string(done) + " of " +
                                     std::to_string(total) + " pages"};
        }
        if (job_per_page) {
            if (!device.begin_job(title)) return stopped(device, done, number, device.last_error());
        } else if (i > 0 && !device.new_page()) {
            return stopped(device, done, number, device.last_error());
        }
        paint_page(p, device, pages[size_t(i)]);
        if (job_per_page && !device.end_job()) return stopped(device, done, number, device.last_error());
        ++done;
    }
    if (!job_per_page && !device.end_job()) return {false, 0, "Printing failed: " + device.last_error()};
    return {true, done, {}};
}

}  // namespace vp
