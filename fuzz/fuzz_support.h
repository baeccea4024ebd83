// What the fuzz targets share: one offscreen application for the whole run,
// a private program directory, and the input written to a file there.
#pragma once

#include <QApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vp::fuzz {

// The application every target runs in, made at the first input: offscreen,
// with $VORNPAD_HOME a temporary folder that is removed at exit.
inline QApplication& app() {
    static QApplication* instance = [] {
        static QTemporaryDir home;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VORNPAD_HOME", home.path().toLocal8Bit());
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *instance;
}

// The program directory of the run.
inline std::string home() {
    app();
    return qgetenv("VORNPAD_HOME").toStdString();
}

// Writes the input to path, replacing what was there.
inline void write_file(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

}  // namespace vp::fuzz
