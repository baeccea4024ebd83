/*
 * Runs the modal icon browser, in which the user filters, picks, creates, edits and deletes icons.
 * icon_choose_dialog scans the program folder, then hands the dialog's events to a Browser object.
 * The category filter turns the table into visible_, a list of icon numbers that painting and
 * mouse clicks both index by page and cell. The choice itself lives in the context as the current
 * icon, where 0 or less stands for the clipboard image. Cancelling restores the icon that was
 * current at the start, while the filter stays in the context for the next opening.
 */
#include "appearancewin/icon_browser.h"

#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>

#include "appearance/icon_library.h"
#include "appearancewin/context.h"
#include "files/settings.h"
#include "objects/object_labels.h"
#include "platform/clipboard.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "platform/desktop_open.h"
#include "platform/dialogs.h"
#include "formats/fact_table.h"
#include "platform/external_tools.h"
#include "platform/message_box.h"
#include "formats/whole_file.h"
#include "util/errors.h"
#include "util/format.h"
#include "util/paths.h"
#include "util/random.h"

namespace vp {

namespace {

enum : int {
    page_box = 10483,
    random_button = 10480,
    reset_button = 10481,
    total_text = 10482,
    first_page = 10484,
    second_page = 10485,
    current_box = 10487,
    first_category = 10488,
    user_category = 10494,
    create_button = 10495,
    advanced_button = 10496,
    user_group = 10497,
    delete_button = 10498,
    edit_button = 10499,
};

constexpr int cell = icon_side;
// A page is 8 columns of 8 cells; painting, hit testing and the second page's button all rely on
// this number.
constexpr int page_cells = 64;
// The setting that names the program that edits user icons; without it the
// desktop opens the file with its own handler.
constexpr std::string_view setting_image_editor = "ImageEditor";

// The browser while it is open.
class Browser : public QObject {
public:
    // The current icon is noted here, before the dialog can change it, so that cancelling can
    // restore it.
    Browser(AppearancewinContext& p) : p_(p), table_(icon_browser_table()), old_(icon_current(p)) {}

