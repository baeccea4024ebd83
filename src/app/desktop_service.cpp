/*
 * Hands files, addresses, programs, sounds and list choices over to Qt and the sound helper. Names
 * arrive as UTF-8 and become QString at each Qt call. Opening returns at once with a callback for
 * a later failure, while running a program blocks the caller.
 */
#include "app/desktop_service.h"

#include <QInputDialog>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "formats/codec.h"
#include "platform/desktop_open.h"
#include "util/sound.h"

namespace vp {

bool QtDesktop::desktop_open(const std::string& target, DesktopFailure failed) {
    const QString low = path_to_qstring(target).toLower();
    if (low.startsWith("http:") || low.startsWith("https:") || low.startsWith("mailto:"))
        return desktop_open_url(target, std::move(failed));
    return desktop_open_url(path_from_qstring(QUrl::fromLocalFile(path_to_qstring(target)).toString(QUrl::FullyEncoded)),
                            std::move(failed));
}

bool QtDesktop::desktop_run(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList args;
    for (const std::string& a : arguments) args << path_to_qstring(a);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(path_to_qstring(program), args);
    if (!process.waitForStarted(-1)) return false;
    // The program waits for the end without handling its own events.
    process.waitForFinished(-1);
    // True means only that the program started; its exit code is not looked at.
    return true;
}

void QtDesktop::desktop_play(const std::string& name) { util_play_sound(name); }

}  // namespace vp

namespace vp {

std::optional<std::string> QtDesktop::desktop_choose(QWidget* parent, const std::string& title,
                                                     const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& i : items) list << to_qstring(i);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(parent, to_qstring(title), QString(), list, 0, true, &ok);
    if (!ok) return std::nullopt;
    return from_qstring(chosen);
}

}  // namespace vp
