// The values the compute pass gives, pass after pass, against the values
// recorded in tests/fixtures/compute_passes/values.txt: every shipped
// document, the plot of the shipped plot, every formula of the evaluator's
// tables as a document's formula, and small documents of references,
// chains, cycles and link weights. Each document is computed three times,
// as F10 after F10 computes it, then once after an edit of every formula
// and once after the Undo of that edit: what the pass keeps between passes
// must never change a value, a box or a run-time error.
//
// (The computewin tests compare one Recompute of each shipped document in
// the running program with tests/fixtures/compute_results.)
//
// VORNPAD_RECORD_COMPUTE_PASSES=1 writes the values instead of comparing: a
// change that means to alter them records them anew, and the difference
// shows in review.
#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compute/critical_path.h"
#include "compute/formula_eval.h"
#include "compute_support.h"
#include "files/load.h"
#include "formats/facts.h"
#include "formula_tables.h"
#include "store/access.h"
#include "store/params.h"
#include "store/undo.h"

namespace vp {
namespace {

// A small document: objects by ID text and text, links between them by
// their places in the list (from 1).
struct LittleObject {
    std::string id_text;
    std::string text;
    int32_t x = 0;
};
struct LittleLink {
    int from, to;
    const char* label = "";
};
struct LittleDocument {
    const char* name;
    std::vector<LittleObject> objects;
    std::vector<LittleLink> links;
};

std::vector<LittleObject> chain(const std::string& letter, int rows, bool by_name) {
    std::vector<LittleObject> out;
    for (int k = 1; k <= rows; ++k) {
        std::string text = k == rows ? "=1" : by_name ? "=" + letter + std::to_string(k + 1) + " + 1" : "=sum() + 1";
        out.push_back({letter + std::to_string(k), text, 0});
    }
    return out;
}

std::vector<LittleObject> shared_references(int rows) {
    std::vector<LittleObject> out;
    for (int k = 1; k <= rows; ++k) {
        const std::string next = "O" + std::to_string(k + 1);
        out.push_back({"O" + std::to_string(k), k == rows ? "=1" : "=" + next + " + " + next, 0});
    }
    return out;
}

std::vector<LittleLink> links_down(int rows) {
    std::vector<LittleLink> out;
    for (int k = 2; k <= rows; ++k) out.push_back({k, k - 1});
    return out;
}

std::vector<LittleDocument> little_documents() {
    return {
        {"references",
         {{"T", "=B + C + E + G", 5}, {"B", "12.5\n\n"}, {"C", "=Xpos", 40}, {"E", ""}, {"F", "abc"}, {"B", "99"},
          {"G", "=2 3"}, {"U", "=F"}},
         {}},
        {"current object given back",
         {{"A", "=B + max()", 1}, {"B", "=Xpos", 2}, {"In", "5"}, {"D", "=B + 1/0", 3}},
         {{3, 1}, {2, 3}, {3, 4}}},
        {"reaches itself", {{"A", "=A+1"}, {"B", "=C * 2"}, {"C", "=B + 1"}}, {}},
        {"cycle through inputs", {{"A", "=sum() + 1"}, {"B", "=sum() + 1"}, {"C", "3"}}, {{1, 2}, {2, 1}, {3, 1}}},
        {"chain by name", chain("R", 70, true), {}},
        {"chain through links", chain("S", 70, false), links_down(70)},
        {"shared references", shared_references(70), {}},
        {"input first computed in a reference 1",
         {{"A", "=R"}, {"B", "=R*3"}, {"R", "=sum()"}, {"X", "=1/3"}},
         {{4, 3}}},
        {"input first computed in a reference 2",
         {{"A", "=R"}, {"B", "=int(R*3)"}, {"R", "=sum()"}, {"X", "=1/3"}},
         {{4, 3}}},
        {"input first computed in a reference 3",
         {{"A", "=R"}, {"B", "=R*3 = 1"}, {"R", "=sum()"}, {"X", "=1/3"}},
         {{4, 3}}},
        {"differs from use to use", {{"Twice", "=Lonely + Lonely"}, {"Lonely", "=count() + 1"}}, {}},
        {"weights",
         {{"U", "=wtsum() + sumwt()"}, {"P", "4"}, {"Q", "1"}, {"V", "=wtsum()"}, {"W", "=sumwt() * 2"}},
         {{2, 1, "  2.5\n"}, {3, 1, "=2*3"}, {2, 4, "abc"}, {3, 5, "=Q+P"}}},
        {"link label error", {{"U", "=wtsum()"}, {"P", "4"}, {"V", "=sumwt()"}}, {{2, 1, "=1/0"}, {2, 3, "=2+"}}},
        {"aggregates without inputs",
         {{"T1", "=max()"}, {"T2", "=min()"}, {"T3", "=and()"}, {"T4", "=var()"}, {"T5", "=sum()/count()"}},
         {}},
        {"inverse", {{"One", "=inv()"}, {"In", "0.25"}, {"Two", "=inv()"}, {"X", "1"}, {"Y", "0"}},
         {{2, 1}, {4, 3}, {5, 3}}},
    };
}

class RecordedValues : public test::ComputeTest {
protected:
    // A line of what this run computed, a line feed in it written as a
    // backslash and an n.
    void note(const std::string& line) {
        std::string one;
        for (char c : line) one += c == '\n' ? std::string("\\n") : std::string(1, c);
        lines_.push_back(one);
    }
    // The values cached, in the table's order.
    void note_values(const std::string& what) {
        for (const FRec& f : prog().doc.f.each()) note(what + ": " + fact_to_line(f));
    }

