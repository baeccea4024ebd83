// Fuzz target: any bytes as one of the thinking aids' knowledge files, read
// by the program's readers and then used as the dialogs use it. The first
// byte chooses the file: 0 the checklist index, 1 the check marks, 2 a
// checklist's line file, 3 the question file; the rest is the file's
// contents. Each input starts with a new context and an empty program
// directory.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "aids/checklist_files.h"
#include "aids/checklist_state.h"
#include "aids/checklists.h"
#include "aids/context.h"
#include "aids/questions.h"
#include "fakes/stand_ins.h"
#include "fuzz_support.h"
#include "platform/message_box.h"

namespace {

// The Analyzer and Random Words: the descriptions of the index listed, and
// each chosen in turn gives its file, which is looked for. The empty
// description drops the loaded index (the Analyzer's close does so too),
// and the next list reads the file again.
void choose_each_listed(vp::AidsContext& p) {
    for (const std::string& d : vp::clist_names(p))
        if (const std::optional<std::string> file = vp::clist_file_of(p, d); file && !file->empty())
            (void)vp::clist_find_list_file(p, *file);
    vp::clist_file_of(p, "");
}

// The Checklist dialog: the index, its topics and the descriptions the
// filter lists; each listed one chosen makes its checklist the current one.
void show_each_listed(vp::AidsContext& p) {
    vp::clist_load_index(p);
    for (int32_t n = 1; n <= vp::clist_topic_count; ++n) (void)vp::clist_topic_name(p, n);
    for (const std::string& d : vp::clist_listed_descriptions(p, 0)) {
        if (const vp::ClistIndexRec* entry = vp::clist_entry_by_description(p, d))
            vp::clist_set_current(p, entry->file);
    }
}

// The Checklist Editor: the files of the index listed; the first chosen
// takes the last description as its own, with topics 1 and 2. Then an
// object's action opens the checklist of that file by name.
void edit_first(vp::AidsContext& p) {
    const std::vector<std::string> files = vp::clist_sorted_files(p);
    const std::vector<std::string> names = vp::clist_names(p);
    if (files.empty()) return;
    vp::clist_edit_entry(p, files.front(), names.empty() ? std::string() : names.back(), 3);
    vp::clist_find_for_open(p, files.front());
}

// The Checklist dialog over the marks: each checklist with marks is shown
// (its rows restored within a list of 64 lines) and left again (the rows
// ticked stored), and the marks are written at the close.
void show_each_marked(vp::AidsContext& p) {
    vp::clist_load_marks(p);
    for (const vp::ClistChecksRec& r : p.checklists->checks.to_vector()) {
        vp::clist_set_current(p, r.file);
        const std::vector<int32_t> rows = vp::clist_restore_rows(p, r.file, 64).value_or(std::vector<int32_t>{});
        vp::clist_store_marks(p, rows);
    }
    vp::clist_save_marks(p);
}

// The Checklist dialog over a line file: its lines, the link lines a click
// follows, and the title with the count of ticked rows (the first one
// ticked when there is one).
void show_lines(vp::AidsContext& p) {
    const std::vector<std::string> lines = vp::clist_split_lines(vp::clist_read_list_file(p, "LIST.L"));
    for (const std::string& l : lines) (void)vp::clist_link_description(l);
    const int32_t total = int32_t(lines.size());
    const std::string title = vp::clist_title(total, lines.empty() ? "list.l" : lines.front());
    (void)vp::clist_count_title(title, std::min<int32_t>(total, 1), total);
}

// The Questions dialog: the questions loaded and listed for the unknown
// subject, with each article and each of the six categories alone, and
// with each word of the filter's list.
void list_questions(vp::AidsContext& p) {
    vp::quest_load(p);
    const std::string subject(vp::quest_unknown_subject);
    for (int32_t article = 0; article <= 2; ++article)
        for (uint32_t mask = 0; mask <= 32; mask = mask ? mask << 1 : 1)
            (void)vp::quest_listed(p, subject, article, mask, "");
    for (const std::string& filter : vp::quest_filter_entries()) (void)vp::quest_listed(p, subject, 1, 0, filter);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vp::fuzz::app();
    const vp::fuzz::InputScope input_scope("knowledge_files_fuzz");
    if (size == 0) return 0;
    vp::test::FilledContext<vp::AidsContext> running;
    vp::AidsContext& p = running.get();
    vp::install_recording_message_boxes();
    p.program_dir = vp::fuzz::home();
    const std::string dir = p.program_dir + "/";
    static const char* const files[] = {"clist.kba", "vornmind.chk", "list.l", "question.kba"};
    const int kind = data[0] % 4;
    vp::fuzz::write_file(dir + files[kind], data + 1, size - 1);
    switch (kind) {
    case 0:
        choose_each_listed(p);
        show_each_listed(p);
        edit_first(p);
        break;
    case 1: show_each_marked(p); break;
    case 2: show_lines(p); break;
    default: list_questions(p); break;
    }
    return 0;
}
