// Reading and writing a file's bytes exactly as they stand, for the tests
// of the text windows' files.
#pragma once

#include <gtest/gtest.h>

#include <QFile>

#include <string>

#include "file_contents.h"
#include "formats/codec.h"

namespace vp::test {

// The bytes of the file; "<missing>" when it cannot be opened.
inline std::string read_bytes(const std::string& path) {
    return file_contents(to_qstring(path)).value_or("<missing>");
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
    QFile f(to_qstring(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
}

}  // namespace vp::test
