// Spelling: the word check of long words and a whole Spell Check of an
// object's text window, each beside the same work at a tenth of the size.
// Ten times the work should cost at most about ten times the time: `ratio`
// is the time at N over the time at N/10, each the median of the rounds.
//
// - BM_WordOfPrefixes: one word of N letters "a" and "qzq", with the prefix
//   rules "a" and "aa" (each strips the start of the other's rest) added to
//   the shipped rules; and one word of N/2 prefixes "un" and "zzzq".
// - BM_WordAgainstRepeatingFiles: one word of N/2 prefixes "un" and "zzzq"
//   against common words and a custom dictionary of eight lines of N letters
//   "unun...", the files made anew for each size: ten times the word and
//   the files should cost about ten times the time, not a hundred.
// - BM_WholeSpellCheck: the running program's Spell Check over an object's
//   text of N bytes (words of the shipped list, one in twenty unknown), from
//   Start through Allow at every reported word to "Check successful".
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <random>

#include "../fuzz/running_program.h"
#include "bench_main.h"
#include "files/text_file_window_service.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "formats/whole_file.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "textwin/hyper_editor.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "textwin/textwin_state.h"
#include "util/letters.h"
#include "util/tokens.h"
#include "view/window_readers.h"
#include "words/spell_dictionary.h"
#include "wordswin/spell_dialogs.h"

namespace vp {
namespace {

std::string data_path(const char* name) {
    return path_from_qstring(QCoreApplication::applicationDirPath()) + "/data/" + name;
}

// The program directory of the run, with the shipped dictionaries.
const std::string& home() {
    static const std::string path = [] {
        const std::string h = fuzz::home();
        for (const char* n : {"spell.txt", "root.kba", "comwords.txt"})
            write_whole_file(h + "/" + n, read_whole_file(data_path(n)));
        write_whole_file(h + "/custdict.kba", "");
        return h;
    }();
    return path;
}

using bench::against_a_tenth;

void BM_WordOfPrefixes(benchmark::State& state) {
    fuzz::running();
    write_whole_file(home() + "/overlap.kba", read_whole_file(data_path("root.kba")) + "b_(\"a\")\nb_(\"aa\")\n");
    SpellDictionary dict(SpellFiles{home() + "/spell.txt", home() + "/spell.kba", home() + "/overlap.kba",
                                    home() + "/comwords.txt", home() + "/custdict.kba"},
                         [] { return 0; });
    dict.spell_dictionary(spell_load);
    against_a_tenth(state, [&dict](size_t n) {
        std::string prefixes;
        for (size_t i = 0; i < n / 2; ++i) prefixes += "un";
        const std::string overlapping = std::string(n, 'a') + "qzq";
        prefixes += "zzzq";
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(dict.spell_check_word(overlapping));
        benchmark::DoNotOptimize(dict.spell_check_word(prefixes));
        return double(t.nsecsElapsed()) * 1e-9;
    });
}

void BM_WordAgainstRepeatingFiles(benchmark::State& state) {
    fuzz::running();
    uint64_t steps = 0;
    const size_t large = size_t(state.range(0));
    against_a_tenth(state, [&steps, large](size_t n) {
        std::string run;
        for (size_t i = 0; i < n / 2; ++i) run += "un";
        std::string lines;
        for (int i = 0; i < 8; ++i) lines += run + "\n";
        write_whole_file(home() + "/repeating.txt", lines);
        write_whole_file(home() + "/repeating.kba", lines);
        SpellDictionary dict(SpellFiles{home() + "/spell.txt", home() + "/spell.kba", home() + "/root.kba",
                                        home() + "/repeating.txt", home() + "/repeating.kba"},
                             [] { return 0; });
        dict.spell_dictionary(spell_load);
        const std::string word = run + "zzzq";
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(dict.spell_check_word(word));
        const double seconds = double(t.nsecsElapsed()) * 1e-9;
        if (n == large) steps = dict.last_check_steps();
        return seconds;
    });
    state.counters["steps"] = double(steps);
}

std::string make_text(size_t bytes) {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> w;
        const std::string list = read_whole_file(data_path("comwords.txt"));
        std::string_view rest = list;
        while (std::optional<FrontToken> t = text_front_token(rest)) {
            rest = t->rest;
            if (t->token.size() > 2) w.emplace_back(t->token);
        }
        return w;
    }();
    std::mt19937 r{uint32_t(bytes)};
    std::string text, last;
    while (text.size() < bytes) {
        std::string w;
        if (r() % 20 == 0) {
            w = "zq";
            for (int i = 0; i < 5; ++i) w += char('a' + r() % 26);
        } else {
            w = words[r() % words.size()];
        }
        if (w == last) continue;  // no word twice in a row
        text += w;
        text += r() % 15 ? " " : ".\n";
        last = w;
    }
    return text;
}

void click(Dialog& d, int id) {
    if (auto* b = qobject_cast<QAbstractButton*>(d.control(id))) b->click();
}

// Start, then Allow at every reported word, to the end of the text: the
// seconds it takes and the number of words reported.
std::pair<double, int> whole_check(Program& p, const std::string& text) {
    const uint16_t id = 1;
    p.doc.j.remove_all([id](const JRec& r) { return r.id == id; });
    JRec o;
    o.id = id;
    o.id_text = "Text";
    o.ext = text;
    p.doc.j.append(o);
    p.services.text_file_windows->tw_open(id, "", tw_kind_object_text);
    TextWindow* w = tw_window_of(p.registry.tw_inst.last()->window);
    w->deliver(Event::of(e_getfocus));
    w->editor().go_to(1);
    app_send_menu_command(p, mid_spell_check);
    Dialog* d = Dialog::of(app_find_modeless_dialogs(p, dlg_spell_check).front());
    int reported = 0;
    QElapsedTimer t;
    t.start();
    click(*d, spell_start);
    while (d->text(spell_status) != "Check successful" && d->is_enabled(spell_allow)) {
        ++reported;
        click(*d, spell_allow);
    }
    const double seconds = double(t.nsecsElapsed()) * 1e-9;
    d->destroy();
    w->request_close();
    QCoreApplication::processEvents();
    return {seconds, reported};
}

void BM_WholeSpellCheck(benchmark::State& state) {
    home();
    Program& p = fuzz::running().program();
    const size_t n = size_t(state.range(0));
    const std::string big = make_text(n), small = make_text(n / 10);
    int reported = 0;
    against_a_tenth(state, [&](size_t size) {
        const auto [seconds, words] = whole_check(p, size == n ? big : small);
        if (size == n) reported = words;
        return seconds;
    });
    state.counters["words"] = reported;
}

}  // namespace
}  // namespace vp

BENCHMARK(vp::BM_WordOfPrefixes)->Arg(20000)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_WordAgainstRepeatingFiles)->Arg(16000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_WholeSpellCheck)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The application is the running program's, with its own program folder.
int main(int argc, char** argv) {
    vp::fuzz::app();
    return vp::bench::run_selected_benchmarks(argc, argv);
}
