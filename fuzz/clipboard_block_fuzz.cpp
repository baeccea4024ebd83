// Fuzz target: any bytes on the clipboard as the program's private block,
// then Paste into a fresh document: each input makes a program of its own.
#include <cstdint>
#include <string>

#include "app/program.h"
#include "fuzz_support.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "program_left.h"
#include "store/paste.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vp::fuzz::app();
    const vp::fuzz::InputScope input_scope("clipboard_block_fuzz", vp::fuzz::program_left);
    vp::ProgramScope scope;
    vp::install_recording_message_boxes();
    scope.get().program_dir = vp::fuzz::home();
    vp::clip_set_private_data(std::string(reinterpret_cast<const char*>(data), size));
    vp::doc_paste(scope.get());
    return 0;
}
