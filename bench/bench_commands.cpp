// Every command of the main window's menus and of a text window's menus,
// chosen as the user chooses it, on the largest documents the program
// holds, each beside the same command on the document at a tenth of the
// size, in a started program with a program folder of its own:
//
// - grid: 65,534 labelled objects on a grid, each linked to the next
//   (started_diagram.h); a tenth: 6,553.
// - grid_lower_seq: the same with a lower level shown (p_(65,1); level 2
//   is empty) and the sequence shown (Alt+Q) from the first object.
// - levels: 500 levels of 20 objects behind the current one, all shown
//   (levels_diagram.h); a tenth: 50.
// - formulas: a running total of 65,535 formula rows (document_texts.h);
//   a tenth: 6,553.
// - text: a text of 60 MB in lines of words, in a text window opened on
//   its file over a small diagram; a tenth: 6 MB.
//
// The commands are the items of the menu tables (resources/menus): the main
// menu (the text window's menu bar is the same table) and, for the text
// window, its context menu, so that a new item is swept too. Exit is left
// out: it ends the program. Before each command every item of the current
// level is marked (Edit > Select current Level), or the whole text
// selected, and the clipboard holds a short text; a command the menu shows
// greyed there is not run (`greyed`). A dialog the command opens, modal or
// not, is ended by the bench once the program has been still for 100 ms:
// cancelled in each command's row, and in a row of its own (`/ok`) taken
// with its defaults (its OK) where the item opens a dialog ("...") and its
// main action writes nothing outside the document (Print, Print Setup,
// Save as and Encrypt are only opened and cancelled; the file choosers
// answer Cancel, the desktop opens nothing). After each command the program
// goes back to the document as it was opened: its windows and dialogs
// closed, its switches as they were, the document opened again where the
// command changed it, the view or the document's name. The row `open` is
// the start of the program on the document (for the text, the opening of
// its window), its first paint included.
//
// Each row prints the processor time from the choice of the command until
// the program is at rest again (`cpu_ms`: no timer of the view's work in
// turns runs and two slices of 50 ms in a row took under 5 ms), the longest
// time in between in which the event loop took no events (`wait_ms`, the
// meter of app/event_gaps.h that VORNPAD_EVENT_GAPS reports with), when a
// box of the work's progress with a Cancel first showed (`progress_ms`, -1
// for none), the same at a tenth of the size (`tenth_cpu_ms`,
// `tenth_wait_ms`), `ratio` (cpu_ms over tenth_cpu_ms), whether a dialog
// was up (`dialog`), and the machine's one-minute load. `flag` is 1 where
// the command waits more than 300 ms without showing its progress with a
// Cancel within 1 s (and then waiting at most 300 ms at a time), 2 where it
// costs more than 12 times its cost at a tenth of the size (only where it
// costs 50 ms or more: below that the rest detection's slices and the
// timers' ticks are of the order of the figure), 3 where both. A summary
// of the flagged rows and of the ten slowest of each document follows the
// rows.
//
// The rows of a document run in one program at each size, the tenth first,
// each program a child process of the bench: a command that runs longer
// than the limit of a row (60 s, --sweep_limit_s=N) is ended with its
// program and counted as over the limit (`over_limit`, flag 1), a command
// that ends its program as `flag` 4, and a new program goes on with the
// next row, so that a whole run takes minutes. --benchmark_filter selects
// rows (a document: --benchmark_filter=^grid/), and only those run.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/desktop_service.h"
#include "app/event_gaps.h"
#include "bench_main.h"
#include "commands/menu_refresh.h"
#include "document_texts.h"
#include "files/save.h"
#include "files/text_file_window_service.h"
#include "furniture/status_window.h"
#include "formats/command_ids.h"
#include "textwin/long_text.h"
#include "platform/choosers.h"
#include "platform/desktop_open.h"
#include "platform/dialogs.h"
#include "platform/menus.h"
#include "started_diagram.h"
#include "store/changed_flag.h"
#include "store/current_document.h"
#include "store/menu_state.h"
#include "textwin/hyper_editor.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "textwin/textwin_state.h"
#include "view/window_readers.h"

