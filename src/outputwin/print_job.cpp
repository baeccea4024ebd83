#include "outputwin/print_job.h"

#include <QPainter>

#include <future>

#include "output/print_layout.h"
#include "outputwin/context.h"
#include "outputwin/print_device.h"
#include "platform/draw_context.h"
#include "view/view_paint.h"

namespace vp {

namespace {

// Draws the page; still_wanted is asked by time while it draws, and once it
// answers false the rest of the page draws nothing.
void paint_page(OutputwinContext& p, PrintDevice& device, const PrintedPage& page,
                const std::function<bool()>& still_wanted, std::chrono::milliseconds interval) {
    QPainter* painter = device.page_painter();
    if (!painter) return;
    // The page shows its own part of the frame only: a printer's painter
    // also reaches the page's margins, where the neighbouring part of the
    // diagram would be drawn again.
    painter->setClipRect(QRect(QPoint(0, 0), device.page_size()));
    DrawContext dc(*painter);
    dc.set_pacer(
        [&dc, &still_wanted] {
            if (!still_wanted()) dc.set_drawing_suppressed(true);
        },
        interval);
    PaintTarget target{dc, paint_printer, device.page_size()};
    const PartPlacement& at = page.placement;
    view_paint(p, target, PagePlacement{at.magnification, at.x_shift, at.y_shift});
}

// Ends the job on a thread of its own. A printer ends a job by writing out
// the pages it holds (a PDF file compresses them and embeds the fonts),
// which for a large diagram takes longer than the program may go without
// answering; meanwhile the progress is told by time, so that events run. A
// cancel at that point comes too late: the job is ended all the same.
bool end_answering(PrintDevice& device, const std::function<bool()>& still_wanted,
                   std::chrono::milliseconds interval) {
    std::future<bool> ended = std::async(std::launch::async, [&device] { return device.end_job(); });
    // Told at once too: the page's paint last told it up to an interval ago.
    do still_wanted();
    while (ended.wait_for(interval) != std::future_status::ready);
    return ended.get();
}

PrintOutcome stopped(PrintDevice& device, int32_t done, int32_t page, std::string why) {
    device.abort_job();
    return {false, done, "Printing stopped at page " + std::to_string(page) + ": " + why, device.unwritten_file()};
}

}  // namespace

PrintOutcome print_job(OutputwinContext& p, PrintDevice& device, int32_t copies, int32_t layout,
                       const std::string& title, const PrintProgress& progress, std::chrono::milliseconds interval) {
    // The view window paints again once the job is over.
    const DiagramPaintScope printing(p);
    const std::vector<PrintedPage> pages = print_pages(copies, layout);
    const int32_t total = int32_t(pages.size());
    const bool job_per_page = !device.writes_file();
    int32_t done = 0;
    bool cancelled = false;
    int32_t number = 0;
    // Asked before each page and by time while it is drawn; a cancel stands.
    const std::function<bool()> still_wanted = [&] {
        if (!cancelled && progress && !progress(number, total)) cancelled = true;
        return !cancelled;
    };
    const auto cancel = [&] {
        device.abort_job();
        return PrintOutcome{false, done, "Printing cancelled after " + std::to_string(done) + " of " +
                                             std::to_string(total) + " pages",
                            std::nullopt};
    };
    const auto failed = [&device] {
        return PrintOutcome{false, 0, "Printing failed: " + device.last_error(), device.unwritten_file()};
    };
    if (!job_per_page && !device.begin_job(title)) return failed();
    for (int32_t i = 0; i < total; ++i) {
        number = i + 1;
        if (!still_wanted()) return cancel();
        if (job_per_page) {
            if (!device.begin_job(title)) return stopped(device, done, number, device.last_error());
        } else if (i > 0 && !device.new_page()) {
            return stopped(device, done, number, device.last_error());
        }
        paint_page(p, device, pages[size_t(i)], still_wanted, interval);
        if (cancelled) return cancel();
        if (job_per_page && !end_answering(device, still_wanted, interval))
            return stopped(device, done, number, device.last_error());
        ++done;
    }
    if (!job_per_page && !end_answering(device, still_wanted, interval)) return failed();
    return {true, done, {}, {}};
}

}  // namespace vp
