// What Recompute makes of whole documents, in the running program: the
// values of the formula objects (mode 1) and the critical path's labels,
// chart, link marks and report (mode 2) of every shipped document, of the
// tests' documents and of a few generated ones (shared references, input
// aggregates with weighted links, errors within a pass, a network with skip
// links), compared byte for byte with the results kept in
// tests/fixtures/compute_results. Each document is opened from a copy and
// painted once, so that its drawn links are the inputs of its formulas.
//
// VORNPAD_RECORD_COMPUTE_RESULTS=1 writes the results instead of comparing:
// a change that means to alter them records them anew, and the difference
// shows in review.
#include <QDir>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/commands_fixture.h"
#include "compute/critical_path.h"
#include "files/file_io.h"
#include "files/open.h"
#include "store/changed_flag.h"
#include "store/params.h"
#include "view/view_events.h"
#include "view/view_widget.h"

namespace vp::test {
namespace {

namespace fs = std::filesystem;

const std::string results_dir = VORNPAD_FIXTURES "/compute_results";

std::string read_bytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_bytes(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }

struct Source {
    std::string name;  // the name of the copy and of its results
    std::string text;  // the document
};

std::vector<Source> files_in(const std::string& dir) {
    std::vector<Source> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".vrn")
            out.push_back({e.path().filename().string(), read_bytes(e.path().string())});
    std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.name < b.name; });
    return out;
}

std::string object_line(int id, const std::string& label, int x, int y, const std::string& text) {
    return "j_(" + std::to_string(id) + ",\"" + label + "\",1," + std::to_string(x) + "," + std::to_string(y) +
           ",14,0,161,15,1,0,0,\"" + text + "\")\n";
}

std::string link_line(int from, int to, const std::string& label) {
    return "b_(" + std::to_string(from) + "," + std::to_string(to) + ",1,0,15,0,\"" + label + "\")\n";
}

// Twelve objects each twice referring to the next, as a running total does.
Source shared_references() {
    std::string t = "p_(350,20010)\n";
    for (int i = 1; i <= 12; ++i)
        t += object_line(i, "O" + std::to_string(i), 100 * i, 0, "=O" + std::to_string(i + 1) + "+O" + std::to_string(i + 1));
    t += object_line(13, "O13", 1300, 0, "=1");
    t += object_line(14, "Half", 0, 300, "=O1/2 + O7 - Xpos/100");
    t += object_line(15, "Chain", 0, 600, "=R1 + 1");
    for (int i = 1; i <= 50; ++i)
        t += object_line(15 + i, "R" + std::to_string(i), 100 * i, 900, i < 50 ? "=R" + std::to_string(i + 1) + "+1" : "=2");
    return {"gen_shared_references.vrn", t};
}

// Targets of every aggregate over inputs with values, one without value,
// and weights written as numbers, empty, formulas and words.
Source aggregates() {
    std::string t = "p_(350,20010)\n";
    const char* inputs[] = {"2", "=3*2", "word", "=Rent + 1", "0.5", "", "=1/4", "12\\n"};
    int id = 0;
    for (const char* in : inputs) {
        ++id;
        t += object_line(id, id == 1 ? "Rent" : "In" + std::to_string(id), 150 * id, 400, in);
    }
    const char* targets[] = {"=max()", "=min()", "=sum()", "=wtsum()", "=sumwt()", "=count()", "=ave()", "=var()",
                             "=and()", "=or()", "=wtsum()/sumwt() + count()", "=sum() + Rent", "=max() + min()"};
    const char* weights[] = {"2", "", "=1+1", "=Rent", "1.5", "3.5", "", "=In2"};
    int target = 100;
    for (const char* f : targets) {
        ++target;
        t += object_line(target, "T" + std::to_string(target), 150 * (target - 100), -200, f);
        const int first = 1 + target % 3, count = target % 2 == 0 ? 8 : 3;
        for (int k = 0; k < count && first + k <= 8; ++k) t += link_line(first + k, target, weights[(first + k) % 8]);
    }
    // One input only, for inv(); a target with no input at all.
    t += object_line(200, "Single", 0, -600, "=inv() + 1");
    t += link_line(7, 200, "");
    t += object_line(201, "Lonely", 300, -600, "=count() + 1");
    // A chain of sums through the links, computed on demand.
    for (int i = 0; i < 20; ++i) t += object_line(300 + i, "S" + std::to_string(i), 100 * i, -900, i == 19 ? "=4" : "=sum() + 1");
    for (int i = 0; i < 19; ++i) t += link_line(301 + i, 300 + i, "");
    return {"gen_aggregates.vrn", t};
}

