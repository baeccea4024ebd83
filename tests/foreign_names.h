// Names of folders and files outside ASCII, for the tests of the ways names
// enter and leave the program: one each in Polish, Russian, Greek and
// Japanese, and one with blanks that Windows-1252 holds.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

#include <string>

#include "formats/codec.h"

namespace vp::test {

struct ForeignName {
    const char* what;
    QString folder;  // a folder's name
    QString stem;    // a file's name without its extension
    bool storable;   // whether Windows-1252 holds both names
};

inline const ForeignName foreign_names[] = {
    {"Polish", QStringLiteral(u"Michał"), QStringLiteral(u"Łódź plan"), false},
    {"Cyrillic", QStringLiteral(u"Документы"), QStringLiteral(u"план"), false},
    {"Greek", QStringLiteral(u"Έγγραφα"), QStringLiteral(u"σχέδιο"), false},
    {"Japanese", QStringLiteral(u"書類"), QStringLiteral(u"計画"), false},
    {"blank", QStringLiteral(u"my plans"), QStringLiteral(u"café plan"), true},
};

// A document of one object, "Idea".
inline constexpr char small_document[] = "p_(1,1)\r\np_(350,20010)\r\nj_(1,\"Idea\",1,0,0,3,0,161,15,1,0,0,\"\")\r\n";

// Writes the file under the name the system shows, its folder made first.
inline void put_file(const QString& file, const QByteArray& bytes = {}) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath())) << file.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    f.write(bytes);
}

// The name as a document stores it, or another program sends it: in
// Windows-1252 where that code page holds the case's names, else in UTF-8
// (as files of other programs hold names).
inline std::string stored_name(const ForeignName& c, const QString& name) {
    return c.storable ? from_qstring(name) : name.toUtf8().toStdString();
}

}  // namespace vp::test
