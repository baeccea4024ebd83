// The running program of the targets that need it whole: a fresh program
// with its main window and diagram view, made once for the run, its boxes
// recorded instead of shown.
#pragma once

#include <QCoreApplication>

#include <cstdlib>
#include <memory>

#include "app/main_window.h"
#include "app/program.h"
#include "fuzz_support.h"
#include "platform/message_box.h"
#include "view/view_events.h"
#include "view/view_widget.h"

namespace vp::fuzz {

struct RunningProgram {
    ProgramScope scope;
    std::unique_ptr<MainWindow> window;
    ViewWidget* view = nullptr;

    RunningProgram() {
        install_recording_message_boxes();
        Program& p = scope.get();
        p.program_dir = home();
        MainWindowOptions o;
        o.dde_folder = home();
        o.year = [] { return 2030; };
        window = std::make_unique<MainWindow>(p, std::move(o));
        window->create();
        window->resize(640, 480);
        view = dynamic_cast<ViewWidget*>(view_get_view_inst(p));
        if (!view) std::abort();
    }
    Program& program() { return scope.get(); }
    // Paints the view as the screen would, recording what it drew.
    void paint() {
        view->client()->repaint();
        QCoreApplication::processEvents();
    }
};

// The running program, made at the first input.
inline RunningProgram& running() {
    app();
    static RunningProgram* r = new RunningProgram;
    message_boxes();  // still the recording ones
    return *r;
}

}  // namespace vp::fuzz
