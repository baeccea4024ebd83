// Shared entry point of every test program: a Qt application on the
// offscreen platform, and a fresh program directory for the run. Figures are
// drawn aliased, so that tests can compare the pixels on their edges; the
// tests of antialiased drawing switch it on for themselves.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Test programs of the scripts link no layer and draw nothing.
#if __has_include("platform/draw_context.h")
#include "platform/draw_context.h"
#define VORNPAD_TESTS_DRAW 1
#endif

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("VORNPAD_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
#ifdef VORNPAD_TESTS_DRAW
    vp::draw_set_antialiasing(false);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
