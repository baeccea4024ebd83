// The Analyzer over long texts: the word lists (Index, Word Length, Spell
// Error), Statistics, Abstract and Syllables of a text of N bytes, each
// written into a shown report editor as the dialog writes it, beside the
// same analysis of a text a tenth as long. Ten times the text should cost
// at most about ten times the time: `ratio` is the time at N over the time
// at N/10, each the median of the rounds. `gap_ms` is the longest time the
// event loop waited during the run at N: a zero-interval timer fires
// whenever events run, and the longest pause between its firings (and
// before the first, and after the last) is taken.
//
// The text (UTF-8, as the Analyzer reads it): words of the shipped word
// list, the common ones more often, and one word in ten made of random
// letters, so that the distinct words grow with the text (about 20,000 of
// them in a megabyte); with the third argument 1 the random words are
// Cyrillic, two bytes a letter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <random>

#include "analysis/analyses.h"
#include "analysiswin/report_edit.h"
#include "bench_main.h"
#include "fakes/stand_ins.h"
#include "files/context.h"
#include "formats/codec.h"
#include "formats/whole_file.h"
#include "platform/message_box.h"
#include "util/context.h"
#include "util/letters.h"
#include "util/tokens.h"
#include "words/spell_dictionary.h"
#include "words/word_index.h"

namespace vp {
namespace {

std::string data_path(const char* name) {
    return path_from_qstring(QCoreApplication::applicationDirPath()) + "/data/" + name;
}

// Where the index and the custom dictionary are written.
std::string own_path(const char* name) {
    static QTemporaryDir dir;
    return path_from_qstring(dir.path()) + "/" + name;
}

// The dictionaries and word index of the shipped data, and nothing of a
// document.
class Sources : public AnalysisSources {
public:
    Sources()
        : dict_(SpellFiles{data_path("spell.txt"), own_path("spell.kba"), data_path("root.kba"),
                           data_path("comwords.txt"), own_path("custdict.kba")},
                [] { return 0; }) {}
    std::optional<std::string> outline(int32_t) override { return std::nullopt; }
    std::string strip_hyperfields(std::string_view text) override { return std::string(text); }
    std::vector<std::string> id_entries() override { return {"<Entire file>"}; }
    std::string checklist_text() override { return {}; }
    std::optional<std::string> common_words() override { return read_whole_file(data_path("comwords.txt")); }
    std::vector<uint16_t> object_ids() override { return {}; }
    std::optional<std::string> object_label(uint16_t) override { return std::nullopt; }
    std::optional<std::string> object_content(uint16_t) override { return std::nullopt; }
    std::vector<DrawnLink> drawn_links() override { return {}; }
    void spell_dictionary(int32_t mode) override { dict_.spell_dictionary(mode); }
    bool spell_check_word(const std::string& word) override { return dict_.spell_check_word(word); }
    std::optional<std::vector<std::string>> index_word_list(int32_t mode, const std::string& text,
                                                             const std::function<bool()>& go_on) override {
        return index_words(
            mode, text, data_path("comwords.txt"), [this](std::string_view w) { return dict_.spell_check_word(w); },
            go_on);
    }

private:
    SpellDictionary dict_;
};

std::vector<std::string> dictionary_words() {
    std::vector<std::string> words;
    const std::string list = read_whole_file(data_path("spell.txt"));
    std::string_view rest = list;
    while (std::optional<FrontToken> t = text_front_token(rest)) {
        rest = t->rest;
        if (t->token.size() > 2 && words.size() < 5000) words.push_back(cp1252_to_utf8(text_lower(t->token)));
    }
    return words;
}

std::string make_text(size_t bytes, bool cyrillic) {
    static const std::vector<std::string> words = dictionary_words();
    std::mt19937 r{uint32_t(bytes)};
    std::string text;
    text.reserve(bytes + 16);
    size_t in_line = 0;
    while (text.size() < bytes) {
        if (r() % 10 == 0) {
            const size_t n = 4 + r() % 6;
            for (size_t i = 0; i < n; ++i) {
                if (!cyrillic) {
                    text += char('a' + r() % 26);
                    continue;
                }
                // U+0430 .. U+044F, the small letters а to я.
                const uint32_t ch = 0x430 + r() % 32;
                text += char(0xC0 | (ch >> 6));
                text += char(0x80 | (ch & 0x3F));
            }
        } else {
            // The first words of the list come more often.
            const double u = double(r()) / double(r.max());
            text += words[size_t(u * u * double(words.size() - 1))];
        }
        if (++in_line % 12 == 0) text += r() % 3 ? ". " : ".\n";
        else text += ' ';
    }
    return text;
}

struct Round {
    double seconds = 0;
    double longest_gap = 0;
};

// One analysis of text into a shown report, as the dialog runs it.
Round run_analysis(Sources& src, int32_t code, const std::string& text) {
    ReportEdit edit;
    edit.resize(700, 500);
    edit.show();
    QCoreApplication::processEvents();
    AnalyzerState st;
    st.scope = AnalysisScope{text, 0};
    EditReport out(&edit, st);
    QElapsedTimer clock;
    double last = 0, longest = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double now = double(clock.nsecsElapsed()) * 1e-9;
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    clock.start();
    analyze_run(src, st, out, code);
    const double end = double(clock.nsecsElapsed()) * 1e-9;
    longest = std::max(longest, end - last);
    benchmark::DoNotOptimize(edit.document()->characterCount());
    return {end, longest};
}

using bench::median;

// Args: the analysis code and the text's size in bytes.
void BM_Analyzer(benchmark::State& state) {
    vp::test::FilledContext<FilesContext> running;
    running.get().program_dir = own_path("");
    install_recording_message_boxes();
    Sources src;
    const int32_t code = int32_t(state.range(0));
    const size_t bytes = size_t(state.range(1));
    const bool cyrillic = state.range(2) != 0;
    const std::string big = make_text(bytes, cyrillic), small = make_text(bytes / 10, cyrillic);
    std::vector<double> t_big, t_small, gaps;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            const Round b = run_analysis(src, code, big);
            const Round s = run_analysis(src, code, small);
            t_big.push_back(b.seconds);
            t_small.push_back(s.seconds);
            gaps.push_back(b.longest_gap);
        }
    }
    const double tb = median(t_big), ts = median(t_small);
    state.counters["ms"] = tb * 1e3;
    state.counters["tenth_ms"] = ts * 1e3;
    state.counters["ratio"] = ts > 0 ? tb / ts : 0;
    state.counters["gap_ms"] = *std::max_element(gaps.begin(), gaps.end()) * 1e3;
    state.counters["load"] = vp::bench::load_average();
}

void analyses(benchmark::internal::Benchmark* b) {
    // Plain Text, Index, Word Length, Spell Error, Statistics, Abstract,
    // Syllables; the first five also with Cyrillic words.
    for (int code : {1, 11, 12, 9, 10, 7, 6})
        for (int bytes : {100000, 1000000}) b->Args({code, bytes, 0});
    for (int code : {1, 11, 12, 9, 10}) b->Args({code, 1000000, 1});
    b->Iterations(1)->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace vp

BENCHMARK(vp::BM_Analyzer)->Apply(vp::analyses);

int main(int argc, char** argv) { return vp::bench::run_benchmarks<QApplication>(argc, argv); }
