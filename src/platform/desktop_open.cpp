#include "platform/desktop_open.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "formats/codec.h"
#include "platform/external_tools.h"
#include "platform/message_box.h"

namespace vp {

namespace {

constexpr const char* opener_program = "xdg-open";

DesktopOpener& opener() {
    static DesktopOpener o;
    return o;
}

bool ascii_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool domain_label(std::string_view label) {
    if (label.empty() || label.size() > 63) return false;
    if (label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
        if (!ascii_alnum(c) && c != '-') return false;
    return true;
}

}  // namespace

bool desktop_is_mail_address(std::string_view text) {
    const size_t at = text.find('@');
    if (at == std::string_view::npos || at == 0 || text.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view local = text.substr(0, at), domain = text.substr(at + 1);
    if (local.size() > 64 || domain.empty() || domain.size() > 253) return false;
    static constexpr std::string_view local_marks = ".!$'*+/=^_`{|}~-";
    for (char c : local)
        if (!ascii_alnum(c) && local_marks.find(c) == std::string_view::npos) return false;
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos) return false;
    size_t start = 0;
    for (;;) {
        const size_t dot = domain.find('.', start);
        if (!domain_label(domain.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)))
            return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

bool desktop_is_web_address(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || c == 127) return false;
    const QUrl url(from_utf8(text), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool desktop_open_url(const std::string& url, DesktopFailure failed) {
    if (opener()) return opener()(url, failed);
    const QString xdg_open = QStandardPaths::findExecutable(QString::fromLatin1(opener_program));
    if (xdg_open.isEmpty()) {
        // Without the desktop's opener Qt tries the desktop's own ways; when
        // none is there, the user learns which package brings the opener.
        if (QDesktopServices::openUrl(QUrl(from_utf8(url), QUrl::StrictMode))) return true;
        msgbox_error_utf8(tool_missing_text(opener_program));
        return false;
    }
    // The opener may run the program it chooses in the foreground and end
    // with it, so it is watched without waiting for it. It reads and writes
    // nothing of ours: a program that writes much never blocks on a pipe.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if ((status != QProcess::NormalExit || code != 0) && failed) failed();
                     });
    // An opener still running when the program ends is left running: the
    // program it opened stays open.
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, process, [process] {
            QObject::disconnect(process, nullptr, nullptr, nullptr);
            if (process->state() != QProcess::NotRunning) process->setParent(nullptr);
        });
    process->start(xdg_open, {from_utf8(url)});
    if (process->waitForStarted()) return true;
    QObject::disconnect(process, nullptr, nullptr, nullptr);
    process->deleteLater();
    return false;
}

void desktop_set_opener(DesktopOpener o) { opener() = std::move(o); }

}  // namespace vp
