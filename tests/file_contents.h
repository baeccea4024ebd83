// Reading a whole file in a test, to compare what the program wrote, and
// listing what a folder holds, to see what a program left there.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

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

// Every file and folder below dir, hidden ones included, as paths relative
// to it, sorted.
inline QStringList entries_under(const QString& dir) {
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

}  // namespace vp::test
