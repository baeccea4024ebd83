// Reading a whole file in a test, to compare what the program wrote.
#pragma once

#include <QFile>
#include <QString>

#include <optional>
#include <string>

namespace vp::test {

// The bytes of the file; nothing when it cannot be opened.
inline std::optional<std::string> file_contents(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray b = f.readAll();
    return std::string(b.constData(), size_t(b.size()));
}

inline std::optional<std::string> file_contents(const std::string& path) {
    return file_contents(QString::fromStdString(path));
}

}  // namespace vp::test
