#include "textwin/rich_window.h"

#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "formats/codec.h"
#include "formats/command_ids.h"
#include "platform/menus.h"
#include "platform/message_box.h"
#include "platform/rtf.h"
#include "platform/window_help.h"
#include "textwin/rich_events.h"
#include "util/run_time_error.h"

namespace vp {

namespace {

const QString rtf_mime = QStringLiteral("text/rtf");
const QString rtf_mime_alt = QStringLiteral("application/rtf");

QByteArray rtf_of(const QMimeData* source) {
    if (source->hasFormat(rtf_mime)) return source->data(rtf_mime);
    if (source->hasFormat(rtf_mime_alt)) return source->data(rtf_mime_alt);
    return {};
}

}  // namespace

// ---- RichEdit

RichEdit::RichEdit(QWidget* parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("rich_control"));
    setAcceptRichText(true);
    // The window opens its own context menu on the right button's release.
    setContextMenuPolicy(Qt::NoContextMenu);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QMimeData* RichEdit::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    const QTextCursor c = textCursor();
    const std::string rtf = rtf_write_selection(c);
    const QByteArray bytes(rtf.data(), qsizetype(rtf.size()));
    data->setData(rtf_mime, bytes);
    data->setData(rtf_mime_alt, bytes);
    // The plain text beside it keeps every character, for the programs that
    // take text alone.
    data->setText(rtf_selected_unicode(c));
    return data;
}

bool RichEdit::canInsertFromMimeData(const QMimeData* source) const {
    if (!source) return false;
    return source->hasText() || source->hasHtml() || source->hasFormat(rtf_mime) || source->hasFormat(rtf_mime_alt);
}

// Data that holds none of these (a picture, or nothing, as the clipboard
// offers when no program owns it) leaves the text as it was.
void RichEdit::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !canInsertFromMimeData(source)) return;
    QTextCursor c = textCursor();
    QByteArray rtf = rtf_of(source);
    // What browsers and office programs offer, HTML, is pasted as the rich
    // text it is: read by Qt, then written and read by the program's own RTF
    // writer and reader, so that the window holds only what its files keep.
    if (rtf.isEmpty() && source->hasHtml()) {
        QTextDocument html;
        // What the HTML does not say takes the font the window types in.
        html.setDefaultFont(currentFont());
        html.setHtml(source->html());
        const std::string bytes = rtf_write(html);
        rtf = QByteArray(bytes.data(), qsizetype(bytes.size()));
    }
    c.beginEditBlock();
    RtfCut cut = RtfCut::none;
    if (!rtf.isEmpty())
        cut = rtf_insert(c, std::string_view(rtf.constData(), size_t(rtf.size())));
    else if (source->hasText())
        c.insertText(source->text());
    c.endEditBlock();
    setTextCursor(c);
    ensureCursorVisible();
    // What the reader could not take whole is pasted as far as it goes, and
    // the user is told.
    if (cut != RtfCut::none) msgbox_note(rtf_paste_cut_message(cut));
}

void RichEdit::paintEvent(QPaintEvent* e) {
    QTextEdit::paintEvent(e);
    const QPointF scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = QRectF(e->rect()).translated(scrolled);
    const QTextCursor c = textCursor();
    if (c.hasSelection()) {
        // The selection's colours, as the editor draws its text.
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = c;
        selection.format.setBackground(palette().brush(group, QPalette::Highlight));
        selection.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        context.selections.append(selection);
    }
    QPainter painter(viewport());
    painter.translate(-scrolled);
    rtf_draw_list_numbers(painter, *document(), context);
}

void RichEdit::mousePressEvent(QMouseEvent* e) {
    QTextEdit::mousePressEvent(e);
    if (on_native) on_native(rich_msg_parent_notify, 0, e->position().toPoint());
}

void RichEdit::mouseReleaseEvent(QMouseEvent* e) {
    QTextEdit::mouseReleaseEvent(e);
    if (e->button() == Qt::RightButton && on_native)
        on_native(rich_msg_set_cursor, int64_t(rich_msg_right_button_up) << 16, e->position().toPoint());
}

// ---- RichWindow

RichWindow::RichWindow(TextwinContext& p, QWidget* main, uint16_t obj_id, int32_t mode, const std::string& title)
    : TextFrame(main), p_(p), obj_id_(obj_id), mode_(mode) {
    setObjectName(QStringLiteral("rich_window"));
    help_set_window_topic(this, rich_window_help_topic);
    // An object's window bears its ID text, a file's window the file's name.
    if (obj_id != 0) set_title(title);
    else set_file_title(title);
    control_ = new RichEdit(this);
    setCentralWidget(control_);
    control_->on_native = [this](int msg, int64_t second, QPoint at) {
        if (!native_on_) return;
        Event e = Event::of(e_native);
        e.user_code = msg;
        e.user_param = second;
        e.point = at;
        deliver(e);
    };
    control_->installEventFilter(this);
    if (!hidden()) {
        const MenuTemplate menu = load_menu_template(menu_main);
        const AcceleratorTable accels = load_accelerator_table(accelerators_main);
        menus_ = new CommandMenus(menu, &accels, menuBar(), [this](int id) { deliver(Event::menu(id)); });
        // Before a menu opens or a key reaches its item, the menu is brought
        // up to date, as the main window's menus are.
        connect(menus_, &CommandMenus::menu_loop_entered, this,
                [this] { deliver(Event::user(rich_ev_initmenu, 0)); });
        connect(menus_, &CommandMenus::accelerator_coming, this,
                [this] { deliver(Event::user(rich_ev_initmenu, 0)); });
    }
}

RichWindow::~RichWindow() {
    finish();
    control_->removeEventFilter(this);
    control_->on_native = nullptr;
}

void RichWindow::create() {
    deliver(Event::of(e_create));
    // The editor's creation notification, which the handler consumes.
    if (control_->on_native) control_->on_native(rich_msg_parent_notify, 0, QPoint());
}

bool RichWindow::deliver(const Event& e) {
    return util_run_guarded([&] { return win_rich_eh(p_, *this, e); }, false);
}

void RichWindow::destroy_now() {
    finish();
    hide();
    deleteLater();
}

bool RichWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_ && event->type() == QEvent::FocusIn) deliver(Event::of(e_getfocus));
    return false;
}

RichWindow* rich_window_of(QWidget* window) { return qobject_cast<RichWindow*>(window); }

}  // namespace vp
