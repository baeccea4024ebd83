// Fuzz target: any bytes opened as a document in the running program (a
// shown main window with its view), then the view painted through its paint
// event at the document's own view position, and again fitted to the
// current level (the fit reaches the smallest zooms and the far items).
#include <cstdint>
#include <string>

#include "files/load.h"
#include "running_program.h"
#include "view/view_events.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every input starts on a new document of the one running program.
    vp::fuzz::RunningProgram& r = vp::fuzz::running();
    r.new_document();
    const vp::fuzz::InputScope input_scope("document_paint_fuzz", [&r] { return r.lasting(); });
    static const std::string file = vp::fuzz::home() + "/fuzz.vrn";
    vp::fuzz::write_file(file, data, size);
    vp::doc_open_document(r.program(), file);
    r.paint();
    vp::view_send(r.program(), vp::vev_zoom_to_fit, 0);
    r.paint();
    return 0;
}