namespace vp {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double wait_bar_ms = 300, progress_bar_ms = 1000, ratio_bar = 12, ratio_floor_cpu_ms = 50;

// ---- the documents

enum class Holder { diagram, text_window };

struct SweepDocument {
    const char* name;
    int full, tenth;
    Holder holder;
    // The document's text (a .vrn, or the text window's file) at a size.
    std::function<std::string(int)> text;
    bool sequence_shown = false;
};

const std::vector<SweepDocument>& sweep_documents() {
    static const std::vector<SweepDocument> documents = {
        {"grid", 65534, 6553, Holder::diagram, [](int n) { return bench::grid_document(n); }},
        {"grid_lower_seq", 65534, 6553, Holder::diagram,
         [](int n) {
             // The sequence starts at the first object.
             return bench::grid_document(n) + fact_to_line(PRec{param_lower_levels_count, 1}) + "\n" +
                    fact_to_line(PRec{param_seq_start_object, 1}) + "\n";
         },
         true},
        {"levels", 500, 50, Holder::diagram, [](int n) { return bench::lower_levels_document(n, n); }},
        {"formulas", 65535, 6553, Holder::diagram, bench::formula_rows_document},
        {"text", 60'000'000, 6'000'000, Holder::text_window, [](int n) { return test::words_text(size_t(n)); }},
    };
    return documents;
}

// ---- the rows

struct Row {
    const SweepDocument* document;
    int32_t id = 0;      // the command; 0 for the document's opening
    bool take = false;   // its dialog taken with its defaults
    std::string name;    // the benchmark's name
};

// Dialogs whose main action writes outside the document: only opened and
// cancelled.
bool writes_outside(int32_t id) {
    return id == mid_print || id == mid_print_setup || id == mid_save_as || id == mid_encrypt;
}

// An item's text as a name: without its mnemonic and shortcut, blanks as _.
std::string item_name(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, text.find('\t')))
        if (c != '&') out += c == ' ' ? '_' : c;
    return out;
}

// The command items of the menus the document's window shows, in menu
// order, each with the text of the menu it stands in.
std::vector<std::pair<int32_t, std::string>> menu_items(Holder holder) {
    std::vector<std::pair<int32_t, std::string>> items;
    std::vector<int> templates = {menu_main};
    if (holder == Holder::text_window) templates.push_back(menu_text_context);
    for (int t : templates) {
        const MenuTemplate menu = load_menu_template(t);
        for (const MenuEntry& e : menu.entries) {
            if (e.kind != MenuEntryKind::item || e.id == mid_exit) continue;
            const MenuEntry* parent = menu.find(e.parent);
            const std::string where = parent ? item_name(parent->text) : "Context";
            items.emplace_back(e.id, where + ":" + item_name(e.text));
        }
    }
    return items;
}

std::vector<Row> rows_of(const SweepDocument& d) {
    std::vector<Row> rows = {Row{&d, 0, false, std::string(d.name) + "/open"}};
    for (const auto& [id, text] : menu_items(d.holder)) {
        const std::string name = std::string(d.name) + "/" + std::to_string(id) + "_" + text;
        rows.push_back(Row{&d, id, false, name});
        if (text.ends_with("...") && !writes_outside(id)) rows.push_back(Row{&d, id, true, name + "/ok"});
    }
    return rows;
}

// ---- what a row measures

struct Taken {
    double cpu_ms = 0, wall_ms = 0, wait_ms = 0;
    double progress_ms = -1;          // when a box of progress with Cancel first showed
    double wait_with_progress_ms = 0;  // the longest wait from then on
    bool dialog = false, greyed = false;
    bool over_limit = false;  // ended by the bench after the row's limit
    bool crashed = false;     // the program ended during the row
    double load = 0;
};

// A box of a long work's progress with its Cancel button, shown now.
bool progress_box_up() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QProgressDialog*>(w); box && box->isVisible())
            for (QPushButton* b : box->findChildren<QPushButton*>())
                if (b->isVisible()) return true;
    return false;
}

// The modal dialog up now, boxes of progress aside.
QWidget* modal_dialog() {
    QWidget* w = QApplication::activeModalWidget();
    return w && !qobject_cast<QProgressDialog*>(w) ? w : nullptr;
}

// The dialogs of the program's own tables that are open and not modal.
std::vector<QPointer<Dialog>> modeless_dialogs() {
    std::vector<QPointer<Dialog>> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible() && d->modeless() && !d->ended()) out.push_back(d);
    return out;
}

