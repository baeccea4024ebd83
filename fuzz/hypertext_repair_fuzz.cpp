// Fuzz target: any bytes as the stored text of a text window. Parsing
// repairs what forms no whole field; the repaired text is valid, parses to
// the same runs without a further repair, maps every screen position to a
// stored one and back, and loads into the editor as the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "textwin/hyper_editor.h"
#include "textwin/hypertext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vp::fuzz::app();
    const vp::fuzz::InputScope input_scope("hypertext_repair_fuzz");
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const vp::HyperText parsed = vp::hyper_parse(input);
    const std::string stored = vp::hyper_stored(parsed.runs);
    if (!vp::hyper_is_valid(stored)) std::abort();
    const vp::HyperText again = vp::hyper_parse(stored);
    if (again.repaired || again.runs != parsed.runs) std::abort();
    // A text that needed no repair is kept byte for byte.
    if (!parsed.repaired && stored != input) std::abort();
    std::string visible;
    for (const vp::HyperRun& r : parsed.runs) visible += r.visible;
    if (vp::tw_strip_hyperfields(stored) != visible) std::abort();

    const vp::HyperPositions positions(parsed.runs);
    for (int32_t shown = 1; shown <= positions.shown_length() + 1; ++shown) {
        const int32_t at = positions.stored_of_shown(shown);
        if (at < 1 || at > positions.stored_length() + 1) std::abort();
        if (positions.shown_of_stored(at) != shown) std::abort();
    }
    for (int32_t at = 1; at <= positions.stored_length() + 1; ++at) {
        const int32_t shown = positions.shown_of_stored(at);
        if (shown < 1 || shown > positions.shown_length() + 1) std::abort();
    }

    // A new editor repairs as the parser does, and gives back what it holds.
    vp::HyperEditor editor(true);
    const bool replaced = editor.set_stored_text(input);
    if (replaced != parsed.repaired || editor.stored_text() != stored) std::abort();
    return 0;
}