    bool handle(Dialog& win, const Event& e);
    int32_t old_icon() const { return old_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // With no filter set yet the mask is 0, which demands no category and so lists each available
    // icon.
    uint16_t mask() const { return p_.icon_browser.mask.value_or(0); }
    void build_visible_list();
    void store_mask_from_checks();
    void invalidate_page() { win_->control(page_box)->update(); }
    void refresh_current();
    void paint_page(QPainter& painter, const QRect& all);
    void paint_current(QPainter& painter);
    void choose(int32_t number);
    void create();
    std::optional<std::pair<int32_t, std::string>> current_user_file();
    void edit();
    void remove();
    // The dialog's controls as it opens.
    void set_up(Dialog& win);
    // The pages, categories, Random and Reset; false for another event.
    bool browse(const Event& e);
    // The buttons of the user's own icons; false for another event.
    bool user_icons(Dialog& win, const Event& e);

    AppearancewinContext& p_;
    // Set at each event and cleared at e_destroy; eventFilter does nothing while it is null.
    Dialog* win_ = nullptr;
    std::vector<IconRow> table_;
    // Icon numbers in table order, already filtered; an index into this list is what icon_entry_at
    // answers.
    std::vector<int32_t> visible_;
    int32_t page_ = 0;
    int32_t old_ = 0;
};

void Browser::build_visible_list() {
    const uint16_t m = mask();
    // Check box k stands for bit k of the mask. The last one, user_category, is k = 6, and its bit
    // 64 is icon_category_user.
    for (int k = 0; k < 7; ++k) win_->check(first_category + k, (m >> k) & 1);
    visible_ = icon_visible_list(p_, table_, m);
    win_->set_text(total_text, "Total: " + std::to_string(visible_.size()));
    const bool two_pages = visible_.size() > size_t(page_cells);
    win_->enable(second_page, two_pages);
    // When a filter shrinks the list to 64 icons or fewer while the second page is showing, that
    // page would be empty and its button disabled, so the browser returns to the first.
    if (!two_pages && page_ == 1) {
        page_ = 0;
        win_->check(first_page, true);
        win_->check(second_page, false);
        invalidate_page();
    }
}

void Browser::store_mask_from_checks() {
    uint16_t m = 0;
    for (int k = 0; k < 7; ++k)
        if (win_->is_checked(first_category + k)) m |= uint16_t(1u << k);
    // Even an empty mask is stored as a value, which tells Reset that the filter has been touched
    // in this run.
    p_.icon_browser.mask = m;
}

// The caption and the line below the page follow the current icon; the
// box repaints.
void Browser::refresh_current() {
    const int32_t current = icon_current(p_);
    // A number of 0 or less means that no library icon is chosen and the clipboard image, if there
    // is one, takes its place.
    if (current > 0) {
        win_->set_caption("Icon - " + icon_load_picture(p_, current).description);
    } else if (clip_get_bitmap()) {
        win_->set_caption("Icon in Clipboard");
        win_->set_text(total_text, "Clipboard image");
    }
    win_->control(current_box)->update();
}

void Browser::paint_page(QPainter& painter, const QRect& all) {
    const int32_t start = page_ * page_cells;
    const int32_t count = int32_t(visible_.size());
    if (count == 0) return;
    const int32_t current = icon_current(p_);
    for (int32_t i = start; i < count; ++i) {
        // Cells fill downwards, then to the right: on the first page entry 10 lands in column 1,
        // row 2. icon_entry_at must use the same order, or clicks would choose the wrong icon.
        const int32_t c = (i - start) / 8, r = i % 8;
        // The offset of 1 leaves room for the black border around the page.
        const int x = cell * c + 1, y = cell * r + 1;
        painter.drawImage(QRect(x, y, cell, cell), icon_load_picture(p_, visible_[size_t(i)]).picture);
        if (visible_[size_t(i)] == current) {
            painter.setPen(QPen(QColor(255, 0, 0), 2));
            painter.setBrush(Qt::NoBrush);
            // The corners are set in by a pixel, so the red frame, 2 pixels wide, stays inside its
            // own 28 pixel cell.
            painter.drawRect(QRect(QPoint(x + 1, y + 1), QPoint(x + 26, y + 26)));
        }
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // A rectangle drawn with a 1 pixel pen reaches one pixel past its width and height, hence the
    // -1 to keep the right and bottom edges visible.
    painter.drawRect(all.adjusted(0, 0, -1, -1));
}

void Browser::paint_current(QPainter& painter) {
    const QRect box(0, 0, cell, cell);
    const int32_t current = icon_current(p_);
    if (current > 0) {
        painter.drawImage(box, icon_load_picture(p_, current).picture);
    } else if (std::optional<QImage> clip = clip_get_bitmap()) {
        painter.drawImage(box, icon_from_clipboard_image(*clip));
    }
}

bool Browser::eventFilter(QObject* watched, QEvent* event) {
    if (!win_) return false;
    QWidget* page = win_->control(page_box);
    QWidget* box = win_->control(current_box);
    if (event->type() == QEvent::Paint && (watched == page || watched == box)) {
        // A picture that cannot be read is reported once the paint is over:
        // a box opened while the painter draws would run the event loop in
        // the middle of the paint.
        DeferredReports reports;
        // Declared after reports and so destroyed before it: the painter has finished by the time
        // the deferred reports are let out.
        QPainter painter(static_cast<QWidget*>(watched));
        painter.fillRect(static_cast<QWidget*>(watched)->rect(), page->palette().window());
        if (watched == page) paint_page(painter, page->rect());
        else paint_current(painter);
        // Answering true keeps the event from the widget, whose own painting would otherwise cover
        // this picture.
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == page) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // A click beyond the last icon gives no entry and leaves the choice alone.
        if (std::optional<int32_t> i = icon_entry_at(at.x(), at.y(), page_, int32_t(visible_.size()))) {
            choose(visible_[size_t(*i)]);
            invalidate_page();
        }
        return true;
    }
    return false;
}

void Browser::choose(int32_t number) {
    icon_set_current(p_, number);
    refresh_current();
}

void Browser::create() {
    // The image is fetched once and kept, so the icon is made from this copy even if the clipboard
    // changes while the question is open.
    const std::optional<QImage> clip = clip_get_bitmap();
    if (!clip || clip->isNull()) {
        msgbox_note("First Copy a small bitmap to the Windows Clipboard");
        return;
    }
    // Choosing 0 makes the box show the clipboard image. Pending events are then processed so that
    // the user sees it before being asked.
    icon_set_current(p_, 0);
    refresh_current();
    QApplication::processEvents();
    const int32_t n = icon_first_free_number(p_, icon_user_first);
    const int answer = msgbox_ask("Create Icon", util_format("Create new icon as icon%.bmp?", {n}), MsgIcon::question,
                                  MsgButtons::yes_no, 1);
    if (answer == msg_answer_yes) {
        const std::string path = icon_user_path(p_, n);
        // The picture is encoded in memory first; if that fails, no file is written.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        bool written = icon_from_clipboard_image(*clip).save(&buffer, "BMP");
        // The cause of a failed write, for the report.
        int err_no = 0;
        if (written) {
            try {
                write_whole_file(path, std::string_view(bytes.constData(), size_t(bytes.size())));
            } catch (const FactError& e) {
                written = false;
                err_no = e.number();
            }
        }
        if (written) {
            // The new file joins the scanned list, so build_visible_list below can show it without
            // another scan.
            p_.appearance.user_icons.push_back({n, icon_short_name(n)});
            // The new icon is the one chosen, so that Insert gives it.
            icon_set_current(p_, n);
            msgbox_note_utf8(util_format_name("%s created successfully", path));
        } else {
            dlgs_error_utf8("Cannot create %s", path, err_no);
        }
    }
    // The browser turns to the user's own icons whether or not one was created.
    win_->check(user_category, true);
    store_mask_from_checks();
    // This replaces the mask just read from the check boxes with the user category alone;
    // build_visible_list then clears the other boxes to match.
    p_.icon_browser.mask = icon_category_user;
    build_visible_list();
    invalidate_page();
    refresh_current();
}

std::optional<std::pair<int32_t, std::string>> Browser::current_user_file() {
    const int32_t n = icon_current(p_);
    // User numbers start at 1001 and built-in ones lie below 1000. A current number of 0, as
    // Create leaves behind after a No, is refused here too.
    if (n > 1000) return std::pair{n, icon_user_path(p_, n)};
    msgbox_error("Not a User Defined Icon");
    return std::nullopt;
}

void Browser::edit() {
    const auto file = current_user_file();
    if (!file) return;
    const std::string editor = file_get_setting_string(p_, setting_image_editor, "");
    if (editor.empty()) {
        desktop_open_url(file->second);
    } else {
        // The program and the file as an argument list, never through a shell;
        // the browser waits until the editor has ended. An editor that cannot
        // be started is named.
        constexpr int not_started = -2;
        if (QProcess::execute(path_to_qstring(editor), {path_to_qstring(file->second)}) == not_started)
            msgbox_error_utf8(tool_missing_text(editor));
    }
    // The browser keeps no pictures of its own: each paint asks icon_load_picture again, so a
    // repaint is enough to pick up an edited file.
    invalidate_page();
    refresh_current();
}

void Browser::remove() {
    const auto file = current_user_file();
    if (!file) return;
    const int answer = msgbox_ask("Delete Icon", util_format("Delete icon%.bmp?", {file->first}), MsgIcon::question,
                                  MsgButtons::yes_no, 1);
    if (answer != msg_answer_yes) return;
    std::erase_if(p_.appearance.user_icons, [&](const UserIconFile& u) { return u.number == file->first; });
    const QString path = path_to_qstring(file->second);
    // A file that is already gone counts as deleted; the error is for one that exists and cannot
    // be removed.
    if (QFile::exists(path) && !QFile::remove(path)) msgbox_error_utf8(util_format_name("Cannot delete %s", file->second));
    invalidate_page();
}

void Browser::set_up(Dialog& win) {
    QWidget* page = win.control(page_box);
    // Eight cells of 28 pixels and a border pixel on each side make 226 pixels.
    page->setFixedSize(8 * cell + 2, 8 * cell + 2);
    page->installEventFilter(this);
    QWidget* box = win.control(current_box);
    box->setFixedSize(cell, cell);
    box->installEventFilter(this);
    // The buttons for user icons stay hidden until Advanced is clicked.
    win.control(user_group)->hide();
    win.check(first_page, true);
    build_visible_list();
    refresh_current();
}

bool Browser::browse(const Event& e) {
    if (e.is_clicked(first_page) || e.is_clicked(second_page)) {
        page_ = e.is_clicked(first_page) ? 0 : 1;
        invalidate_page();
        return true;
    }
    // A click on a category changes the whole mask, since it is read from the seven boxes
    // together.
    for (int k = 0; k < 7; ++k)
        if (e.is_clicked(first_category + k)) {
            store_mask_from_checks();
            build_visible_list();
            invalidate_page();
            return true;
        }
    if (e.is_clicked(random_button)) {
        // An empty list has nothing to draw from, so the button then does nothing.
        if (!visible_.empty()) choose(visible_[size_t(util_random(int32_t(visible_.size())))]);
        return true;
    }
    if (e.is_clicked(reset_button)) {
        // Before the first change of the filter there is nothing to reset.
        if (p_.icon_browser.mask) {
            p_.icon_browser.mask = 0;
            build_visible_list();
            invalidate_page();
        }
        return true;
    }
    return false;
}

bool Browser::user_icons(Dialog& win, const Event& e) {
    if (e.is_clicked(advanced_button)) {
        // This works one way: the group stays open and the button disabled until the browser is
        // opened anew.
        win.control(user_group)->show();
        win.enable(advanced_button, false);
        return true;
    }
    if (e.is_clicked(create_button)) {
        create();
        return true;
    }
    if (e.is_clicked(edit_button)) {
        edit();
        return true;
    }
    if (e.is_clicked(delete_button)) {
        remove();
        return true;
    }
    return false;
}

bool Browser::handle(Dialog& win, const Event& e) {
    // The helpers reach the controls through win_, so it is set before any of them runs.
    win_ = &win;
    if (e.kind == e_create) {
        set_up(win);
        return true;
    }
    if (browse(e) || user_icons(win, e)) return true;
    // Insert needs an icon: after a Create that wrote nothing none is chosen.
    if (e.is_clicked(1) && icon_current(p_) <= 0) return true;
    if (e.kind == e_destroy) {
        // The filters come off while the controls can still be reached through the dialog.
        win.control(page_box)->removeEventFilter(this);
        win.control(current_box)->removeEventFilter(this);
        win_ = nullptr;
        return true;
    }
    return false;
}

}  // namespace

std::vector<int32_t> icon_visible_list(AppearancewinContext& p, const std::vector<IconRow>& table, uint16_t mask) {
    std::vector<int32_t> visible;
    // A row must have all the categories asked for, not just one: with mask 5 a row of 7 passes
    // and a row of 4 does not. User numbers without a file drop out through icon_is_available.
    for (const IconRow& row : table)
        if ((row.categories & mask) == mask && icon_is_available(p, row.number)) visible.push_back(row.number);
    return visible;
}

std::optional<int32_t> icon_entry_at(int32_t x, int32_t y, int32_t page, int32_t count) {
    // Negative positions are refused before dividing, because -5 / 28 is 0 and would pass as the
    // first cell.
    if (x < 0 || y < 0) return std::nullopt;
    const int32_t c = x / cell, r = y / cell;
    if (c >= 8 || r >= 8) return std::nullopt;
    // The point (30, 60) is in column 1, row 2: entry 8 + 2 = 10 on page 0 and 64 + 10 = 74 on
    // page 1.
    const int32_t i = page * page_cells + 8 * c + r % 8;
    if (i >= count) return std::nullopt;
    return i;
}

bool icon_choose_dialog(AppearancewinContext& p, QWidget* parent) {
    util_seed_random();
    // The scan comes before the dialog opens, since the first visible list already asks which user
    // icons have files.
    icon_scan_user_files(p);
    Browser browser(p);
    const ModalResult r = dialog_run_modal(
        parent, dlg_icon_browser, {field::radiobuttongroup(first_page, second_page, first_page)},
        [&browser](Dialog& win, const Event& e) { return browser.handle(win, e); });
    // The scanned list serves a single opening; the next one scans the folder afresh.
    p.appearance.user_icons.clear();
    if (r.button == 1) return true;
    // Clicks, Random and Create changed the current icon straight away, so any ending but Insert
    // has to undo that.
    icon_set_current(p, browser.old_icon());
    return false;
}

}  // namespace vp
