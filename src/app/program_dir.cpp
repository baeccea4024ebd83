/*
 * Finds the user's program directory and the shipped data folder, and fills the first from the
 * second. At start-up app_resolve_program_dir makes the folder, removes the leftovers of broken
 * saves and then seeds it. Seeding only adds: a file the folder already has is left as it is.
 */
#include "app/program_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "formats/codec.h"
#include "formats/facts.h"
#include "formats/whole_file.h"

namespace vp {

#ifndef VORNPAD_DATA_FROM_BIN
#define VORNPAD_DATA_FROM_BIN "../share/vornpad"
#endif

std::string app_shipped_data_dir() {
    // Qt can tell the program's folder only once the application object exists; before that the
    // current folder stands in.
    QString exe_dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    // In a build tree the data lie beside the program; installed, in the
    // data folder the build named, relative to the program's folder.
    const QString candidates[] = {
        exe_dir + "/data",
        exe_dir + "/" + QString::fromUtf8(VORNPAD_DATA_FROM_BIN),
    };
    for (const QString& c : candidates)
        if (QFileInfo(c).isDir()) return path_from_qstring(QDir::cleanPath(c));
    return {};
}

void app_seed_folder(const std::string& from, const std::string& to, const std::vector<std::string>& patterns) {
    QDir src(path_to_qstring(from));
    // QDir takes an empty path for the current folder, which exists, so the empty name has to be
    // turned away by itself.
    if (from.empty() || !src.exists()) return;
    QDir dst(path_to_qstring(to));
    QStringList names;
    for (const std::string& pattern : patterns) names << path_to_qstring(pattern);
    QDirIterator it(src.absolutePath(), names, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString file = it.next();
        // Subfolders are kept: from/a/b.vrn becomes to/a/b.vrn, and the folder a is made before
        // the copy.
        QString rel = src.relativeFilePath(file);
        QString target = dst.filePath(rel);
        if (QFileInfo::exists(target)) continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        try {
            copy_regular_file(path_from_qstring(file), path_from_qstring(target));
        } catch (const FactError&) {
            // A file that cannot be copied is passed over, so that the others still arrive.
            continue;
        }
        // The owner gets write access whatever mode the copy has, since the user saves into it.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

std::string app_program_dir_path() {
    QString dir = qEnvironmentVariable("VORNPAD_HOME");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/vornpad";
    // A relative VORNPAD_HOME is taken from the current folder.
    return path_from_qstring(QDir::cleanPath(QDir(dir).absolutePath()));
}

std::string app_resolve_program_dir() {
    std::string path = app_program_dir_path();
    QDir().mkpath(path_to_qstring(path));
    // Saves into the folder that a killed run left unfinished.
    remove_stale_save_temporaries(path);
    app_seed_folder(app_shipped_data_dir(), path, {"*.vrn"});
    return path;
}

}  // namespace vp
