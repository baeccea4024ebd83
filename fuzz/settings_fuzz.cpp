// Fuzz target: any bytes as the settings file, loaded by a fresh program as
// at its start: each input makes a program of its own.
#include <cstdint>

#include "app/program.h"
#include "files/settings.h"
#include "fuzz_support.h"
#include "platform/message_box.h"
#include "program_left.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vp::fuzz::app();
    const vp::fuzz::InputScope input_scope("settings_fuzz", vp::fuzz::program_left);
    vp::ProgramScope scope;
    vp::install_recording_message_boxes();
    vp::Program& p = scope.get();
    p.program_dir = vp::fuzz::home();
    vp::fuzz::write_file(vp::file_settings_path(p), data, size);
    vp::file_load_settings(p);
    return 0;
}