// The first error of a pass is shown and every later formula has no value;
// a weight that is no number is shown each time it is read.
Source errors() {
    std::string t = "p_(350,20010)\n";
    t += object_line(10, "W1", 0, 300, "4");
    t += object_line(11, "W2", 100, 300, "=W1 * 2");
    t += object_line(12, "Weighted", 200, 300, "=wtsum() + W2");
    t += object_line(13, "Inverse", 300, 300, "=inv()");
    t += link_line(10, 12, "abc");
    t += link_line(11, 12, "=W1 / 2");
    t += link_line(10, 13, "");
    t += link_line(11, 13, "");
    t += object_line(1, "Good", 0, 0, "=2+3");
    t += object_line(2, "Ref", 100, 0, "=Good * 2");
    t += object_line(3, "Bad", 200, 0, "=Good / (Ref - 10)");
    t += object_line(4, "After", 300, 0, "=Good + 1");
    t += object_line(5, "Loop1", 400, 0, "=Loop2 + 1");
    t += object_line(6, "Loop2", 500, 0, "=Loop1 + 1");
    t += object_line(7, "Left", 600, 0, "=2 3");
    return {"gen_errors.vrn", t};
}

// A network of 150 events in a row, each linked to the next and some to
// the one after, with durations of every kind, rows that compete for the
// same height and an earlier label in one text.
Source network() {
    std::string t = "p_(350,20010)\np_(209,2)\n";
    const int events = 150;
    for (int i = 1; i <= events; ++i) {
        const std::string text = i == 7 ? "Notes[ES=1  LC=2] old" : i % 5 == 0 ? "\\n" : "E" + std::to_string(i);
        t += object_line(i, "Event" + std::to_string(i), 80 * i, (i % 9) * 35 - 140, text);
    }
    const char* labels[] = {"3", "12.5 days", ".5", "2000", "x", "1e1", "7", " .5", "0", "4.25"};
    for (int i = 1; i < events; ++i) {
        t += link_line(i, i + 1, labels[i % 10]);
        if (i % 4 == 0 && i + 2 <= events) t += link_line(i, i + 2, labels[(i / 4) % 10]);
    }
    return {"gen_network.vrn", t};
}

class ComputeResults : public CommandsTest {
protected:
    // Opens a copy of the document, paints it, sets the mode and runs
    // Recompute: the boxes shown, the document saved and the report.
    std::string run(const Source& s, int32_t mode) {
        const std::string dir = path("results_" + std::to_string(mode));
        QDir().mkpath(QString::fromStdString(dir));
        const std::string name = dir + "/" + s.name;
        write_bytes(name, s.text);
        const std::string report = name.substr(0, name.size() - 4) + ".txt";
        std::remove(report.c_str());
        file_clear_document_changed(prog());
        EXPECT_EQ(file_open_document(prog(), name), OpenResult::opened) << s.name;
        // The event of the opening is over (the status window has counted
        // what it read) before the command comes, and the command's before
        // the document is read (the level range follows what it wrote).
        QCoreApplication::processEvents();
        if (auto* view = dynamic_cast<ViewWidget*>(view_get_view_inst(prog()))) view->grab();
        doc_put_param(prog().doc, param_compute_mode, mode);
        boxes().shown.clear();
        app_send_menu_command(prog(), mid_recompute);
        QCoreApplication::processEvents();
        std::string out = "mode " + std::to_string(mode) + "\nboxes:\n";
        for (const MsgBox& b : boxes().shown) out += b.title + ": " + b.text + "\n";
        out += "document:\n" + prog().doc.to_text() + "\nreport:\n" + read_bytes(report) + "\n";
        return out;
    }
};

TEST_F(ComputeResults, RecomputeGivesTheRecordedValuesLabelsChartsMarksAndReports) {
    std::vector<Source> sources = files_in(VORNPAD_DATA_DIR);
    for (Source& s : files_in(VORNPAD_FIXTURES "/documents")) {
        s.name = "test_" + s.name;
        sources.push_back(std::move(s));
    }
    for (Source s : {shared_references(), aggregates(), errors(), network()}) sources.push_back(std::move(s));
    const bool record = qEnvironmentVariableIntValue("VORNPAD_RECORD_COMPUTE_RESULTS") == 1;
    for (const Source& s : sources) {
        SCOPED_TRACE(s.name);
        const std::string results = run(s, 1) + run(s, 2);
        const std::string kept = results_dir + "/" + s.name.substr(0, s.name.size() - 4) + ".txt";
        if (record) {
            QDir().mkpath(QString::fromStdString(results_dir));
            write_bytes(kept, results);
            continue;
        }
        EXPECT_EQ(results, read_bytes(kept));
    }
}

}  // namespace
}  // namespace vp::test
