// Find Objects over the documents of a folder ("Cur Path" on), through the
// dialog as the user drives it: the first search, which reads every other
// document of the folder, and a repeat search with the documents kept, as
// each further keystroke runs it. A folder of 20 documents and one of 200,
// each document of 60 labelled objects with a line of text, are searched
// alternately in the same loop; each figure is the median of the rounds,
// printed beside the same work at a tenth of the size and their ratio (ten
// times the documents should cost about ten times the time).
#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench_main.h"
#include "fakes/stand_ins.h"
#include "findwin/find_dialogs.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "properties/context.h"
#include "store/current_document.h"
#include "store/document.h"

namespace vp {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int objects_per_document = 60;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void fill(Document& d, int doc) {
    for (int i = 1; i <= objects_per_document; ++i) {
        JRec j;
        j.id = uint16_t(i);
        j.id_text = "Topic " + std::to_string(doc) + "." + std::to_string(i);
        j.level = 1 + i % 3;
        j.x = (i % 10) * 150;
        j.y = (i / 10) * 100;
        j.shape = 161;
        j.size = 15;
        j.colour = 14;
        j.ext = "Costs, risks and the people who carry topic " + std::to_string(i) + " of plan " + std::to_string(doc);
        d.j.append(std::move(j));
    }
    for (int i = 2; i <= objects_per_document; ++i) d.b.append(BRec{uint16_t(i - 1), uint16_t(i), 0, 0, 0, 0, ""});
}

// A folder of documents, the open one among them, and what Find Objects
// keeps of it.
struct Folder {
    QTemporaryDir dir;
    std::string open_path;
    FindObjectsState state;

    Folder(PropertiesContext& p, int documents) {
        const std::string folder = path_from_qstring(dir.path()) + "/";
        for (int n = 1; n < documents; ++n) {
            Document d;
            fill(d, n);
            d.save(folder + "plan" + std::to_string(n) + ".vrn");
        }
        open_path = folder + "open.vrn";
        p.doc.save(open_path);
    }
    // Opens the dialog with this folder's document current.
    Dialog* open(PropertiesContext& p) {
        file_make_current(p, 1, open_path);
        if (!findobj_dialog(p, state, nullptr)) return nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Dialog*>(w); d && !d->ended() && d->resource_id() == dlg_find_objects) return d;
        return nullptr;
    }
};

struct Times {
    std::vector<double> first, repeat;
};

// One round over the folder: the dialog opens, "Cur Path" is clicked (the
// first search), a keystroke's search runs (the repeat), the dialog closes.
bool round(PropertiesContext& p, Folder& f, Times& t, size_t& rows) {
    Dialog* d = f.open(p);
    if (!d) return false;
    auto* cur_path = qobject_cast<QAbstractButton*>(d->control(findobj_ctl_cur_path));
    const auto t0 = Clock::now();
    cur_path->click();
    t.first.push_back(ms_since(t0));
    const auto t1 = Clock::now();
    findobj_search(p, f.state, *d);
    t.repeat.push_back(ms_since(t1));
    rows = d->items(findobj_ctl_list).size();
    d->destroy();
    QApplication::processEvents();
    return true;
}

void BM_FindObjectsOverAFolder(benchmark::State& state) {
    vp::test::FilledContext<PropertiesContext> scope;
    PropertiesContext& p = scope.get();
    install_recording_message_boxes();
    fill(p.doc, 0);
    const int large = int(state.range(0)), small = large / 10;
    Folder tenth(p, small), whole(p, large);
    Times t_small, t_large;
    size_t rows_small = 0, rows_large = 0;
    for (auto _ : state) {
        if (!round(p, tenth, t_small, rows_small) || !round(p, whole, t_large, rows_large)) {
            state.SkipWithError("the dialog did not open");
            return;
        }
    }
    if (rows_small != size_t(small * objects_per_document) || rows_large != size_t(large * objects_per_document)) {
        state.SkipWithError("a search missed objects");
        return;
    }
    const double first_small = median(t_small.first), first_large = median(t_large.first);
    const double repeat_small = median(t_small.repeat), repeat_large = median(t_large.repeat);
    state.counters["first_tenth_ms"] = first_small;
    state.counters["first_ms"] = first_large;
    state.counters["first_ratio"] = first_small > 0 ? first_large / first_small : 0;
    state.counters["repeat_tenth_ms"] = repeat_small;
    state.counters["repeat_ms"] = repeat_large;
    state.counters["repeat_ratio"] = repeat_small > 0 ? repeat_large / repeat_small : 0;
    state.counters["documents"] = large;
    state.counters["load"] = vp::bench::load_average();
}

BENCHMARK(BM_FindObjectsOverAFolder)->Arg(200)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vp

int main(int argc, char** argv) { return vp::bench::run_benchmarks<QApplication>(argc, argv); }
