// What the fuzz targets share: one offscreen application for the whole run,
// a private program directory, and the input written to a file there.
#pragma once

#include <QApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// The input cut at every byte sep: the pieces before, between and after
// them (as many as there are separators, plus one).
inline std::vector<std::string> split_input(const uint8_t* data, size_t size, char sep) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t at = input.find(sep, from);
        parts.push_back(input.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// Writes the input to path, replacing what was there.
inline void write_file(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

}  // namespace vp::fuzz