    // Starts a document afresh: no records, no drawn links, no boxes.
    void fresh() {
        prog().doc.clear();
        prog().links.label_pt.clear();
        boxes().shown.clear();
        eval_label(prog(), "Reset~", 0);
    }

    // Every link of the document counts as drawn by the last paint.
    void draw_every_link() {
        for (const BRec& b : prog().doc.b.each()) {
            LabelPtRec d;
            d.from = b.from;
            d.to = b.to;
            prog().links.label_pt.append(d);
        }
    }

    // One Recompute in the mode: the values it cached, in the table's order,
    // the boxes it showed and the run-time error that ended it. With
    // whole, every object and link too (the critical path writes them).
    void recompute(const std::string& what, int32_t mode, bool whole = false) {
        boxes().shown.clear();
        std::string error = "none";
        try {
            pert_compute(prog(), mode);
        } catch (const RunTimeError& e) {
            error = std::to_string(e.number());
        }
        note(what + ": run-time error " + error);
        for (const std::string& box : boxes().texts()) note(what + ": box " + box);
        note_values(what);
        if (!whole) return;
        for (const JRec& j : prog().doc.j.each()) note(what + ": " + fact_to_line(j));
        for (const BRec& b : prog().doc.b.each()) note(what + ": " + fact_to_line(b));
    }

    // F10 three times; then every formula edited (its first line doubled:
    // "=2*(...)") and computed, as one step, as an edit and its recompute are; that
    // step undone, redone and undone again, and computed.
    void recompute_as_the_user_does(const std::string& name, int32_t mode) {
        const bool whole = mode == 2;
        for (int pass = 1; pass <= 3; ++pass) recompute(name + " pass " + std::to_string(pass), mode, whole);
        {
            UndoStep step(prog());
            std::vector<JRec> formulas;
            for (const JRec& j : prog().doc.j.each())
                if (j.ext.starts_with("=")) formulas.push_back(j);
            for (JRec& j : formulas) {
                const size_t end = std::min(j.ext.find('\n'), j.ext.size());
                j.ext = "=2*(" + j.ext.substr(1, end - 1) + ")" + j.ext.substr(end);
                doc_set_object(prog(), j);
            }
            recompute(name + " edited", mode, whole);
            step.commit("Edit");
        }
        doc_undo(prog());
        note_values(name + " undone");
        doc_redo(prog());
        note_values(name + " redone");
        doc_undo(prog());
        recompute(name + " undone and computed", mode, whole);
    }

    void shipped_documents() {
        QStringList names = QDir(VORNPAD_DATA_DIR).entryList({"*.vrn"}, QDir::Files, QDir::Name);
        ASSERT_GE(names.size(), 15);
        std::vector<std::string> files;
        for (const QString& n : names) files.push_back(VORNPAD_DATA_DIR "/" + n.toStdString());
        files.push_back(VORNPAD_FIXTURES "/documents/formulas.vrn");
        for (const std::string& file : files) {
            fresh();
            ASSERT_TRUE(doc_consult_file(prog(), file)) << file;
            draw_every_link();
            const std::string name = file.substr(file.rfind('/') + 1);
            const int32_t mode = doc_get_param(prog().doc, param_compute_mode);
            recompute_as_the_user_does(name, 1);
            if (mode == 2) recompute_as_the_user_does(name + " critical path", 2);
        }
    }

