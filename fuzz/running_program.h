// The running program of the targets that need it whole: a fresh program
// with its main window and diagram view, made once for the run and shown
// (on the offscreen platform), so that its view paints as on the screen;
// its boxes are recorded instead of shown.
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
        window->show();
        QCoreApplication::processEvents();
        view = dynamic_cast<ViewWidget*>(view_get_view_inst(p));
        if (!view) std::abort();
    }
    Program& program() { return scope.get(); }
    // Paints the whole view through its paint event, as the screen would,
    // recording what it drew; a view that did not paint ends the run, since
    // the target would then test nothing of the paint.
    void paint() {
        view = dynamic_cast<ViewWidget*>(view_get_view_inst(program()));
        if (!view || !view->isVisible() || view->client_size().isEmpty()) std::abort();
        const uint64_t before = program().view.paints;
        view->invalidate();
        view->client()->repaint();
        QCoreApplication::processEvents();
        if (program().view.paints == before) std::abort();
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
