// The running program of the targets that need it whole: a fresh program
// with its main window and diagram view, made once for the run and shown
// (on the offscreen platform), so that its view paints as on the screen;
// its boxes are recorded instead of shown. A target starts each input on a
// new document (new_document) and gives what the program keeps between
// inputs (lasting) to its InputScope, which finds it the same at the start
// of every input. A new program for each input would cost several times
// the input itself.
#pragma once

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/program.h"
#include "files/history.h"
#include "files/open.h"
#include "fuzz_support.h"
#include "platform/message_box.h"
#include "store/changed_flag.h"
#include "store/current_document.h"
#include "view/view_position.h"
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
    // Switches to a new untitled document, as the program does when it
    // loads a document at the view's creation or goes Back: the text
    // windows and the label box close, the document is emptied with its
    // undo steps and marks, and the view shows level 1 at the origin. The
    // file is never written, so the document is the new one every time.
    void new_document() {
        if (!file_switch_document(program(), home() + "/untitled.vrn")) {
            std::fprintf(stderr, "fuzz: the running program cannot switch to a new document\n");
            std::abort();
        }
        recorded().shown.clear();
    }
    // What the program keeps from one input to the next: the document, its
    // changed flag and undo steps, the marks, the windows and menus the
    // registry knows, the history of documents and the view's position.
    std::string lasting() {
        Program& p = program();
        const Registry& r = p.registry;
        const ViewPosition at = view_get_position(p);
        const std::optional<CurrentDocument> cur = file_current_document(p);
        auto n = [](const auto& table) { return std::to_string(table.size()); };
        return "document: " + p.doc.to_text() + "\nchanged " + std::to_string(file_document_changed(p)) +
               ", undo " + n(p.undo.can_undo) + ", redo " + n(p.undo.can_redo) + "; marked " + n(r.marked_obj) +
               " objects, " + n(r.marked_shape) + " shapes, " + n(r.marked_link) + " links, " + n(r.marked_para) +
               " paragraphs; windows: " + n(r.tw_inst) + " text, " + n(r.modelessdlg_inst) + " modeless, " +
               n(r.modaldlg_inst) + " modal, " + n(r.textbox_inst) + " label boxes, " + n(r.popup_menu_inst) +
               " menus, " + n(r.create_obj_later) + " pending objects, " + n(r.same_as) + " picks, " +
               n(r.gosub) + " subwindows; current " + (cur ? cur->name : "none") + ", back " +
               n(p.history.backwardvrn) + ", forward " + n(p.history.forwardvrn) + ", opened " +
               n(p.history.openedvrn) + "; view at level " + std::to_string(at.level) + " (" +
               std::to_string(at.x) + ", " + std::to_string(at.y) + ") zoom " + std::to_string(at.zoom);
    }
    // The boxes the program has shown (recorded, never shown).
    RecordingMessageBoxes& recorded() {
        auto* boxes = dynamic_cast<RecordingMessageBoxes*>(&message_boxes());
        if (!boxes) std::abort();
        return *boxes;
    }
};

// One running program for a whole run, made at the first call.
inline RunningProgram& running() {
    app();
    static RunningProgram* r = new RunningProgram;
    message_boxes();  // still the recording ones
    return *r;
}

}  // namespace vp::fuzz
