// Reading and writing a file's bytes exactly as they stand, for the tests
// of the text windows' files.
#pragma once

#include <gtest/gtest.h>

#include <QFile>

#include <string>

#include "platform/codec.h"

namespace vp::test {

inline std::string read_bytes(const std::string& path) {
    QFile f(to_qstring(path));
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    const QByteArray b = f.readAll();
    return std::string(b.constData(), size_t(b.size()));
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
    QFile f(to_qstring(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
}

}  // namespace vp::test
