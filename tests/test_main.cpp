// Shared entry point of every test program: a Qt application on the
// offscreen platform, a fresh program directory for the run, and a fresh
// home of the run's own, so that nothing a test does reaches the user's
// (Qt keeps its file dialog's history in its settings in the home, tools
// their caches): HOME names an empty temporary folder, the XDG folders of
// data, settings, caches and state lie below it, and the runtime folder is
// another empty one. All of them lie in a folder of the program's own for
// temporary files (TMPDIR), removed with everything in it when the program
// ends (tests/own_temporary_folder.h). Figures are drawn aliased, so that
// tests can compare the pixels on their edges; the tests of antialiased
// drawing switch it on for themselves.
//
// The test programs built with VORNPAD_TESTS_UNDER_X run on an X server of
// their own instead (tests/x_server.h); where Xvfb is not installed or does
// not start, the program says so and ends with the code VORNPAD_TESTS_UNDER_X
// names, which ctest counts as skipped. Such a program is also the other
// program its tests need: run as "PROGRAM --own-clipboard TYPE" on their
// server, it owns the clipboard with what it reads from its standard input
// until it is ended.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

// Test programs of the scripts link no layer and draw nothing.
#if __has_include("platform/draw_context.h")
#include "platform/draw_context.h"
#define VORNPAD_TESTS_DRAW 1
#endif

#ifdef VORNPAD_TESTS_UNDER_X
#include "x_server.h"
#endif
#include "home_of_its_own.h"
#include "own_temporary_folder.h"

int main(int argc, char** argv) {
#ifdef VORNPAD_TESTS_UNDER_X
    if (argc == 3 && std::string_view(argv[1]) == vp::test::own_clipboard_option)
        return vp::test::own_clipboard(argc, argv);
#endif
    // Made first, so that it goes last, after every folder made in it.
    vp::test::OwnTemporaryFolder temporary(argv[0]);
#ifdef VORNPAD_TESTS_UNDER_X
    vp::test::OwnXServer x_server;
    if (x_server.display().empty()) {
        std::printf("SKIPPED: %s runs on an X server of its own, Xvfb (Debian package xvfb), "
                    "which is not installed or did not start.\n",
                    argv[0]);
        return VORNPAD_TESTS_UNDER_X;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", QByteArray::fromStdString(x_server.display()));
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QTemporaryDir home, user_home, runtime;
    qputenv("VORNPAD_HOME", home.path().toLocal8Bit());
    vp::test::use_home_of_its_own(user_home.path(), runtime.path());
    QApplication app(argc, argv);
#ifdef VORNPAD_TESTS_DRAW
    vp::draw_set_antialiasing(false);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