// Ends a dialog as the user does: its OK (take) or Cancel, else Esc.
void end_dialog(QWidget* w, bool take) {
    if (auto* d = qobject_cast<Dialog*>(w)) {
        const int id = take && d->has_control(1) ? 1 : 2;
        if (d->has_control(id))
            if (auto* b = qobject_cast<QAbstractButton*>(d->control(id)); b && b->isEnabled()) return b->click();
        return void(d->close());
    }
    if (auto* q = qobject_cast<QDialog*>(w)) return take ? q->accept() : q->reject();
    w->close();
}

// Whether the program's own work in turns is under way: the view lays out
// records at rest, or draws a paint in turns.
bool view_busy(Program& p) { return p.view.freshen_timer != 0 || p.view.paint_turns.timer != 0; }

// While a command runs: ends each modal dialog once the program has been
// still for 100 ms with it up (the first one taken with its defaults where
// the row says so), and a dialog that stays up after that a second later
// by closing it.
class DialogEnder {
public:
    DialogEnder(Program& p, bool take) : p_(p), take_(take) {
        timer_.setInterval(poll_ms);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    bool seen() const { return seen_; }

private:
    static constexpr int poll_ms = 20, still_polls = 5, stuck_ms = 1000;
    void poll() {
        QWidget* w = modal_dialog();
        const double cpu = bench::process_cpu_seconds();
        const bool still = (cpu - cpu_) * 1e3 < 2.0 && !view_busy(p_);
        cpu_ = cpu;
        if (!w) return;
        if (w != current_) {
            current_ = w;
            seen_ = true;
            quiet_ = 0;
            ended_at_.invalidate();
            return;
        }
        if (ended_at_.isValid()) {
            if (ended_at_.elapsed() > stuck_ms) w->close();
            return;
        }
        quiet_ = still ? quiet_ + 1 : 0;
        if (quiet_ < still_polls) return;
        end_dialog(w, take_ && !taken_);
        taken_ = true;
        ended_at_.start();
    }
    Program& p_;
    bool take_, taken_ = false, seen_ = false;
    QTimer timer_;
    QPointer<QWidget> current_;
    double cpu_ = bench::process_cpu_seconds();
    int quiet_ = 0;
    QElapsedTimer ended_at_;
};

// The meter of the event loop's waits, with the moment a box of progress
// first showed and the longest wait from then on.
class WaitWatch {
public:
    WaitWatch() : meter_([this](qint64 wait) { tick(wait); }) {}
    void start() {
        meter_.restart();
        progress_ms_ = -1;
        with_progress_ = 0;
    }
    void fill(Taken& t) const {
        t.wait_ms = double(meter_.longest_ms());
        t.progress_ms = progress_ms_;
        t.wait_with_progress_ms = double(with_progress_);
    }

private:
    void tick(qint64 wait) {
        if (progress_ms_ >= 0) with_progress_ = std::max(with_progress_, wait);
        else if (progress_box_up()) progress_ms_ = double(meter_.span_ms());
    }
    EventGapMeter meter_;
    double progress_ms_ = -1;
    qint64 with_progress_ = 0;
};

// Runs the events until the program is at rest: no modal dialog, box of
// progress or work of the view in turns, and two slices of 50 ms in a row
// took under 5 ms of processor time; at most limit_ms.
void run_to_rest(Program& p, int limit_ms = 120000) {
    QElapsedTimer clock;
    clock.start();
    int quiet = 0;
    while (quiet < 2 && clock.elapsed() < limit_ms) {
        const double c0 = bench::process_cpu_seconds();
        QEventLoop slice;
        QTimer::singleShot(50, &slice, &QEventLoop::quit);
        slice.exec();
        const bool still = (bench::process_cpu_seconds() - c0) * 1e3 < 5.0;
        quiet = still && !view_busy(p) && !modal_dialog() && !progress_box_up() ? quiet + 1 : 0;
    }
    if (quiet < 2) std::fprintf(stderr, "the program was not at rest after %d ms\n", limit_ms);
}

// Measures send(), which chooses the command, until the program is at rest
// again, the dialogs it leaves open ended by the bench.
Taken measure(Program& p, bool take, const std::function<void()>& send) {
    Taken t;
    WaitWatch watch;
    DialogEnder ender(p, take);
    const std::vector<QPointer<Dialog>> open_before = modeless_dialogs();
    watch.start();
    const auto w0 = Clock::now();
    const double c0 = bench::process_cpu_seconds();
    send();
    run_to_rest(p);
    bool ended_one = false;
    for (const QPointer<Dialog>& d : modeless_dialogs())
        if (std::find(open_before.begin(), open_before.end(), d) == open_before.end()) {
            end_dialog(d, take);
            ended_one = true;
        }
    if (ended_one) run_to_rest(p);
    t.cpu_ms = (bench::process_cpu_seconds() - c0) * 1e3;
    t.wall_ms = std::chrono::duration<double, std::milli>(Clock::now() - w0).count();
    watch.fill(t);
    t.dialog = ender.seen() || ended_one;
    t.load = bench::load_average();
    return t;
}

// ---- the started program and its way back to the document as opened

// Opens nothing on the desktop: no browser, mail program, other program or
// sound; the list-selection box is the program's own.
class StillDesktop final : public DesktopService {
public:
    explicit StillDesktop(DesktopService* real) : real_(real) {}
    bool desktop_open(const std::string&, DesktopFailure) override { return true; }
    bool desktop_run(const std::string&, const std::vector<std::string>&) override { return true; }
    void desktop_play(const std::string&) override {}
    std::optional<std::string> desktop_choose(QWidget* parent, const std::string& title,
                                              const std::vector<std::string>& items) override {
        return real_->desktop_choose(parent, title, items);
    }

private:
    DesktopService* real_;
};

// How many records each table of the document holds: a command may leave
// records a save drops (the sequence's links), which the changed flag does
// not count.
std::vector<size_t> table_sizes(const Document& d) {
    std::vector<size_t> sizes;
    d.for_each_table([&](const auto& t) { sizes.push_back(t.size()); });
    return sizes;
}

// The file, printer and font choosers, each answering Cancel.
class CancellingChoosers final : public PlatformChoosers {
public:
    std::optional<std::string> choose_file(const FileChoice&) override { return std::nullopt; }
    std::optional<int32_t> choose_print_setup() override { return std::nullopt; }
    std::optional<QFont> choose_font(const QFont&) override { return std::nullopt; }
};

// The command items that carry a check mark, and whether each does now.
std::vector<std::pair<int32_t, bool>> switches(Program& p) {
    std::vector<std::pair<int32_t, bool>> out;
    for (const MenuEntry& e : load_menu_template(menu_main).entries)
        if (e.kind == MenuEntryKind::item && e.checkable && !e.grey) out.emplace_back(e.id, menu_is_checked(p, e.id) != 0);
    return out;
}

// The program started on a document of the sweep at one size, with the
// file choosers answering Cancel and a desktop that opens nothing.
class SweptProgram {
public:
    SweptProgram(const SweepDocument& d, int size) : document_(d) {
        if (d.holder == Holder::diagram) {
            opening_ = measure_start([&] { started_ = std::make_unique<bench::StartedDiagram>(bench::DocumentText{d.text(size)}); });
        } else {
            started_ = std::make_unique<bench::StartedDiagram>(bench::DocumentText{bench::grid_document(100)});
            file_write_whole_text(text_file(), d.text(size));
        }
        Program& p = prog();
        p.file_dialogs.choosers = std::make_unique<CancellingChoosers>();
        desktop_ = std::make_unique<StillDesktop>(p.services.desktop);
        p.services.desktop = desktop_.get();
        desktop_set_opener([](const std::string&, const DesktopFailure&) { return true; });
        run_to_rest(p);
        if (d.sequence_shown) {
            // A dialog it asks with (the start object) is cancelled.
            DialogEnder ender(p, false);
            app_send_menu_command(p, mid_sequence_shown);
            run_to_rest(p);
        }
        if (file_document_changed(p)) doc_save(p, base_name());
        base_bytes_ = file_read_whole(base_name());
        base_switches_ = switches(p);
        // The save drops the sequence's records: the document opened again
        // and the sequence shown again hold them, as after each command
        // that goes back to the document.
        if (d.sequence_shown) reopen_document();
        base_sizes_ = table_sizes(p.doc);
        base_pos_ = *p.view.pos.first();
        if (d.holder == Holder::text_window) opening_ = measure(p, false, [&] { open_text_window(); });
    }
    ~SweptProgram() { desktop_set_opener({}); }

