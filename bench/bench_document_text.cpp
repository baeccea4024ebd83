// Reading and writing large documents: 65,000 objects, 65,000 links and
// 10,000 shapes (plus smaller sizes), as saved-fact text in memory and as a
// file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench_main.h"
#include "fakes/stand_ins.h"
#include "files/context.h"
#include "files/load.h"
#include "files/save.h"
#include "formats/codec.h"
#include "platform/message_box.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "store/document.h"

namespace {

using namespace vp;

void generate(Document& d, int objects, int links, int shapes) {
    for (int i = 1; i <= objects; ++i) {
        JRec j;
        j.id = uint16_t(i);
        j.id_text = "Object " + std::to_string(i);
        j.level = i % 5;
        j.x = (i % 300) * 120 - 18000;
        j.y = (i / 300) * 90 - 9000;
        j.colour = i % 32;
        j.shape = 161 + i % 4;
        j.size = 15;
        j.flags = 1;
        j.ext = i % 3 ? "" : "Some text of the object\nwith a second line";
        d.append(std::move(j));
    }
    for (int i = 0; i < links; ++i) {
        uint16_t from = uint16_t(1 + i % objects);
        uint16_t to = uint16_t(1 + (i * 7 + 1) % objects);
        d.append(BRec{from, to, 1, (i % 12) * 256 + i % 9, uint32_t(i % 32), 0, i % 4 ? "" : "label"});
    }
    for (int i = 1; i <= shapes; ++i)
        d.append(SRec{uint16_t(i + 1), 1 + i % 15, i % 5, uint16_t(i % 32), 0, i * 10, i * 10 + 50, i * 10 + 80, i * 10});
    d.append(PRec{350, 20010});
}

void BM_WriteText(benchmark::State& state) {
    Document d;
    generate(d, int(state.range(0)), int(state.range(0)), int(state.range(1)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = d.to_text();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = double(bytes);
}

// The processor time of this thread: on a shared machine the wall clock
// counts the other programs' turns too.
double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The least any reader of the text does: the same bytes cut into lines and
// every line into its arguments at the commas, each found by the C
// library's memchr. The library's search is the same whatever this program
// is compiled with, whereas a loop of our own over the bytes is vectorised
// differently by each build type (a Release build made such a loop three
// times as fast as the default build), which moved the figure with it.
size_t split_lines_and_commas(std::string_view text) {
    size_t fields = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* stop = lf ? lf : end;
        for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, ',', size_t(stop - q)))); ++q) ++fields;
        ++fields;
        p = stop + 1;
    }
    return fields;
}

// Reading the text of a document (MB/s of processor time), beside the
// baseline of splitting the same bytes into lines and arguments (`x`: our
// time over the baseline's), with the load average.
void BM_ReadText(benchmark::State& state) {
    Document d;
    generate(d, int(state.range(0)), int(state.range(0)), int(state.range(1)));
    std::string text = d.to_text();
    // As the program opens a document: into its emptied document, whose
    // tables keep their storage. Emptying it is closing the last document,
    // which is not timed.
    Document back;
    double ours = 0, base = 0;
    for (auto _ : state) {
        const double t0 = thread_seconds();
        benchmark::DoNotOptimize(split_lines_and_commas(text));
        const double t1 = thread_seconds();
        back.read_text(text);
        benchmark::DoNotOptimize(back.j.size());
        const double t2 = thread_seconds();
        base += t1 - t0;
        ours += t2 - t1;
        state.SetIterationTime(t2 - t1);
        back.clear();
    }
    const double mb = double(text.size()) * double(state.iterations()) / 1e6;
    state.counters["MB_s"] = mb / ours;
    state.counters["base_MB_s"] = mb / base;
    state.counters["x"] = ours / base;
    state.counters["load"] = vp::bench::load_average();
}

void BM_SaveFile(benchmark::State& state) {
    QTemporaryDir dir;
    std::string path = path_from_qstring(dir.path()) + "/big.vrn";
    Document d;
    generate(d, int(state.range(0)), int(state.range(0)), int(state.range(1)));
    for (auto _ : state) d.save(path);
}

