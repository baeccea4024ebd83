/*
 * Runs the Picture Browser as a modal dialog and draws its folder rows and preview pictures.
 * picbrowse_choose_file keeps a Session for one opening; its shown folder decides which files are
 * listed, and the strip is painted from that list. Dialog events go to dlg_gbrows_eh, while
 * painting and clicks of the strip and the opening keys of the folder list go through
 * BrowserEvents. The framed cell and the file chosen last live in the context and outlast the
 * dialog.
 */
#include "outputwin/picture_browser.h"

#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <array>

#include "output/picture_folders.h"
#include "outputwin/context.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "platform/dialogs.h"
#include "platform/dib_files.h"
#include "platform/wmf.h"

namespace vp {

namespace {

constexpr int preview_min_height = 80;

// One opening of the browser.
struct Session {
    OutputwinContext& p;
    FolderRows rows;       // the folder list, built on the list path
    // Follows the selected row, while rows stays with the folder last opened, so after a single
    // click the two can name different folders.
    std::string shown;     // the folder whose files the file list holds
    std::vector<std::string> drives;
    std::optional<std::string> chosen;
};

std::string pattern_of(Dialog& win) {
    // No selection counts as the first type, and the clamp keeps the index inside the three
    // patterns.
    const int i = win.selected_index(picbrowse_type_list).value_or(0);
    return picbrowse_patterns[std::clamp(i, 0, 2)];
}

QWidget* preview_of(Dialog& win) { return win.control(picbrowse_preview); }

// The lists show names of the system (held as UTF-8) with every character.
void set_names(Dialog& win, int id, const std::vector<std::string>& names) {
    QStringList lines;
    for (const std::string& n : names) lines.push_back(path_to_qstring(n));
    win.set_item_texts(id, std::move(lines));
}

// Reading the names back from the control keeps them in step with its selected index.
std::vector<std::string> names_of(const Dialog& win, int id) {
    std::vector<std::string> out;
    for (const QString& line : win.item_texts(id)) out.push_back(path_from_qstring(line));
    return out;
}

// Brings the path field, file list, selection, button and strip in line with shown and the
// selected type; needed after a change of either.
void show_files(Session& s, Dialog& win) {
    win.set_unicode_text(picbrowse_path_field, path_to_qstring(s.shown));
    const std::vector<std::string> files = picbrowse_files(s.shown, pattern_of(win));
    set_names(win, picbrowse_file_list, files);
    // The first file is selected, or with -1 none when the list is empty.
    win.select(picbrowse_file_list, files.empty() ? -1 : 0);
    // Button 1 takes a file and closes the dialog, so it is off while there is none to take.
    win.enable(1, !files.empty());
    preview_of(win)->update();
}

void show_folder(Session& s, Dialog& win, const std::string& folder) {
    // folder may be a reference to s.shown itself, as it is at creation, so it must be read before
    // the next line overwrites it.
    s.rows = picbrowse_path_rows(folder);
    // Taken from the rows, not from folder: for a path that names a file the rows stop at the
    // folder holding it.
    s.shown = s.rows.folder;
    set_names(win, picbrowse_folder_list, s.rows.rows);
    // Rows tall enough for their folder pictures.
    if (auto* list = qobject_cast<QListWidget*>(win.control(picbrowse_folder_list)))
        for (int i = 0; i < list->count(); ++i) list->item(i)->setSizeHint(QSize(list->viewport()->width(), picbrowse_row_height));
    win.select(picbrowse_folder_list, s.rows.current);
    show_files(s, win);
}

void activate_row(Session& s, Dialog& win) {
    const std::optional<int> row = win.selected_index(picbrowse_folder_list);
    // The path is built as a new string from the old rows before show_folder replaces them.
    if (row) show_folder(s, win, picbrowse_row_path(s.rows, *row));
}

void paint_strip(Session& s, Dialog& win, QWidget* strip) {
    QPainter painter(strip);
    const std::vector<std::string> files = names_of(win, picbrowse_file_list);
    const std::optional<int> sel = win.selected_index(picbrowse_file_list);
    const int32_t box = strip->height();
    // The test of box also guards the division below.
    if (files.empty() || !sel || box <= 0) return;
    // Cells are squares as high as the strip: 400 x 80 has room for five. With row 3 of six files
    // selected, cells 0 to 2 show rows 3 to 5 and the others stay blank.
    const int32_t cells = strip->width() / box;
    const std::string prefix = s.shown == "/" ? "/" : s.shown + "/";
    for (int32_t i = 0; i < cells && *sel + i < int32_t(files.size()); ++i) {
        // A file that can't be drawn leaves its cell blank and unframed; the files after it keep
        // their own cells.
        if (!picbrowse_draw_picture(painter, i, prefix + files[size_t(*sel + i)], box)) continue;
        const bool framed = i == s.p.picture_browser.framed_cell;
        painter.setPen(QPen(framed ? QColor(255, 0, 0) : QColor(128, 128, 128), framed ? 2 : 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(i * box, 0), QPoint(i * box + box - 1, box - 1)));
    }
}

// Paints the preview strip and frames the cell clicked; gives the folder
// list Enter and Space as a double click. The two controls are held from
// the start: while the dialog is taken down, its children still send events
// after its table of controls is gone.
class BrowserEvents : public QObject {
public:
    // The dialog is the parent and deletes the filter. The session is only referenced, so it must
    // live as long as events can arrive.
    BrowserEvents(Session& s, Dialog& win)
        : QObject(&win), s_(s), win_(&win), strip_(preview_of(win)), folders_(win.control(picbrowse_folder_list)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The QPointers turn null once their widgets are destroyed; without the test of watched a
        // null one could match a null strip_. False lets the event go its normal way.
        if (!win_ || !watched || (watched != strip_ && watched != folders_)) return false;
        QWidget* strip = strip_;
        if (watched == strip && e->type() == QEvent::Paint) {
            paint_strip(s_, *win_, strip);
            // True ends the event here, so the widget's own painting does not follow.
            return true;
        }
        if (watched == strip && e->type() == QEvent::MouseButtonPress) {
            const int32_t h = strip->height();
            // Cells are as wide as the strip is high: x 170 at height 80 is cell 2. The cell may
            // hold no picture; picbrowse_insert_row refuses it later.
            if (h > 0) s_.p.picture_browser.framed_cell = int32_t(static_cast<QMouseEvent*>(e)->position().x()) / h;
            strip->update();
            return true;
        }
        if (watched == folders_ && e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                activate_row(s_, *win_);
                // Swallowed, so the key does not reach the list as well.
                return true;
            }
        }
        return false;
    }

private:
    Session& s_;
    QPointer<Dialog> win_;
    QPointer<QWidget> strip_, folders_;
};

// Answers true for an event it has dealt with and false for the others. Creation must fill the
// lists, since the dialog is opened with empty ones.
bool dlg_gbrows_eh(Session& s, Dialog& win, const Event& e) {
    OutputwinContext& p = s.p;
    if (e.kind == e_create) {
        QWidget* strip = preview_of(win);
        strip->setMinimumHeight(preview_min_height);
        // Room for four cells at the least height, 320 pixels.
        strip->setMinimumWidth(4 * preview_min_height);
        auto* filter = new BrowserEvents(s, win);
        strip->installEventFilter(filter);
        win.control(picbrowse_folder_list)->installEventFilter(filter);
        set_names(win, picbrowse_drive_list, s.drives);
        // shown is still the start path here and may name a file; the volume is found by prefix
        // all the same.
        win.select(picbrowse_drive_list, picbrowse_drive_row(s.drives, s.shown));
        show_folder(s, win, s.shown);
        win.control(picbrowse_folder_list)->setFocus();
        return true;
    }
    if (e.kind == e_ownerdraw && e.control_id == picbrowse_folder_list && win.owner_painter()) {
        const std::vector<std::string> rows = names_of(win, picbrowse_folder_list);
        // The item number comes with the event, so it is checked against the rows the list holds
        // now.
        if (e.item < 0 || e.item >= int(rows.size())) return false;
        const bool selected = win.selected_index(picbrowse_folder_list) == e.item;
        picbrowse_draw_row(*win.owner_painter(), e.rect, e.item, s.rows.current, rows[size_t(e.item)], selected);
        return true;
    }
    if (e.is_chosen(picbrowse_drive_list)) {
        const std::optional<int> i = win.selected_index(picbrowse_drive_list);
        // A volume that can't be read leaves the folder and its files as they were.
        if (i && *i < int(s.drives.size()) && QDir(path_to_qstring(s.drives[size_t(*i)])).isReadable())
            show_folder(s, win, s.drives[size_t(*i)]);
        return true;
    }
    if (e.is_control(picbrowse_folder_list, ControlNotify::double_clicked)) {
        activate_row(s, win);
        return true;
    }
    if (e.is_chosen(picbrowse_folder_list)) {
        if (const std::optional<int> row = win.selected_index(picbrowse_folder_list)) {
            // rows is left alone: a single choice only lists the files of that row, and the folder
            // tree is rebuilt when the row is opened by a double click or a key.
            s.shown = picbrowse_row_path(s.rows, *row);
            show_files(s, win);
        }
        return true;
    }
    if (e.is_chosen(picbrowse_type_list)) {
        show_files(s, win);
        return true;
    }
    if (e.is_chosen(picbrowse_file_list)) {
        // Insert adds the framed cell to the selected row, so an old offset would take a file
        // other than the one just picked.
        p.picture_browser.framed_cell = 0;
        preview_of(win)->update();
        return true;
    }
    if (e.is_clicked(1)) {
        const std::vector<std::string> files = names_of(win, picbrowse_file_list);
        const std::optional<int> sel = win.selected_index(picbrowse_file_list);
        // Row 3 with cell 2 framed takes row 5 of six files. With five files, or with no selection
        // passed as -1, there is no row, and the dialog closes without a choice.
        const std::optional<int32_t> row =
            picbrowse_insert_row(sel.value_or(-1), p.picture_browser.framed_cell, int32_t(files.size()));
        if (row) s.chosen = (s.shown == "/" ? "/" : s.shown + "/") + files[size_t(*row)];
        win.end(1);
        return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> picbrowse_choose_file(OutputwinContext& p, QWidget* parent, int32_t type_index,
                                                 const std::string& file) {
    Session s{p, {}, {}, {}, std::nullopt};
    s.drives = picbrowse_drives();
    // A relative name is taken from the process's current folder, which also serves when file is
    // empty.
    s.shown = picbrowse_start_folder(file, path_from_qstring(QDir::currentPath()));
    const int type = std::clamp(type_index, 0, 2);
    dialog_run_modal(parent, dlg_picture_browser,
                     {
                         field::listbox(picbrowse_folder_list, {}, {}),
                         field::listbox(picbrowse_file_list, {}, {}),
                         field::listbutton(picbrowse_type_list, {"*.bmp", "*.wmf", "*.ico"}, type),
                         field::listbutton(picbrowse_drive_list, {}, -1),
                         field::editstr_unicode(picbrowse_path_field, ""),
                     },
                     [&s](Dialog& win, const Event& e) { return dlg_gbrows_eh(s, win, e); });
    // Closing without a choice keeps the file remembered before.
    if (s.chosen) p.picture_browser.default_file = *s.chosen;
    return s.chosen;
}

std::string picbrowse_default_file(const OutputwinContext& p) { return p.picture_browser.default_file; }

// Goes by the name's ending, not the content, and answers false when nothing was drawn, which
// paint_strip uses to leave out the frame.
bool picbrowse_draw_picture(QPainter& painter, int32_t cell, const std::string& file, int32_t box) {
    const std::string lower = ascii_lower(file);
    if (lower.ends_with(".bmp") || lower.ends_with(".ico")) {
        const std::optional<QImage> image = picture_read_file(file);
        if (!image || image->isNull()) return false;
        const std::optional<CellRect> r = picbrowse_picture_rect(image->width(), image->height(), box, cell);
        if (!r) return false;
        // A QRect made from two points includes both, while the edges of CellRect are exclusive:
        // 80 to 160 becomes 80 to 159, again 80 pixels wide.
        painter.drawImage(QRect(QPoint(r->left, r->top), QPoint(r->right - 1, r->bottom - 1)), *image);
        return true;
    }
    if (lower.ends_with(".wmf")) {
        const std::optional<WmfPicture> wmf = WmfPicture::load_file(file);
        if (!wmf) return false;
        const Rct f = wmf->frame();
        const std::optional<CellRect> r = picbrowse_metafile_rect(f.left, f.top, f.right, f.bottom, box, cell);
        if (!r) return false;
        // Keeps painter settings changed while playing from reaching the frame and the cells drawn
        // next.
        painter.save();
        wmf->play(painter, QRect(QPoint(r->left, r->top), QPoint(r->right - 1, r->bottom - 1)));
        painter.restore();
        return true;
    }
    return false;
}

void picbrowse_draw_row(QPainter& painter, const QRect& rect, int32_t row, int32_t current_row,
                        const std::string& text, bool selected) {
    painter.save();
    painter.fillRect(rect, selected ? QColor(Qt::black) : QColor(Qt::white));
    // Path rows get an open folder, the subfolders after them a closed one.
    const bool open = row <= current_row;
    // Five pixels per level: with current_row 2 the path rows start at 3, 8 and 13 from the left
    // edge, and all subfolders share 18.
    const int x = rect.left() + 5 * (open ? row : current_row + 1) + 3;
    // bottom() of a QRect is its last pixel row, so b is one past it.
    const int t = rect.top(), b = rect.bottom() + 1;
    painter.setPen(selected ? Qt::white : Qt::black);
    painter.drawText(QRect(x + 20, t, rect.right() - x - 20, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     " " + path_to_qstring(text));
    // The folder: a yellow box, open with its flap over it for the path rows.
    painter.setPen(Qt::black);
    // The brush stays set for the flap, which is therefore filled yellow too.
    painter.setBrush(QColor(255, 255, 0));
    painter.drawRect(QRect(QPoint(x, t + 3), QPoint(x + 13, b - 4)));
    // A highlight and a shadow inside the box, or along the open flap.
    auto edges = [&](QPoint a, QPoint corner_light, QPoint corner_dark, QPoint c) {
        // Both lines run from a to c, the white one by way of corner_light and the grey one by way
        // of corner_dark. In a closed folder white follows the left and top sides, grey the bottom
        // and right; grey comes second and covers the shared ends.
        painter.setPen(Qt::white);
        painter.drawPolyline(std::array<QPoint, 3>{a, corner_light, c}.data(), 3);
        painter.setPen(QColor(128, 128, 128));
        painter.drawPolyline(std::array<QPoint, 3>{a, corner_dark, c}.data(), 3);
    };
    if (open) {
        // Drawn after the box so that it covers the box's lower part, slanting three pixels to the
        // right towards the top.
        const QPoint flap[] = {{x, b - 3}, {x + 3, t + 6}, {x + 17, t + 6}, {x + 14, b - 3}};
        painter.drawPolygon(flap, 4);
        edges({x + 1, b - 4}, {x + 4, t + 7}, {x + 13, b - 4}, {x + 16, t + 7});
    } else {
        edges({x + 2, b - 5}, {x + 2, t + 5}, {x + 12, b - 5}, {x + 12, t + 5});
    }
    painter.restore();
}

}  // namespace vp
