// Fuzz target: any bytes opened as a document in the running program (a
// main window with its view), then the view painted.
#include <QPixmap>

#include <cstdint>
#include <memory>

#include "app/main_window.h"
#include "app/program.h"
#include "files/load.h"
#include "fuzz_support.h"
#include "platform/message_box.h"
#include "view/view_events.h"
#include "view/view_widget.h"

namespace {

struct Running {
    vp::ProgramScope scope;
    std::unique_ptr<vp::MainWindow> window;
    vp::ViewWidget* view = nullptr;
    std::string file;

    Running() {
        vp::install_recording_message_boxes();
        vp::Program& p = scope.get();
        p.program_dir = vp::fuzz::home();
        vp::MainWindowOptions o;
        o.dde_folder = vp::fuzz::home();
        o.year = [] { return 2030; };
        window = std::make_unique<vp::MainWindow>(p, std::move(o));
        window->create();
        window->resize(640, 480);
        view = dynamic_cast<vp::ViewWidget*>(vp::view_get_view_inst(p));
        if (!view) std::abort();
        file = vp::fuzz::home() + "/fuzz.vrn";
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vp::fuzz::app();
    static Running* r = new Running;
    vp::message_boxes();  // still the recording ones
    vp::fuzz::write_file(r->file, data, size);
    vp::doc_open_document(r->scope.get(), r->file);
    (void)r->view->client()->grab();
    return 0;
}
