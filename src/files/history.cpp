#include "files/history.h"

#include "files/context.h"
#include "files/file_names.h"
#include "files/main_window_service.h"
#include "files/open.h"
#include "files/settings.h"
#include "formats/codec.h"
#include "platform/message_box.h"
#include "store/changed_flag.h"
#include "store/notifier.h"
#include "store/params.h"
#include "util/format.h"

namespace vp {

namespace {

void announce_history(FilesContext& p) { doc_announce(p, change_history); }

// Moves the entry of number seq to the front under name (the document got
// a new name); puts it there when it has no entry.
void put_first_opened(FilesContext& p, int32_t seq, const std::string& name) {
    p.history.openedvrn.remove_first([&](const OpenedRec& r) { return r.seq == seq; });
    p.history.openedvrn.prepend(OpenedRec{seq, name});
}

}  // namespace

int32_t file_seq_for_name(FilesContext& p, const std::string& name) {
    HistoryState& h = p.history;
    if (h.openedvrn.empty()) return 1;
    if (const OpenedRec* r = h.openedvrn.first([&](const OpenedRec& o) { return o.name == name; })) return r->seq;
    // The counter always exists: without one (a run whose settings could not
    // be seeded) numbering goes on above every number in use.
    int32_t largest = 0;
    if (const SeqRec* c = h.largest_fileseq.first()) largest = c->seq;
    for (const OpenedRec& o : h.openedvrn.each()) largest = std::max(largest, o.seq);
    const int32_t next = largest + 1;
    h.largest_fileseq.clear();
    h.largest_fileseq.append(SeqRec{next});
    return next;
}

void file_push_current_back(FilesContext& p) {
    const CurrentDocRec* cur = p.currentvrn.first();
    if (!cur) return;
    const int32_t seq = cur->seq;
    p.currentvrn.clear();
    p.history.backwardvrn.prepend(SeqRec{seq});
}

std::vector<OpenedRec> file_each_opened(const FilesContext& p) { return p.history.openedvrn.to_vector(); }

void file_seed_history(FilesContext& p, const std::vector<std::string>& recent) {
    HistoryState& h = p.history;
    h.openedvrn.clear();
    int32_t seq = recent_item_count;
    for (int i = 0; i < recent_item_count; ++i, --seq)
        h.openedvrn.append(OpenedRec{seq, i < int(recent.size()) ? recent[size_t(i)] : std::string()});
    file_make_current(p, recent_item_count, recent.empty() ? std::string() : recent.front());
    h.largest_fileseq.clear();
    h.largest_fileseq.append(SeqRec{recent_item_count});
    file_rebuild_recent_menu(p);
}

bool file_needs_save(const FilesContext& p) {
    return file_document_changed(p) && doc_get_param(p.doc, param_file_locked) == 0;
}

void file_go_back_forward(FilesContext& p, HistoryDirection direction) {
    HistoryState& h = p.history;
    FactTable<SeqRec>& from = direction == HistoryDirection::back ? h.backwardvrn : h.forwardvrn;
    FactTable<SeqRec>& to = direction == HistoryDirection::back ? h.forwardvrn : h.backwardvrn;
    if (from.empty()) {
        if (direction == HistoryDirection::back) msgbox_note("No previous file opened");
        return;
    }
    if (file_ask_save_changes(p) == save_answer_cancel) return;
    const CurrentDocRec* cur = p.currentvrn.first();
    if (!cur) return;
    // Numbers whose documents have left the opened list are dropped; the
    // target is found before anything else moves, so that the program never
    // stays without a current document.
    const OpenedRec* target = nullptr;
    while (const SeqRec* top = from.first()) {
        target = p.history.openedvrn.first([&](const OpenedRec& r) { return r.seq == top->seq; });
        if (target) break;
        from.remove_this(top);
    }
    if (!target) {
        announce_history(p);
        return;
    }
    const OpenedRec entry = *target;
    const int32_t current_seq = cur->seq;
    if (!file_switch_document(p, entry.name)) {
        announce_history(p);
        return;
    }
    // Loaded: the number of the document left goes onto the other stack,
    // the target's leaves its stack, and the target is current under its
    // number (the switch may have numbered a name reached only by switching).
    from.remove_first([&](const SeqRec& r) { return r.seq == entry.seq; });
    to.prepend(SeqRec{current_seq});
    file_make_current(p, entry.seq, entry.name);
    announce_history(p);
}

bool file_can_go_back(const FilesContext& p) {
    return !p.history.backwardvrn.empty() || !p.registry.textbox_inst.empty();
}

bool file_can_go_forward(const FilesContext& p) { return !p.history.forwardvrn.empty(); }

std::string file_window_title(std::string_view name, std::string_view title, const std::vector<std::string>& gosub) {
    if (!gosub.empty()) {
        std::string chain;
        for (const std::string& text : gosub) {
            chain += text.size() > 20 ? text.substr(0, 10) + "..." : text;
            chain += '|';
        }
        while (!chain.empty() && chain.back() == '|') chain.pop_back();
        return cp1252_to_utf8(util_format(gosub_title_format, {chain}));
    }
    // The name is the system's (UTF-8); the document's title is its 8-bit text.
    return util_format(window_title_format, {name, cp1252_to_utf8(title)});
}

void file_set_window_title(FilesContext& p, const std::string& name) {
    MainWindowService* win = p.services.main_window;
    if (!win) return;
    // The Gosub returns are kept newest first; the caption names them oldest
    // first.
    std::vector<std::string> chain;
    for (const GosubRec& r : p.registry.gosub.each()) chain.insert(chain.begin(), r.label);
    win->app_set_caption(file_window_title(name, doc_get_value(p.doc, value_title), chain));
}

std::string file_ensure_vrn_extension(std::string_view name) {
    std::string n(name);
    // Only the file part's last suffix counts, in its exact case: a point in
    // a folder's name is not an extension.
    const size_t folder = n.find_last_of("/\\");
    const std::string_view file = folder == std::string::npos ? std::string_view(n) : std::string_view(n).substr(folder + 1);
    if (file.ends_with(".ide")) return n.substr(0, n.size() - 4) + ".vrn";
    if (file.ends_with(".vrn")) return n;
    if (file.find('.') == std::string_view::npos) return n + ".vrn";
    msgbox_error("File extension not valid");
    return n;
}

std::string file_home_file_name(const FilesContext& p) {
    return file_get_setting_string(p, "HomeFile", file_program_dir_path(p, "index.vrn"));
}

std::string file_recent_file_name(const FilesContext& p, int32_t menu_id) {
    const RecentItemRec* item = p.history.file4.first([&](const RecentItemRec& r) { return r.menu_id == menu_id; });
    if (!item) return {};
    const OpenedRec* entry = p.history.openedvrn.first([&](const OpenedRec& r) { return r.seq == item->seq; });
    return entry ? entry->name : std::string();
}

void file_pad_recent_list(FilesContext& p) {
    for (int i = 0; i < recent_item_count; ++i) p.history.openedvrn.append(OpenedRec{0, {}});
}

void file_rebuild_recent_menu(FilesContext& p) {
    HistoryState& h = p.history;
    file_pad_recent_list(p);
    std::vector<OpenedRec> first;
    for (int i = 0; i < recent_item_count; ++i) {
        first.push_back(*h.openedvrn.first());
        h.openedvrn.remove_this(h.openedvrn.first());
    }
    for (auto it = first.rbegin(); it != first.rend(); ++it)
        if (!it->name.empty() && file_exists(file_normalize_name(it->name))) h.openedvrn.prepend(*it);
    h.openedvrn.remove_all([](const OpenedRec& r) { return r.name.empty(); });
    h.file4.clear();
    for (int i = 0; i < recent_item_count; ++i)
        h.file4.append(RecentItemRec{mid_recent_first + i, first[size_t(i)].seq});
    // An item that stands for no document (fewer documents opened so far) is
    // hidden rather than shown as its bare number.
    if (MainWindowService* win = p.services.main_window)
        for (int i = 0; i < recent_item_count; ++i) {
            win->app_set_menu_text(mid_recent_first + i, util_format(recent_item_format, {i + 1, first[size_t(i)].name}));
            win->app_show_menu_item(mid_recent_first + i, !first[size_t(i)].name.empty());
        }
}

bool file_rename_current(FilesContext& p, const std::string& name) {
    const CurrentDocRec* cur = p.currentvrn.first();
    if (!cur) return false;
    if (cur->name == name) return true;
    const int32_t seq = cur->seq;
    file_set_window_title(p, name);
    // The entry of the document moves to the front under its new name; a
    // document without an entry gets one, so that the history never keeps
    // the old name for a document now stored under the new one.
    put_first_opened(p, seq, name);
    file_make_current(p, seq, name);
    file_rebuild_recent_menu(p);
    return true;
}

}  // namespace vp