    Program& prog() { return started_->prog(); }
    const Taken& opening() const { return opening_; }

    // Runs the command of the row as the user chooses it.
    Taken run(const Row& row) {
        Program& p = prog();
        prepare();
        Taken t;
        if (!enabled(row.id)) {
            t.greyed = true;
            return t;
        }
        TextWindow* w = text_window();
        t = measure(p, row.take, [&] {
            if (w) w->deliver(Event::menu(row.id));
            else app_send_menu_command(p, row.id);
        });
        back_to_base();
        return t;
    }

private:
    std::string base_name() { return started_->path("diagram.vrn"); }
    std::string text_file() { return started_->path("long.txt"); }

    Taken measure_start(const std::function<void()>& start) {
        // No program runs yet: the meter and the rest follow its start.
        WaitWatch watch;
        watch.start();
        Taken t;
        const auto w0 = Clock::now();
        const double c0 = bench::process_cpu_seconds();
        start();
        run_to_rest(prog());
        t.cpu_ms = (bench::process_cpu_seconds() - c0) * 1e3;
        t.wall_ms = std::chrono::duration<double, std::milli>(Clock::now() - w0).count();
        watch.fill(t);
        t.load = bench::load_average();
        return t;
    }

    void open_text_window() { prog().services.text_file_windows->tw_open(0, text_file(), tw_kind_text_file); }
    // The text window of the file, when it is open.
    TextWindow* text_window() {
        if (document_.holder != Holder::text_window) return nullptr;
        for (const TextWindowRec& r : prog().registry.tw_inst.each())
            if (r.object_id == 0 && r.window)
                if (TextWindow* w = tw_window_of(r.window); w && w->title() == text_file()) return w;
        return nullptr;
    }

