#include "app/about_window.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>

#include "app/main_window.h"
#include "app/program.h"
#include "formats/codec.h"
#include "platform/dib_files.h"
#include "platform/window_help.h"
#include "util/errors.h"
#include "util/paths.h"

// The picture's resource lives in the platform's library.
static void init_about_resource() { Q_INIT_RESOURCE(about); }

namespace vp {

namespace {

QFont swiss(int points, bool bold) {
    QFont f(QStringLiteral("Liberation Sans"), points);
    f.setStyleHint(QFont::SansSerif);
    f.setBold(bold);
    return f;
}

}  // namespace

AboutWindow::AboutWindow(Program& p, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    init_about_resource();
    setWindowTitle(to_qstring(about_title));
    help_set_window_topic(this, about_help_topic);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(269, 356);
    move(200, 31);
    // Only a regular file counts as a picture of the user's: a named pipe or
    // a device of that name is passed over, and the window shows its own.
    const std::string path = file_program_read_path(p, about_picture_file);
    if (QFileInfo(path_to_qstring(path)).isFile()) picture_path_ = path;
    ok_ = new QPushButton(QStringLiteral("O K"), this);
    ok_->setGeometry(QRect(QPoint(207, 325), QPoint(259, 346)));
    ok_->setDefault(true);
    ok_->setFont(swiss(8, false));
    setFont(swiss(20, true));
    connect(ok_, &QPushButton::clicked, this, &QWidget::close);
}

void AboutWindow::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), palette().window());
    // The picture, loaded anew for every paint; one that cannot be loaded is
    // reported once, after the paint, and the rest is painted without it.
    drawn_ = false;
    if (picture_path_.empty()) {
        QSvgRenderer svg(QString::fromLatin1(about_builtin_picture));
        if (svg.isValid()) {
            svg.render(&g, QRectF(QPointF(55, 110), QSizeF(svg.defaultSize())));
            drawn_ = true;
        }
    } else {
        const std::optional<QImage> picture = picture_read_file(picture_path_);
        if (picture && !picture->isNull()) {
            g.drawImage(QPoint(55, 110), *picture);
            drawn_ = true;
        } else if (!reported_) {
            reported_ = true;
            const std::string path = picture_path_;
            QTimer::singleShot(0, this, [path] { dlgs_error_utf8(about_picture_error, path, 0); });
        }
    }
    auto bar = [&](QColor c, QRect r) {
        g.setPen(QPen(c, 1));
        g.setBrush(c);
        g.drawRect(r.adjusted(0, 0, -1, -1));
    };
    bar(Qt::red, QRect(QPoint(0, 55), QPoint(55, 318)));
    bar(Qt::black, QRect(QPoint(0, 0), QPoint(55, 55)));
    bar(Qt::black, QRect(QPoint(0, 316), QPoint(269, 356)));
    g.setPen(Qt::black);
    g.setFont(font());
    g.drawText(QPoint(65, 40), to_qstring(main_window_title));
    QFont small = font();
    small.setPointSize(8);
    small.setBold(false);
    g.setFont(small);
    g.drawText(QPoint(140, 58), to_qstring(about_release));
    g.setPen(Qt::white);
    g.drawText(QPoint(20, 337), to_qstring(about_maker));
}

AboutWindow* app_show_about(Program& p, QWidget* parent) {
    auto* w = new AboutWindow(p, parent);
    w->show();
    return w;
}

}  // namespace vp
