// Fuzz target: any bytes as the objects of a diagram and a run of the idea
// generator over them. The input is cut at its bytes 1: the first part's
// bytes choose the settings (the number of ideas, Random or Sequential, the
// repeated-word test, capitals), the second is the template, the third and
// fourth the Contains and Skip filters, and every further part is an object,
// its label before its first byte 2 and its text after it. The run, the
// random generator seeded alike for every input, gives no line longer than
// the longest idea allows and the message of a too long idea at most once;
// run again, it gives the same lines.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "aids/context.h"
#include "aids/hint_state.h"
#include "aids/idea_generator.h"
#include "fakes/stand_ins.h"
#include "fuzz_support.h"
#include "platform/message_box.h"
#include "store/document.h"
#include "util/context.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// What the generator keeps between inputs: the document, the dialog's
// settings, the working state of a run (but the order of its picks, which
// every run sets before it picks) and the boxes shown.
std::string lasting(vp::AidsContext& p, const vp::RecordingMessageBoxes& boxes) {
    const vp::GeneratorState& g = *p.generator;
    return "document: " + p.doc.to_text() + "\ncontains \"" + g.contains + "\", skip \"" + g.skip +
           "\", capitalize " + std::to_string(g.capitalize) + "; " +
           std::to_string(g.once.size()) + " picks, " + std::to_string(g.counters.size()) + " counters, " +
           std::to_string(g.taken.size()) + " taken, " + std::to_string(g.reported_files.size()) + " reported, " +
           std::to_string(g.lines_of.size()) + " alternatives; " + std::to_string(boxes.shown.size()) + " boxes";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vp::fuzz::app();
    // One context for the run (a new one costs more than an input). Each
    // input starts from an empty document, without the boxes of the one
    // before and with the generator's working state emptied as the program
    // empties it (a run seeds its random generator itself).
    static vp::test::FilledContext<vp::AidsContext> running;
    static vp::RecordingMessageBoxes& boxes = []() -> vp::RecordingMessageBoxes& {
        running.get().program_dir = vp::fuzz::home();
        running.get().hints->fixed_seed = 1234;
        return vp::install_recording_message_boxes();
    }();
    vp::AidsContext& p = running.get();
    p.doc.clear();
    boxes.shown.clear();
    vp::gen_reset_run(p);
    const vp::fuzz::InputScope input_scope("idea_generator_fuzz", [&] { return lasting(p, boxes); });
    std::vector<std::string> parts = vp::fuzz::split_input(data, size, '\x01');
    if (parts.size() < 4) parts.resize(4);
    const std::string& settings = parts[0];
    auto setting = [&settings](size_t i) { return i < settings.size() ? uint8_t(settings[i]) : uint8_t(0); };
    vp::GenRunSettings s;
    s.count = 1 + setting(0) % 8;
    s.sequential = setting(1) & 1;
    s.no_repeats = setting(1) & 2;
    s.capitalize = setting(1) & 4;
    s.contains = parts[2];
    s.skip = parts[3];
    for (size_t i = 4; i < parts.size() && i < 4 + 200; ++i) {
        const size_t cut = parts[i].find('\x02');
        vp::JRec o;
        o.id = uint16_t(i - 3);
        o.id_text = parts[i].substr(0, cut);
        o.ext = cut == std::string::npos ? std::string() : parts[i].substr(cut + 1);
        p.doc.j.append(o);
    }
    const std::string& tmpl = parts[1];
    const std::vector<std::string> lines = vp::gen_generate_lines(p, tmpl, s);
    const size_t longest = std::max(vp::gen_max_idea_length, tmpl.size());
    for (const std::string& l : lines) check(l.size() <= longest + 2);
    size_t too_long = 0;
    for (const std::string& t : boxes.texts()) too_long += t == vp::gen_too_long_message;
    check(too_long <= 1);
    // The generator seeded alike gives the same run again.
    check(vp::gen_generate_lines(p, tmpl, s) == lines);
    return 0;
}