    // Everything of the level marked, or the whole text selected; a short
    // text on the clipboard.
    void prepare() {
        Program& p = prog();
        if (document_.holder == Holder::text_window) reopen_text();
        QApplication::clipboard()->setText("pasted");
        if (TextWindow* w = text_window()) w->deliver(Event::menu(mid_select_texts));
        else app_send_menu_command(p, mid_select_level);
        run_to_rest(p);
    }

    // Whether the user could choose the command in the window now.
    bool enabled(int32_t id) {
        if (TextWindow* w = text_window()) {
            w->deliver(Event::user(tw_ev_initmenu, 0));
            const QAction* a = w->menus().action(id);
            return !a || a->isEnabled();
        }
        menu_refresh(prog());
        return menu_is_enabled(prog(), id) != 0;
    }

    void back_to_base();
    void reopen_document();
    void close_other_windows();
    void restore_switches();
    void restore_text();
    void reopen_text();

    const SweepDocument& document_;
    // The desktop outlives the program, which may still ask it as it ends.
    std::unique_ptr<StillDesktop> desktop_;
    std::unique_ptr<bench::StartedDiagram> started_;
    Taken opening_;
    std::string base_bytes_;  // the document's file as the sweep opens it
    std::vector<size_t> base_sizes_;
    PosRec base_pos_;
    std::vector<std::pair<int32_t, bool>> base_switches_;
};

// Closes the windows and dialogs the command left open (the main window,
// its status window and the text window of the sweep aside).
void SweptProgram::close_other_windows() {
    Program& p = prog();
    for (const QPointer<Dialog>& d : modeless_dialogs())
        if (d) end_dialog(d, false);
    QWidget* main = &started_->window();
    QWidget* kept = text_window();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w != kept && w->isVisible() && !w->inherits("QMenu") && w != status_window(p)) {
            if (TextWindow* t = tw_window_of(w)) t->editor().clear_modified();
            w->close();
        }
    run_to_rest(p);
}

// The switches as they were: an item of a group of choices that lost its
// mark is chosen again, then a switch that still differs is turned back.
void SweptProgram::restore_switches() {
    Program& p = prog();
    DialogEnder ender(p, false);
    for (const auto& [id, on] : base_switches_)
        if (on && menu_is_checked(p, id) == 0) app_send_menu_command(p, id);
    for (const auto& [id, on] : base_switches_)
        if ((menu_is_checked(p, id) != 0) != on) app_send_menu_command(p, id);
    run_to_rest(p);
}

// The text as it was opened: the command's change taken back, or else the
// window closed (reopen_text opens it again).
void SweptProgram::restore_text() {
    TextWindow* w = text_window();
    for (int i = 0; w && w->editor().is_modified() && i < 3; ++i) w->editor().undo();
    if (w && w->editor().is_modified()) {
        w->editor().clear_modified();
        w->close();
        run_to_rest(prog());
    }
}

// The text window open, as the sweep opened it: opening the document again
// closes it.
void SweptProgram::reopen_text() {
    if (text_window()) return;
    open_text_window();
    run_to_rest(prog());
}

