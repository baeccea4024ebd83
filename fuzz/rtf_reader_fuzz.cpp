// Fuzz target: any bytes read as rich text into a document; what the writer
// then writes must read back to the same bytes.
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vp::fuzz::app();
    const vp::fuzz::InputScope input_scope("rtf_reader_fuzz");
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)vp::rtf_plain_text(bytes);
    QTextDocument doc;
    vp::rtf_read(bytes, doc);
    std::string once = vp::rtf_write(doc);
    QTextDocument back;
    vp::rtf_read(once, back);
    if (vp::rtf_write(back) != once) std::abort();
    return 0;
}