    // The plot of plot.vrn, J from 1 to 48, as Point > Plot evaluates it.
    void shipped_plot() {
        fresh();
        ASSERT_TRUE(doc_consult_file(prog(), VORNPAD_DATA_DIR "/plot.vrn"));
        std::vector<const JRec*> formulas;
        for (const JRec& j : prog().doc.j.each())
            if (j.ext.starts_with("=")) formulas.push_back(&j);
        ASSERT_EQ(formulas.size(), 2u);
        eval_label(prog(), "Reset~", 0);
        for (int32_t j = 1; j <= 48; ++j) {
            point_set_current_j(prog(), j);
            for (const JRec* f : formulas) {
                const std::optional<LabelValue> v = eval_label(prog(), f->ext, f->id);
                note("plot.vrn J=" + std::to_string(j) + " " + f->id_text + ": " +
                     (v ? doc_format_value(v->value) + " status " + std::to_string(v->status) : "none"));
            }
        }
        point_set_current_j(prog(), 0);
    }

    // Each formula as the text of the object Total at (30, 40), of size 7,
    // with the inputs given on links of the labels given.
    void formula_as_document(const std::string& formula, const std::vector<std::pair<std::string, std::string>>& inputs) {
        fresh();
        const uint16_t total = object("Total", formula, 30, 40);
        int n = 0;
        for (const auto& [text, label] : inputs) link(object("I" + std::to_string(++n), text), total, label);
        recompute_as_the_user_does("formula " + formula + " over " + std::to_string(inputs.size()) + " inputs", 1);
    }

    void formula_tables() {
        const std::vector<std::pair<std::string, std::string>> none;
        const std::vector<std::pair<std::string, std::string>> numbers = {{"2", ""}, {"4", ""}, {"6", ""}};
        const std::vector<std::pair<std::string, std::string>> weighed_word = {{"2", "2"}, {"4", ""}, {"words", "=1+1"}};
        for (const test::ValueCase& c : test::value_cases) formula_as_document(c.formula, none);
        for (const test::RunTimeCase& c : test::run_time_cases) formula_as_document(c.formula, none);
        for (const test::AggregateCase& c : test::aggregates_over_numbers) formula_as_document(c.formula, numbers);
        for (const test::AggregateCase& c : test::aggregates_over_a_word) formula_as_document(c.formula, weighed_word);
    }

    void little_documents_computed() {
        for (const LittleDocument& d : little_documents()) {
            fresh();
            std::vector<uint16_t> ids;
            for (const LittleObject& o : d.objects) ids.push_back(object(o.id_text, o.text, o.x));
            for (const LittleLink& l : d.links) link(ids[size_t(l.from - 1)], ids[size_t(l.to - 1)], l.label);
            recompute_as_the_user_does(d.name, 1);
        }
    }

    std::vector<std::string> lines_;
};

std::vector<std::string> read_lines(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST_F(RecordedValues, EveryDocumentAndFormulaTableGivesTheRecordedValuesPassAfterPass) {
    shipped_documents();
    shipped_plot();
    formula_tables();
    little_documents_computed();
    const std::string recorded_file = VORNPAD_FIXTURES "/compute_passes/values.txt";
    if (qEnvironmentVariableIntValue("VORNPAD_RECORD_COMPUTE_PASSES") == 1) {
        QDir().mkpath(VORNPAD_FIXTURES "/compute_passes");
        std::ofstream out(recorded_file, std::ios::binary);
        for (const std::string& line : lines_) out << line << '\n';
        return;
    }
    const std::vector<std::string> recorded = read_lines(recorded_file);
    ASSERT_GT(recorded.size(), 1000u);
    int differences = 0;
    for (size_t i = 0; i < std::max(recorded.size(), lines_.size()) && differences < 20; ++i) {
        const std::string want = i < recorded.size() ? recorded[i] : "(nothing)";
        const std::string got = i < lines_.size() ? lines_[i] : "(nothing)";
        if (want != got) ++differences;
        EXPECT_EQ(got, want) << "line " << i + 1;
    }
    EXPECT_EQ(lines_.size(), recorded.size());
}

}  // namespace
}  // namespace vp