// The document opened again from its file, with the switches as they were.
void SweptProgram::reopen_document() {
    Program& p = prog();
    file_clear_document_changed(p);
    file_open_document(p, base_name());
    run_to_rest(p);
    restore_switches();
}

void SweptProgram::back_to_base() {
    Program& p = prog();
    close_other_windows();
    restore_switches();
    if (document_.holder == Holder::text_window) restore_text();
    // A pick the command armed (Same ID as, a paste waiting for its click)
    // waits no longer.
    p.registry.same_as.clear();
    p.registry.create_obj_later.clear();
    const std::optional<CurrentDocument> current = file_current_document(p);
    const bool elsewhere = !current || current->name != base_name();
    // A command that saved the document (Lock asks to) has written its file.
    const bool written = file_read_whole(base_name()) != base_bytes_;
    if (written) file_write_whole_text(base_name(), base_bytes_);
    if (elsewhere || written || file_document_changed(p) || table_sizes(p.doc) != base_sizes_ ||
        !(*p.view.pos.first() == base_pos_))
        reopen_document();
    if (document_.holder == Holder::text_window) reopen_text();
    const PosRec& pos = *p.view.pos.first();
    const bool differs = file_document_changed(p) || table_sizes(p.doc) != base_sizes_;
    if (!(pos == base_pos_) || differs || switches(p) != base_switches_) {
        std::fprintf(stderr, "the program did not come back to the document as opened:%s%s%s",
                     differs ? " the document differs" : "", file_document_changed(p) ? " (changed)" : "",
                     pos == base_pos_ ? "" : " the view stands elsewhere");
        const std::vector<size_t> sizes = table_sizes(p.doc);
        for (size_t i = 0; i < sizes.size(); ++i)
            if (sizes[i] != base_sizes_[i])
                std::fprintf(stderr, " table %zu holds %zu records, %zu as opened", i, sizes[i], base_sizes_[i]);
        for (const auto& [id, on] : switches(p))
            if (std::find(base_switches_.begin(), base_switches_.end(), std::pair{id, on}) == base_switches_.end())
                std::fprintf(stderr, " %d is %s", id, on ? "on" : "off");
        std::fprintf(stderr, "\n");
    }
}

// ---- the sweep of a document at both sizes, and the rows' figures

struct Figures {
    Taken full, tenth;
};

// The rows selected to run.
std::vector<Row>& selected_rows() {
    static std::vector<Row> rows;
    return rows;
}

std::map<std::string, Figures>& figures() {
    static std::map<std::string, Figures> f;
    return f;
}

// The rows of the document selected to run, in order.
std::vector<const Row*> rows_of_document(const SweepDocument& d) {
    std::vector<const Row*> out;
    for (const Row& r : selected_rows())
        if (r.document == &d) out.push_back(&r);
    return out;
}

// A row's figures as the child writes them on a line of its own, and back.
std::string figures_line(size_t index, const Taken& t) {
    char line[256];
    std::snprintf(line, sizeof line, "row %zu %.3f %.3f %.3f %.3f %.3f %d %d %.2f\n", index, t.cpu_ms, t.wall_ms, t.wait_ms,
                  t.progress_ms, t.wait_with_progress_ms, int(t.dialog), int(t.greyed), t.load);
    return line;
}
std::optional<std::pair<size_t, Taken>> read_figures_line(const std::string& line) {
    Taken t;
    size_t index = 0;
    int dialog = 0, greyed = 0;
    if (std::sscanf(line.c_str(), "row %zu %lf %lf %lf %lf %lf %d %d %lf", &index, &t.cpu_ms, &t.wall_ms, &t.wait_ms,
                    &t.progress_ms, &t.wait_with_progress_ms, &dialog, &greyed, &t.load) != 9)
        return std::nullopt;
    t.dialog = dialog != 0;
    t.greyed = greyed != 0;
    return std::pair{index, t};
}