void BM_LoadFile(benchmark::State& state) {
    QTemporaryDir dir;
    std::string path = path_from_qstring(dir.path()) + "/big.vrn";
    Document d;
    generate(d, int(state.range(0)), int(state.range(0)), int(state.range(1)));
    d.save(path);
    const int64_t bytes = int64_t(d.to_text().size());
    for (auto _ : state) {
        Document back;
        back.consult(path);
        benchmark::DoNotOptimize(back.j.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void BM_FindEveryLinkEnd(benchmark::State& state) {
    // What painting does for each link: look up both of its objects.
    Document d;
    generate(d, int(state.range(0)), int(state.range(0)), 0);
    for (auto _ : state) {
        long sum = 0;
        auto cur = d.b.cursor();
        while (const BRec* b = cur.next()) {
            const JRec* a = d.j.first_with_key(b->from);
            const JRec* z = d.j.first_with_key(b->to);
            sum += a->x + z->x;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The whole open and save of the program: the load with its conversion
// check, point unpacking and resets, and the save with its parameter
// refresh, removals, point packing and atomic write.
// A program holding the generated document of the benchmark's size plus
// 20,000 points, with its own program directory and the file name to use.
struct BigProgram {
    QTemporaryDir dir;
    vp::test::FilledContext<FilesContext> scope;
    std::string path;

    explicit BigProgram(const benchmark::State& state) {
        FilesContext& p = scope.get();
        install_recording_message_boxes();  // a report must not wait for a click
        p.program_dir = path_from_qstring(dir.path());
        path = p.program_dir + "/big.vrn";
        generate(p.doc, int(state.range(0)), int(state.range(0)), int(state.range(1)));
        for (int i = 0; i < 20000; ++i) p.doc.append(XYRec{1 + i % 7, 1, i, -i, 0xFF});
    }
};

void BM_OpenDocument(benchmark::State& state) {
    BigProgram big(state);
    FilesContext& p = big.scope.get();
    p.doc.save(big.path);
    for (auto _ : state) {
        doc_open_document(p, big.path);
        benchmark::DoNotOptimize(p.doc.j.size());
    }
    state.counters["objects"] = double(p.doc.j.size());
    state.counters["points"] = double(p.doc.xy.size());
    state.counters["load"] = vp::bench::load_average();
}

void BM_SaveDocument(benchmark::State& state) {
    BigProgram big(state);
    for (auto _ : state) doc_save(big.scope.get(), big.path);
    state.counters["load"] = vp::bench::load_average();
}

// The changed flag after an edit of the last object: the object table
// compared with the digests of its records taken when the document was
// opened (the edit leaves every record but the last as it was, and every
// other edit puts it back, so that the whole table is read to find the
// document as it was saved), beside the same comparison with a copy of the
// records kept in memory.
void BM_ChangedFlagAfterAnEdit(benchmark::State& state) {
    BigProgram big(state);
    FilesContext& p = big.scope.get();
    file_clear_document_changed(p);
    const std::vector<JRec> kept = p.doc.j.to_vector();
    double ours = 0, base = 0;
    int32_t step = 1;
    for (auto _ : state) {
        JRec last = *p.doc.j.last();
        last.x += step;
        step = -step;
        doc_set_object(p, last);
        const auto t0 = std::chrono::steady_clock::now();
        const bool changed = file_document_changed(p);
        const auto t1 = std::chrono::steady_clock::now();
        bool differs = false;
        size_t i = 0;
        for (const JRec& r : p.doc.j.each()) {
            if (i >= kept.size() || !(r == kept[i])) {
                differs = true;
                break;
            }
            ++i;
        }
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(changed);
        benchmark::DoNotOptimize(differs);
        const double a = std::chrono::duration<double>(t1 - t0).count();
        ours += a;
        base += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
    }
    state.counters["x"] = ours / base;
    state.counters["load"] = vp::bench::load_average();
}

#define SIZES ->Args({1000, 200})->Args({20000, 3000})->Args({65535, 10000})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_WriteText) SIZES;
BENCHMARK(BM_ReadText) SIZES->UseManualTime();
BENCHMARK(BM_SaveFile) SIZES;
BENCHMARK(BM_LoadFile) SIZES;
BENCHMARK(BM_OpenDocument) SIZES;
BENCHMARK(BM_SaveDocument) SIZES;
BENCHMARK(BM_ChangedFlagAfterAnEdit) SIZES->UseManualTime();
BENCHMARK(BM_FindEveryLinkEnd)->Arg(1000)->Arg(20000)->Arg(65000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vp::bench::run_benchmarks<QApplication>(argc, argv); }
