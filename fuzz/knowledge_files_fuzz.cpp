// Fuzz target: any bytes as one of the thinking aids' knowledge files,
// read by the program's readers and then used as the Checklist dialog uses
// it. The first byte chooses the file: 0 the checklist index, 1 the check
// marks, 2 a checklist's line file, 3 the question file; the rest is the
// file's contents.
#include <cstdint>
#include <string>

#include "aids/checklist_files.h"
#include "aids/checklist_state.h"
#include "aids/checklists.h"
#include "aids/context.h"
#include "fakes/stand_ins.h"
#include "fuzz_support.h"
#include "platform/message_box.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vp::fuzz::app();
    if (size == 0) return 0;
    vp::test::FilledContext<vp::AidsContext> running;
    vp::AidsContext& p = running.get();
    vp::install_recording_message_boxes();
    p.program_dir = vp::fuzz::home();
    const std::string contents(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string dir = p.program_dir + "/";
    switch (data[0] % 4) {
    case 0: {
        vp::fuzz::write_file(dir + "clist.kba", data + 1, size - 1);
        const std::vector<std::string> names = vp::clist_names(p);
        for (const std::string& d : vp::clist_listed_descriptions(p, 0)) {
            if (std::optional<std::string> f = vp::clist_file_of(p, d)) vp::clist_remember_position(p, d);
        }
        for (int32_t n = 0; n <= 17; ++n) vp::clist_topic_name(p, n);
        vp::clist_sorted_files(p);
        if (!names.empty()) vp::clist_edit_entry(p, vp::clist_sorted_files(p).front(), names.back(), 3);
        break;
    }
    case 1: {
        vp::fuzz::write_file(dir + "vornmind.chk", data + 1, size - 1);
        vp::clist_load_marks(p);
        for (const vp::ClistChecksRec& r : p.checklists->checks.to_vector()) {
            vp::clist_restore_rows(p, r.file, 64);
            p.checklists->curr_file = r.file;
            vp::clist_store_marks(p, r.rows);
        }
        break;
    }
    case 2: {
        vp::fuzz::write_file(dir + "list.l", data + 1, size - 1);
        const std::vector<std::string> lines = vp::clist_split_lines(vp::clist_read_list_file(p, "LIST.L"));
        for (const std::string& l : lines) vp::clist_link_description(l);
        const std::string title = vp::clist_title(int32_t(lines.size()), lines.empty() ? "" : lines.front());
        vp::clist_count_title(title, 1, int32_t(lines.size()));
        break;
    }
    default: {
        try {
            vp::QuestionSection::read_text(contents, [](vp::QuestionRec&& q) { vp::question_category_bits(q.code); });
        } catch (const vp::FactError&) {
        }
        break;
    }
    }
    return 0;
}