// The child's part: the program started on the document at the size, the
// rows from `first` on run in it, each row's figures written to the
// standard output as it ends.
int run_child(const std::string& document, bool full, size_t first) {
    for (const SweepDocument& d : sweep_documents()) {
        if (document != d.name) continue;
        const std::vector<const Row*> rows = rows_of_document(d);
        SweptProgram program(d, full ? d.full : d.tenth);
        for (size_t i = first; i < rows.size(); ++i) {
            const Taken t = rows[i]->id == 0 ? program.opening() : program.run(*rows[i]);
            if (t.greyed) std::fprintf(stderr, "%s %s: greyed\n", full ? "full " : "tenth", rows[i]->name.c_str());
            else
                std::fprintf(stderr, "%s %s: %.0f ms of processor time, longest wait %.0f ms\n",
                             full ? "full " : "tenth", rows[i]->name.c_str(), t.cpu_ms, t.wait_ms);
            std::fputs(figures_line(i, t).c_str(), stdout);
            std::fflush(stdout);
        }
        return 0;
    }
    return 1;
}

// The limit of one command (its dialogs' ends included) and of the start
// of the program on a document, in seconds.
int row_limit_s = 60;

// Runs the rows of the document at the size in children of this program,
// each a program of its own: a child that passes a row's limit or ends
// before its last row is ended, that row counted as over the limit, and a
// new child goes on with the next row.
void sweep_size(const SweepDocument& d, bool full, const std::string& filter) {
    const std::vector<const Row*> rows = rows_of_document(d);
    size_t next = 0;
    while (next < rows.size()) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--benchmark_filter=" + QString::fromStdString(filter),
                     QString("--sweep_child=%1:%2:%3").arg(d.name).arg(full ? "full" : "tenth").arg(next)});
        // The start of a program on a document of 65,534 objects or 60 MB
        // counts with the first row.
        int limit_ms = 2 * row_limit_s * 1000;
        for (;;) {
            while (!child.canReadLine() && child.waitForReadyRead(limit_ms)) {}
            if (!child.canReadLine()) break;
            const std::optional<std::pair<size_t, Taken>> read = read_figures_line(child.readLine().toStdString());
            if (!read) continue;
            const auto& [index, t] = *read;
            (full ? figures()[rows[index]->name].full : figures()[rows[index]->name].tenth) = t;
            next = index + 1;
            limit_ms = row_limit_s * 1000;
        }
        if (next >= rows.size()) break;
        Taken over;
        over.over_limit = child.state() == QProcess::Running;
        over.crashed = !over.over_limit;
        over.cpu_ms = over.wall_ms = over.wait_ms = over.over_limit ? limit_ms : 0;
        over.load = bench::load_average();
        std::fprintf(stderr, "%s %s: %s\n", full ? "full " : "tenth", rows[next]->name.c_str(),
                     over.over_limit ? "over the limit" : "the program ended");
        (full ? figures()[rows[next]->name].full : figures()[rows[next]->name].tenth) = over;
        child.kill();
        child.waitForFinished();
        ++next;
    }
}

void sweep(const SweepDocument& d, const std::string& filter) {
    for (const bool full : {false, true}) sweep_size(d, full, filter);
}

std::string& sweep_filter() {
    static std::string filter;
    return filter;
}

// The figures of the row, its document swept the first time one is asked.
const Figures& figures_of(const Row& row) {
    static std::vector<const SweepDocument*> swept;
    if (std::find(swept.begin(), swept.end(), row.document) == swept.end()) {
        swept.push_back(row.document);
        sweep(*row.document, sweep_filter());
    }
    return figures()[row.name];
}

int flag_of(const Figures& f) {
    const Taken& t = f.full;
    if (t.crashed) return 4;
    const bool progress_in_time =
        t.progress_ms >= 0 && t.progress_ms <= progress_bar_ms && t.wait_with_progress_ms <= wait_bar_ms;
    const bool waits = t.over_limit || (t.wait_ms > wait_bar_ms && !progress_in_time);
    const bool grows = t.cpu_ms >= ratio_floor_cpu_ms && f.tenth.cpu_ms > 0 && t.cpu_ms / f.tenth.cpu_ms > ratio_bar;
    return (waits ? 1 : 0) | (grows ? 2 : 0);
}

double ratio_of(const Figures& f) { return f.tenth.cpu_ms > 0 ? f.full.cpu_ms / f.tenth.cpu_ms : 0.0; }

