// The home every test program runs in (tests/test_main.cpp), and what a
// test of it needs: the variables that name the user's folders.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>

namespace vp::test {

// The variables that name the user's home and the folders of data,
// settings, caches, state and the runtime below it.
inline constexpr std::array<const char*, 6> user_folder_variables = {
    "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"};

// Makes home the user's home for this process and the programs it starts,
// with the XDG folders below it, and runtime (a folder only the user can
// enter, as the runtime folder must be) the runtime folder.
inline void use_home_of_its_own(const QString& home, const QString& runtime) {
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + "/.cache").toLocal8Bit());
    qputenv("XDG_STATE_HOME", (home + "/.local/state").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
}

}  // namespace vp::test
