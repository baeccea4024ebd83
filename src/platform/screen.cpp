/*
 * Looks up Qt's primary screen afresh on each call, after checking that the application object is
 * a GUI one, since a console program has none.
 */
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace vp {

namespace {

QScreen* primary_screen() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}

}  // namespace

int32_t screen_width() {
    QScreen* screen = primary_screen();
    return screen ? screen->geometry().width() : 0;
}

int32_t screen_dpi_x() {
    QScreen* screen = primary_screen();
    return screen ? qRound(screen->logicalDotsPerInchX()) : 96;
}

}  // namespace vp