void BM_Command(benchmark::State& state, const Row* row) {
    const Figures& f = figures_of(*row);
    for (auto _ : state) state.SetIterationTime(f.full.wall_ms / 1e3);
    if (f.full.greyed) {
        state.counters["greyed"] = 1;
        return;
    }
    state.counters["cpu_ms"] = f.full.cpu_ms;
    state.counters["wait_ms"] = f.full.wait_ms;
    state.counters["tenth_cpu_ms"] = f.tenth.cpu_ms;
    state.counters["tenth_wait_ms"] = f.tenth.wait_ms;
    state.counters["ratio"] = ratio_of(f);
    state.counters["progress_ms"] = f.full.progress_ms;
    state.counters["dialog"] = f.full.dialog ? 1 : 0;
    state.counters["flag"] = flag_of(f);
    if (f.full.over_limit || f.tenth.over_limit) state.counters["over_limit"] = f.full.over_limit ? 1 : 0.1;
    state.counters["load"] = f.full.load;
}

// After the rows: the flagged ones and the ten slowest of each document, as
// Markdown tables.
void print_summary() {
    auto line = [](const Row& r, const Figures& f) {
        const char* over = f.full.over_limit ? ">" : "";
        std::printf("| %s | %s%.0f | %s%.0f | %s%.1f | %d | %.1f |\n", r.name.c_str(), over, f.full.cpu_ms, over,
                    f.full.wait_ms, over, ratio_of(f), flag_of(f), f.full.load);
    };
    auto head = [](const char* title) {
        std::printf("\n%s\n\n| row | cpu ms | longest wait ms | ratio to a tenth | flag | load |\n"
                    "| --- | --- | --- | --- | --- | --- |\n",
                    title);
    };
    head("Flagged rows");
    for (const Row& r : selected_rows())
        if (const Figures& f = figures()[r.name]; !f.full.greyed && flag_of(f)) line(r, f);
    for (const SweepDocument& d : sweep_documents()) {
        std::vector<const Row*> rows;
        for (const Row& r : selected_rows())
            if (r.document == &d && r.id != 0 && !figures()[r.name].full.greyed) rows.push_back(&r);
        if (rows.empty()) continue;
        std::sort(rows.begin(), rows.end(),
                  [](const Row* a, const Row* b) { return figures()[a->name].full.cpu_ms > figures()[b->name].full.cpu_ms; });
        head((std::string("The ten slowest commands of ") + d.name).c_str());
        for (size_t i = 0; i < rows.size() && i < 10; ++i) line(*rows[i], figures()[rows[i]->name]);
    }
}

// The filter of the command line, as the rows to run.
std::string filter_of(int argc, char** argv) {
    const std::string flag = "--benchmark_filter=";
    for (int i = 1; i < argc; ++i)
        if (std::string a = argv[i]; a.starts_with(flag)) return a.substr(flag.size());
    return "";
}

void select_rows(const std::string& filter) {
    const std::regex pattern(filter.empty() || filter == "all" ? "." : filter);
    for (const SweepDocument& d : sweep_documents())
        for (Row& r : rows_of(d))
            if (std::regex_search(r.name, pattern)) selected_rows().push_back(std::move(r));
}

void register_rows(const std::string& filter) {
    sweep_filter() = filter;
    select_rows(filter);
    for (const Row& r : selected_rows())
        benchmark::RegisterBenchmark(r.name.c_str(), BM_Command, &r)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
}

// The value of an option of the sweep ("--sweep_child=", "--sweep_limit_s="),
// taken out of the arguments the benchmarks read.
std::optional<std::string> take_option(int& argc, char** argv, const std::string& flag) {
    for (int i = 1; i < argc; ++i)
        if (std::string a = argv[i]; a.starts_with(flag)) {
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            return a.substr(flag.size());
        }
    return std::nullopt;
}

// A child of the sweep: "--sweep_child=DOCUMENT:full|tenth:FIRST_ROW".
int child_main(int argc, char** argv, const std::string& what) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    select_rows(filter_of(argc, argv));
    const size_t a = what.find(':'), b = what.rfind(':');
    if (a == std::string::npos || b == a) return 2;
    return run_child(what.substr(0, a), what.substr(a + 1, b - a - 1) == "full", std::stoul(what.substr(b + 1)));
}

}  // namespace
}  // namespace vp

int main(int argc, char** argv) {
    if (const std::optional<std::string> limit = vp::take_option(argc, argv, "--sweep_limit_s="))
        vp::row_limit_s = std::max(1, std::stoi(*limit));
    if (const std::optional<std::string> child = vp::take_option(argc, argv, "--sweep_child="))
        return vp::child_main(argc, argv, *child);
    const std::string filter = vp::filter_of(argc, argv);
    return vp::bench::run_benchmarks<QApplication>(
        argc, argv, [&] { vp::register_rows(filter); }, [] { vp::print_summary(); });
}
