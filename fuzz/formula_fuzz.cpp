// Fuzz target: any bytes as formulas. The input is tokenized and parsed as
// one formula line; then it is cut at the byte 0x1F into the texts of up
// to four objects A, B, C and D (a piece that does not begin with "=" is
// made a formula), joined A -> B -> C -> A and D -> A, with the fifth piece
// as the label of the link D -> A, and the document's formulas are
// computed. Every text must give a value, no value or a run-time error;
// afterwards no evaluation is left running.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "compute/context.h"
#include "compute/formula_eval.h"
#include "compute/formula_evaluator.h"
#include "compute/formula_syntax.h"
#include "fakes/stand_ins.h"
#include "fuzz_support.h"
#include "links/label_boxes.h"
#include "platform/message_box.h"
#include "store/access.h"
#include "store/records.h"
#include "util/run_time_error.h"

namespace {

// The tokens joined are the text without its blanks.
void check_tokens(std::string_view text) {
    std::string joined;
    for (const std::string& t : vp::eval_tokenize(text)) {
        if (t.empty()) std::abort();
        joined += t;
    }
    std::string kept;
    for (unsigned char c : text)
        if (!((c >= 0x09 && c <= 0x0D) || c == 0x1A || c == 0x20)) kept += char(c);
    if (joined != kept) std::abort();
}

void check_parse(std::string_view text) {
    const vp::TokenList tokens = vp::eval_tokenize(text);
    try {
        const auto parsed = vp::eval_parse(tokens);
        if (parsed && (parsed->rest > tokens.size() || parsed->tree.root < 0)) std::abort();
        if (parsed) (void)vp::expr_to_string(parsed->tree, parsed->tree.root);
    } catch (const vp::RunTimeError&) {
        // A number literal beyond the range of reals.
    }
}

// What the computation keeps between inputs: the document, the drawn link
// labels, the evaluator's state and the boxes shown.
std::string lasting(vp::ComputeContext& p, const vp::RecordingMessageBoxes& boxes) {
    const vp::EvalState& e = p.eval;
    return "document: " + p.doc.to_text() + "\n" + std::to_string(p.links.label_pt.size()) + " drawn labels; " +
           (e.curr_ref ? "an object" : "no object") + " evaluated, suspended " + std::to_string(e.suspended) +
           ", J " + std::to_string(e.current_j) + ", " + std::to_string(e.active.size()) + " active, " +
           std::to_string(e.link_labels) + " link labels, " + std::to_string(e.passes) + " passes, " +
           std::to_string(e.runs) + " runs, " + std::to_string(p.access.evaluating.size()) + " evaluating; " +
           std::to_string(boxes.shown.size()) + " boxes";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vp::fuzz::app();
    // One context for the run (a new one costs more than an input). Each
    // input starts from an empty document, as a loaded one starts, without
    // drawn labels, with a suspension of the evaluation lifted as the
    // program lifts it, and without the boxes of the one before.
    static vp::test::FilledContext<vp::ComputeContext> running;
    static vp::RecordingMessageBoxes& boxes = vp::install_recording_message_boxes();
    static const auto evaluator = vp::compute_install(running.get());
    vp::ComputeContext& p = running.get();
    p.doc.clear();
    vp::link_clear_label_boxes(p);
    vp::eval_label(p, "Reset~", 0);
    boxes.shown.clear();
    const vp::fuzz::InputScope input_scope("formula_fuzz", [&] { return lasting(p, boxes); });
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    check_tokens(text);
    check_parse(text);

    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == '\x1f' && pieces.size() < 5) pieces.emplace_back();
        else pieces.back() += c;
    }
    pieces.resize(5);
    const char* names[] = {"A", "B", "C", "D"};
    for (uint16_t i = 0; i < 4; ++i) {
        vp::JRec o;
        o.id = uint16_t(i + 1);
        o.id_text = names[i];
        o.level = 1;
        o.x = 10 * i;
        o.ext = pieces[i].starts_with("=") || i == 3 ? pieces[i] : "=" + pieces[i];
        p.doc.j.append(o);
    }
    auto link = [&](uint16_t from, uint16_t to, const std::string& label) {
        vp::BRec b;
        b.from = from;
        b.to = to;
        b.label = label;
        p.doc.b.append(b);
        vp::LabelPtRec d;
        d.from = from;
        d.to = to;
        p.links.label_pt.append(d);
    };
    link(1, 2, "");
    link(2, 3, "=A");
    link(3, 1, "");
    link(4, 1, pieces[4]);

    try {
        vp::doc_rebuild_formulas(p);
    } catch (const vp::RunTimeError& e) {
        if (e.number() != vp::rt_err_overflow && e.number() != vp::rt_err_underflow &&
            e.number() != vp::rt_err_conversion && e.number() != vp::rt_err_invalid)
            std::abort();
    }
    for (uint16_t id = 1; id <= 4; ++id) {
        try {
            vp::eval_label(p, "Reset~", 0);
            const std::string formula = p.doc.j.first_with_key(id)->ext;
            (void)vp::eval_label(p, formula, id);
        } catch (const vp::RunTimeError&) {
        }
    }
    if (p.eval.curr_ref || !p.eval.active.empty() || p.eval.link_labels != 0 || p.eval.runs != 0) std::abort();
    if (!p.access.evaluating.empty()) std::abort();
    return 0;
}
