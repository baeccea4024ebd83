// Paste of copied items that all stand at one place: 10,000 points (and
// 2,000 objects) pasted onto a level where the same stack already lies, so
// that every item has to look for a free place. Beside it, as the baseline,
// the work no paste can avoid: decoding the clipboard block and appending
// the same records at places given in advance.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench_main.h"
#include "fakes/stand_ins.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "store/clipboard.h"
#include "store/context.h"
#include "store/paste.h"

namespace {

using namespace vp;

std::vector<DocRecord> stacked_points(int n) { return std::vector<DocRecord>(size_t(n), XYRec{1, 0, 500, 500, 0xFF}); }

std::vector<DocRecord> stacked_objects(int n) {
    std::vector<DocRecord> out;
    for (int i = 1; i <= n; ++i) {
        JRec j;
        j.id = uint16_t(i);
        j.id_text = "Object " + std::to_string(i);
        j.x = 500;
        j.y = 500;
        j.shape = 161;
        j.size = 15;
        out.push_back(j);
    }
    return out;
}

// A program whose document holds the stack once already.
struct PasteProgram {
    vp::test::FilledContext<StoreContext> scope;
    std::string block;
    explicit PasteProgram(const std::vector<DocRecord>& records) {
        install_recording_message_boxes();
        for (const DocRecord& r : records) scope.get().doc.append(r);
        block = doc_encode_clipboard_block(records);
    }
};

void BM_PasteStacked(benchmark::State& state, std::vector<DocRecord> (*make)(int)) {
    const std::vector<DocRecord> records = make(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        PasteProgram prog(records);
        clip_set_private_data(prog.block);
        state.ResumeTiming();
        doc_paste(prog.scope.get());
        benchmark::DoNotOptimize(prog.scope.get().doc.xy.size());
    }
}

void BM_BaselineDecodeAndAppend(benchmark::State& state, std::vector<DocRecord> (*make)(int)) {
    const std::vector<DocRecord> records = make(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        PasteProgram prog(records);
        state.ResumeTiming();
        ClipBlockResult r = doc_decode_clipboard_block(prog.block);
        StoreContext& p = prog.scope.get();
        int32_t k = 1;
        for (DocRecord& rec : r.records) {
            if (XYRec* pt = std::get_if<XYRec>(&rec)) {
                pt->x += 30 * k;
                pt->y -= 30 * k;
            } else if (JRec* j = std::get_if<JRec>(&rec)) {
                j->id = uint16_t(j->id + records.size());
                j->x += 30 * k;
                j->y -= 30 * k;
            }
            ++k;
            p.doc.append(rec);
            p.undo.after.append(rec);
        }
        benchmark::DoNotOptimize(p.doc.xy.size());
    }
}

BENCHMARK_CAPTURE(BM_PasteStacked, points, stacked_points)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BaselineDecodeAndAppend, points, stacked_points)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PasteStacked, objects, stacked_objects)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BaselineDecodeAndAppend, objects, stacked_objects)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vp::bench::run_benchmarks<QApplication>(argc, argv); }
