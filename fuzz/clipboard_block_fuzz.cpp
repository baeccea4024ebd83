// Fuzz target: any bytes on the clipboard as the program's private block,
// then Paste into a fresh document.
#include <cstdint>
#include <string>

#include "app/program.h"
#include "fuzz_support.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "store/paste.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vp::fuzz::app();
    vp::ProgramScope scope;
    vp::install_recording_message_boxes();
    scope.get().program_dir = vp::fuzz::home();
    vp::clip_set_private_data(std::string(reinterpret_cast<const char*>(data), size));
    vp::doc_paste(scope.get());
    return 0;
}
