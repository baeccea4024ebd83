// Fuzz target: any bytes opened as a document in the running program (a
// main window with its view), then the view painted.
#include <QPixmap>

#include <cstdint>
#include <string>

#include "files/load.h"
#include "running_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vp::fuzz::RunningProgram& r = vp::fuzz::running();
    static const std::string file = vp::fuzz::home() + "/fuzz.vrn";
    vp::fuzz::write_file(file, data, size);
    vp::doc_open_document(r.program(), file);
    (void)r.view->client()->grab();
    return 0;
}
