#include "util/errors.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <optional>
#include <vector>

#include "formats/codec.h"
#include "formats/data_limits.h"
#include "formats/facts.h"
#include "platform/message_box.h"
#include "util/context.h"
#include "util/format.h"
#include "util/paths.h"
#include "util/tool_tip.h"

namespace vp {
namespace {

// The other two kinds of the section the error-text file belongs to. A line
// of either kind is valid in the file, but the report has no use for it:
// reading error texts must not change the remembered dialog places or the
// random numbers, so these lines are read and dropped.
struct DlgRectLine {
    static constexpr std::string_view fact_name = "dlg_rect_";
    int32_t dlg_id = 0, kind = 0, left = 0, top = 0, right = 0, bottom = 0;
    auto fields() { return std::tie(dlg_id, kind, left, top, right, bottom); }
    auto fields() const { return std::tie(dlg_id, kind, left, top, right, bottom); }
};

struct LastRandomLine {
    static constexpr std::string_view fact_name = "last_random_";
    int32_t n = 0;
    auto fields() { return std::tie(n); }
    auto fields() const { return std::tie(n); }
};

using ErrorFileSection = FactSection<DlgRectLine, ErrTextRec, LastRandomLine>;

// The reports kept while a DeferredReports scope is open, and how deep the
// scopes are nested.
// A report's text: the program's 8-bit text, or UTF-8 when it names a file.
struct Report {
    std::string text;
    bool utf8 = false;
};

int deferral_depth = 0;
std::vector<Report> deferred;

void show_error(Report report) {
    if (deferral_depth > 0) {
        deferred.push_back(std::move(report));
        return;
    }
    if (report.utf8)
        msgbox_error_utf8(report.text);
    else
        msgbox_error(report.text);
}

void hide_tool_tip() {
    if (!util_has_context()) return;
    if (ToolTipService* tip = util_context().services.tool_tip) tip->tip_hide();
}

// Reads the error texts; false when the file cannot be had whole.
bool load_error_texts(FactTable<ErrTextRec>& table) {
    if (!util_has_context()) return false;
    try {
        dlgs_read_error_texts(dlgs_error_file_path(), table);
        return true;
    } catch (const std::exception&) {
        // A missing, unreadable or damaged file, or one too large to hold:
        // the report goes on without texts.
        return false;
    }
}

// Lets waiting paint and timer events run before the box takes over; the
// user's keys and clicks wait, so that no command runs in the middle of a
// report.
void process_waiting_events() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

std::string dlgs_error_file_path() { return file_program_read_path(util_context(), dlgs_error_file_name); }

void dlgs_read_error_texts(const std::string& path, FactTable<ErrTextRec>& table) {
    struct Sink {
        FactTable<ErrTextRec>& table;
        void operator()(ErrTextRec&& rec) { table.append(std::move(rec)); }
        void operator()(DlgRectLine&&) {}
        void operator()(LastRandomLine&&) {}
    } sink{table};
    ErrorFileSection::consult(path, sink, data_limit_error_texts);
}

namespace {

// Shows message, followed by the number and the text error.txt gives for it
// when err_no is not 0; filled fills that text as the message was filled.
template <class Fill>
void report_filled(const std::string& message, const Fill& filled, int err_no, bool name) {
    hide_tool_tip();
    if (err_no == 0) {
        show_error({message, name});
        return;
    }
    // The texts live only for this report: the table goes with it.
    FactTable<ErrTextRec> texts;
    if (!load_error_texts(texts)) {
        show_error({std::string(dlgs_cannot_load_error_file)});
    } else {
        if (deferral_depth == 0) process_waiting_events();
        if (const ErrTextRec* rec = texts.first([&](const ErrTextRec& r) { return r.err_no == err_no; })) {
            show_error({util_format("%s ErrNo=% %s", {message, err_no, filled(rec->text)}), name});
            return;
        }
    }
    show_error({util_format("%s ErrNo=%", {message, err_no}), name});
}

// The report of dlgs_error; with a name for its argument, the texts around
// the name (the format and the error text, the program's 8-bit text) are
// taken to UTF-8 with it.
void report_error(std::string_view format, std::string_view arg, int err_no, bool name) {
    const auto filled = [&](std::string_view f) {
        return name ? util_format(cp1252_to_utf8(f), {arg}) : util_format(f, {arg});
    };
    report_filled(filled(format), filled, err_no, name);
}

}  // namespace

std::string dlgs_size_text(uint64_t bytes) {
    if (bytes % mib == 0) return util_format("% MiB", {int64_t(bytes / mib)});
    return util_format("% bytes", {int64_t(bytes)});
}

void dlgs_error(std::string_view format, std::string_view arg, int err_no) { report_error(format, arg, err_no, false); }

void dlgs_error_utf8(std::string_view format, std::string_view name, int err_no) {
    report_error(format, name, err_no, true);
}

void dlgs_file_error(std::string_view format, std::string_view name, const FactError& e) {
    if (!e.backup().empty()) {
        // The error text is the copy's.
        const std::string message = util_format(cp1252_to_utf8(dlgs_backup_refused_format), {name, e.backup()});
        report_filled(message, [&](std::string_view f) { return util_format(cp1252_to_utf8(f), {e.backup()}); },
                      e.number(), true);
        return;
    }
    if (e.size_limit() == 0) return report_error(format, name, e.number(), true);
    // A file too large for its reader: the error text names the limit.
    const std::string limit = dlgs_size_text(e.size_limit());
    report_filled(util_format(cp1252_to_utf8(format), {name}),
                  [&](std::string_view f) { return util_format(cp1252_to_utf8(f), {limit}); }, e.number(), true);
}

DeferredReports::DeferredReports() { ++deferral_depth; }

DeferredReports::~DeferredReports() {
    if (--deferral_depth > 0 || deferred.empty()) return;
    std::vector<Report> reports;
    reports.swap(deferred);
    // Should another paint have begun by the time they come up (events are
    // processed inside some paints), they wait for that one's end.
    auto show_all = [reports = std::move(reports)] {
        for (const Report& r : reports) show_error(r);
    };
    // From the event loop, once the window has shown what was drawn; they
    // are dropped if their program ends first.
    if (!QCoreApplication::instance())
        show_all();
    else if (util_has_context())
        QTimer::singleShot(0, &util_context().report_owner, show_all);
    else
        QTimer::singleShot(0, QCoreApplication::instance(), show_all);
}

size_t deferred_report_count() { return deferred.size(); }

}  // namespace vp
