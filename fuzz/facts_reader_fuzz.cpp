// Fuzz target: any bytes read as the saved-fact text of a document. The
// facts read before a bad line stay; what the writer then writes of them
// must read back to the same records.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_support.h"
#include "store/document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vp::fuzz::InputScope input_scope("facts_reader_fuzz");
    vp::Document doc;
    try {
        doc.read_text(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const vp::FactError&) {
    }
    const std::string once = doc.to_text();
    vp::Document back;
    back.read_text(once);  // the writer's own text never fails to read
    if (back.to_text() != once) std::abort();
    return 0;
}
