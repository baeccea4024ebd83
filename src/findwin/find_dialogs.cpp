#include "findwin/find_dialogs.h"

#include <QCollator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPointer>
#include <QTimer>

#include "dialogs/dialog_registry.h"
#include "files/file_io.h"
#include "files/open.h"
#include "files/text_file_window_service.h"
#include "files/write_questions.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "formats/facts.h"
#include "formats/whole_file.h"
#include "links/label_boxes.h"
#include "links/link_defaults.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "properties/context.h"
#include "properties/link_dialogs.h"
#include "store/access.h"
#include "store/current_colour.h"
#include "store/current_tools.h"
#include "store/current_document.h"
#include "store/view_requests.h"
#include "store/view_service.h"
#include "view/label_box_service.h"
#include "util/errors.h"
#include "util/format.h"
#include "util/letters.h"
#include "util/lists.h"
#include "util/paths.h"
#include "util/readers.h"

namespace vp {

namespace {

int32_t current_level(PropertiesContext& p) {
    ViewService* view = p.services.view;
    return view ? view->view_get_position().level : 0;
}

int32_t current_colour_index(PropertiesContext& p) {
    return doc_current_colour(p).index;
}

bool is_open_document(const std::optional<CurrentDocument>& cur, const std::string& path) {
    return cur && file_same_file(path, cur->name);
}

// The document a row was found in: the open one in memory, or the other
// document's own store.
const Document* row_document(PropertiesContext& p, FindObjectsState& s, const std::optional<CurrentDocument>& cur,
                             const FoundObject& row) {
    const std::string path = path_from_qstring(row.path);
    if (is_open_document(cur, path)) return &p.doc;
    return s.others.get(path);
}

}  // namespace

// ---- Find Objects

bool findobj_dialog(PropertiesContext& p, FindObjectsState& s, QWidget* parent) {
    if (dlgs_modeless_open(p, dlg_find_objects) || s.searching) return false;
    if (!file_current_document(p)) return false;
    // The question and then the dialog take the keyboard from an open label
    // box: its close delay must not remove the new object it names meanwhile.
    p.services.label_box->textbox_hold();
    // The document stays open: only its own question is asked, and only Yes
    // closes the text windows and saves it.
    if (file_ask_save_staying(p) == msg_answer_cancel) return false;
    s.rows.clear();
    s.others.clear();
    Dialog* d = dialog_open_modeless(parent, dlg_find_objects, {field::editstr(findobj_ctl_search, s.searchword)},
                                     [c = &p, st = &s](Dialog& win, const Event& e) {
                                         return dlg_find_objects_eh(*c, *st, win, e);
                                     });
    return d != nullptr;
}

bool dlg_find_objects_eh(PropertiesContext& p, FindObjectsState& s, Dialog& win, const Event& e) {
    if (e.kind == e_create) {
        dlgs_set_fixed_font(win, findobj_ctl_list);
        // Every row is one line of that font: the list lays out tens of
        // thousands of rows without measuring each.
        if (auto* list = qobject_cast<QListView*>(win.control(findobj_ctl_list))) list->setUniformItemSizes(true);
        findobj_search(p, s, win);
        return true;
    }
    if (e.is_chosen(findobj_ctl_list)) {
        findobj_goto_row(p, s, win);
        return true;
    }
    for (int box : {findobj_ctl_cur_path, findobj_ctl_cur_level, findobj_ctl_cur_shape, findobj_ctl_cur_color,
                    findobj_ctl_causes, findobj_ctl_effects})
        if (e.is_clicked(box)) {
            findobj_search(p, s, win);
            return true;
        }
    if (e.is_edited(findobj_ctl_search)) {
        s.searchword = text_lower(dlgs_control_text(win, findobj_ctl_search));
        findobj_search(p, s, win);
        return true;
    }
    if (e.is_control(findobj_ctl_list, ControlNotify::double_clicked)) {
        const std::optional<int> at = win.selected_index(findobj_ctl_list);
        if (findobj_goto_row(p, s, win) && at && size_t(*at) < s.rows.size())
            doc_run_object_action(p, s.rows[size_t(*at)].id);
        return true;
    }
    if (e.is_clicked(findobj_ctl_contents)) {
        findobj_contents(p, s, win);
        return true;
    }
    if (e.kind == e_destroy) {
        s.rows.clear();
        s.others.clear();
        return true;
    }
    return false;
}

namespace {

// Reads the documents of paths that are not kept yet (or changed since)
// and puts their objects in the list's order. Every 50 ms the caption tells
// how many are read and the program answers its events. False when the
// dialog went away meanwhile: the search ends.
bool read_documents(FindObjectsState& s, Dialog& win, const std::vector<std::string>& paths) {
    std::vector<std::string> unread;
    for (const std::string& path : paths)
        if (s.others.needs_reading(path)) unread.push_back(path);
    if (unread.empty()) return true;
    const QPointer<Dialog> alive(&win);
    QElapsedTimer since_progress;
    since_progress.start();
    bool shown = false;
    const auto answer = [&](size_t read) {
        win.set_caption(util_format(findobj_reading_caption, {std::to_string(read), std::to_string(unread.size())}));
        shown = true;
        QCoreApplication::processEvents();
        since_progress.start();
        return alive && !alive->ended();
    };
    for (size_t n = 0; n < unread.size(); ++n) {
        s.others.get(unread[n]);
        if (since_progress.elapsed() >= s.progress_interval_ms && !answer(n + 1)) return false;
    }
    s.others.put_in_order();
    if (!shown) return true;
    if (!answer(unread.size())) return false;
    win.set_caption(win.dialog_template().caption);
    return true;
}

// One search with the dialog's settings; false when the dialog went away.
bool search_once(PropertiesContext& p, FindObjectsState& s, Dialog& win) {
    std::vector<std::string> others;
    const bool cur_path = dlgs_is_checked(win, findobj_ctl_cur_path);
    const std::optional<CurrentDocument> before = file_current_document(p);
    if (before && cur_path) others = findobj_other_documents(before->dir, before->name);
    if (!read_documents(s, win, others)) return false;
    // Another document became current meanwhile: its folder is searched next.
    const std::optional<CurrentDocument> cur = file_current_document(p);
    if (cur_path && (cur ? cur->name : "") != (before ? before->name : "")) s.search_again = true;

    // The settings as they are now, after what was answered meanwhile.
    const UtilQuery query = util_parse_query(s.searchword);
    FindObjectsFilter f;
    f.cur_level = dlgs_is_checked(win, findobj_ctl_cur_level);
    f.cur_shape = dlgs_is_checked(win, findobj_ctl_cur_shape);
    f.cur_color = dlgs_is_checked(win, findobj_ctl_cur_color);
    f.causes = dlgs_is_checked(win, findobj_ctl_causes);
    f.effects = dlgs_is_checked(win, findobj_ctl_effects);
    f.level = current_level(p);
    f.shape = doc_current_tool(p, toolbox_group_object_shape);
    f.colour = current_colour_index(p);

    std::vector<FoundObject> open_rows, other_rows;
    if (cur) {
        findobj_collect(p.doc, cur->name, query, f, open_rows);
        findobj_sort(open_rows);
        if (cur_path) s.others.collect(others, query, f, other_rows);
    }
    s.rows = findobj_merge(std::move(open_rows), std::move(other_rows));
    QStringList texts;
    texts.reserve(qsizetype(s.rows.size()));
    for (const FoundObject& r : s.rows) texts.push_back(r.row);
    win.set_item_texts(findobj_ctl_list, std::move(texts));
    return true;
}

}  // namespace

void findobj_search(PropertiesContext& p, FindObjectsState& s, Dialog& win) {
    if (s.searching) {
        s.search_again = true;
        return;
    }
    s.searching = true;
    const struct Done {
        FindObjectsState& s;
        ~Done() { s.searching = s.search_again = false; }
    } done{s};
    do {
        s.search_again = false;
        if (!search_once(p, s, win)) return;
    } while (s.search_again);
}

bool findobj_goto_row(PropertiesContext& p, FindObjectsState& s, Dialog& win) {
    const std::optional<int> at = win.selected_index(findobj_ctl_list);
    if (!at || size_t(*at) >= s.rows.size()) return false;
    const FoundObject row = s.rows[size_t(*at)];
    const std::string path = path_from_qstring(row.path);
    if (!is_open_document(file_current_document(p), path)) {
        // Another document: it becomes the current one, as opening it would,
        // after the open one's edits are saved or given up.
        if (!file_exists(path)) return false;
        if (file_ask_save_changes(p) == msg_answer_cancel) return false;
        if (!file_switch_document(p, path)) return false;
    }
    const std::optional<JRec> obj = doc_get_object(p.doc, row.id);
    if (!obj) return false;
    view_goto_point(p, obj->x, obj->y, obj->level);
    return true;
}

bool findobj_contents(PropertiesContext& p, FindObjectsState& s, Dialog&) {
    if (s.rows.empty()) return false;
    const std::optional<CurrentDocument> cur = file_current_document(p);
    if (!cur) return false;
    const std::optional<std::string> name = findobj_contents_name(cur->name);
    if (!name) return false;
    if (!file_ask_shadowing(p, "Find Objects", *name)) return false;
    if (file_exists(*name) &&
        msgbox_ask_utf8("Find Objects", util_format_name(findobj_replace_question, *name), MsgIcon::question,
                        MsgButtons::yes_no, 1) != msg_answer_yes)
        return false;

    // UTF-8: a rich text may hold characters Windows-1252 lacks.
    std::string text;
    for (const FoundObject& row : s.rows) {
        const Document* d = row_document(p, s, cur, row);
        if (!d) continue;
        const std::optional<std::string> id_text = doc_get_object_text(*d, row.id);
        if (!id_text) continue;
        const std::optional<QString> content = doc_get_object_unicode_content(*d, row.id);
        text += findobj_contents_entry(cp1252_to_utf8(*id_text), to_utf8(content.value_or(QString())));
    }
    try {
        write_whole_file(*name, file_text_with_crlf(text_file_bytes(text)));
    } catch (const FactError& e) {
        dlgs_error_utf8("Unable to open %s", *name, e.number());
        return false;
    }
    p.services.text_file_windows->tw_open(0, *name, 3);
    return true;
}

// ---- Find Links

std::string findlink_initial_text(const PropertiesContext& p) {
    for (const MarkedIdRec& m : p.registry.marked_obj.each())
        if (std::optional<std::string> text = doc_get_object_text(p.doc, m.id)) return *text;
    return "";
}

// A search under way: the links of the last paint it reads, with the
// query and the filters; its stage: reading the rows, making their texts and
// sort keys, handing the texts in order to the list; and how far that stage
// has come. Its timer runs the next step.
struct FindLinksState::Run {
    enum class Stage { rows, keys, list, done };
    Stage stage = Stage::rows;
    std::vector<DrawnLinkOrder> drawn;
    UtilQuery query;
    FindLinksFilter filter;
    size_t next = 0;
    QCollator collator = util_sort_collator();
    std::vector<QString> texts;
    std::vector<UtilSortKey> keys;
    std::vector<uint32_t> order;
    QTimer timer;
};

FindLinksState::FindLinksState() = default;
FindLinksState::~FindLinksState() = default;

bool findlink_dialog(PropertiesContext& p, QWidget* parent) {
    FindLinksState state;
    const ModalResult r = dialog_run_modal(
        parent, dlg_find_links,
        {field::editstr(findlink_ctl_search, findlink_initial_text(p)), field::checkbox(findlink_ctl_cur_color, false),
         field::checkbox(findlink_ctl_cur_shape, false), field::checkbox(findlink_ctl_cur_style, false),
         field::radiobuttongroup(findlink_ctl_all, findlink_ctl_across, findlink_ctl_all)},
        [c = &p, s = &state](Dialog& win, const Event& e) { return dlg_links_eh(*c, *s, win, e); });
    return r.button == 1;
}

bool dlg_links_eh(PropertiesContext& p, FindLinksState& s, Dialog& win, const Event& e) {
    if (e.kind == e_create) {
        dlgs_set_fixed_font(win, findlink_ctl_list);
        // Every row is one line of that font: the list lays out tens of
        // thousands of rows without measuring each.
        if (auto* list = qobject_cast<QListView*>(win.control(findlink_ctl_list))) list->setUniformItemSizes(true);
        findlink_search(p, s, win);
        return true;
    }
    if (e.is_clicked(findlink_ctl_change) || e.is_control(findlink_ctl_list, ControlNotify::double_clicked)) {
        findlink_change_selected(p, s, win);
        return true;
    }
    // Only the search runs again: the dialog stays where it is.
    for (int id : {findlink_ctl_cur_color, findlink_ctl_cur_shape, findlink_ctl_cur_style, findlink_ctl_all,
                   findlink_ctl_current, findlink_ctl_across})
        if (e.is_clicked(id)) {
            findlink_search(p, s, win);
            return true;
        }
    if (e.is_edited(findlink_ctl_search)) {
        findlink_search(p, s, win);
        return true;
    }
    if (e.kind == e_destroy) {
        s.run.reset();
        s.rows.clear();
        s.listed.clear();
        return true;
    }
    return false;
}

namespace {

using LinkSearchStage = FindLinksState::Run::Stage;

// The time of one step: it goes on for step_ms, and at least for a block of
// rows, so that a search of a few links is done at once.
class SearchStep {
public:
    explicit SearchStep(const FindLinksState& s) : ms_(s.step_ms), least_(size_t(std::max(s.block_rows, 1))) {
        clock_.start();
    }
    // After that many more rows: whether the step goes on.
    bool go_on(size_t rows = 1) {
        done_ += rows;
        return done_ < least_ || clock_.elapsed() < ms_;
    }

private:
    QElapsedTimer clock_;
    qint64 ms_;
    size_t least_;
    size_t done_ = 0;
};

// The rows of the links that pass, in drawing order. False when the step
// ended first.
bool read_rows(PropertiesContext& p, FindLinksState& s, SearchStep& step) {
    FindLinksState::Run& r = *s.run;
    while (r.next < r.drawn.size()) {
        const DrawnLinkOrder& d = r.drawn[r.next++];
        if (std::optional<LinkRow> row = findlink_row(p.doc, d.from, d.to, r.query, r.filter))
            s.rows.push_back(std::move(*row));
        if (!step.go_on()) return false;
    }
    r.stage = LinkSearchStage::keys;
    r.next = 0;
    r.texts.reserve(s.rows.size());
    r.keys.reserve(s.rows.size());
    return true;
}

// The rows' texts as the list shows them and their sort keys, then their
// order.
bool make_keys(FindLinksState& s, SearchStep& step) {
    FindLinksState::Run& r = *s.run;
    while (r.next < s.rows.size()) {
        r.texts.push_back(to_qstring(s.rows[r.next++].row));
        r.keys.emplace_back(r.collator, r.texts.back());
        if (!step.go_on()) return false;
    }
    r.order = util_sort_order(r.keys);
    r.keys.clear();
    r.stage = LinkSearchStage::list;
    return true;
}

// The rows in order to the list, a block at a time.
bool hand_rows(FindLinksState& s, Dialog& win, SearchStep& step) {
    FindLinksState::Run& r = *s.run;
    while (s.listed.size() < r.order.size()) {
        const size_t from = s.listed.size();
        const size_t to = std::min(r.order.size(), from + size_t(std::max(s.block_rows, 1)));
        QStringList block;
        block.reserve(qsizetype(to - from));
        for (size_t i = from; i < to; ++i) block.push_back(r.texts[r.order[i]]);
        win.add_item_texts(findlink_ctl_list, block);
        s.listed.insert(s.listed.end(), r.order.begin() + ptrdiff_t(from), r.order.begin() + ptrdiff_t(to));
        if (!step.go_on(to - from) && s.listed.size() < r.order.size()) return false;
    }
    r.order.clear();
    r.texts.clear();
    r.stage = LinkSearchStage::done;
    return true;
}

// Runs the search for one step; what is left runs after the events that
// wait.
void search_step(PropertiesContext& p, FindLinksState& s, Dialog& win) {
    SearchStep step(s);
    FindLinksState::Run& r = *s.run;
    const bool done = (r.stage != LinkSearchStage::rows || read_rows(p, s, step)) &&
                      (r.stage != LinkSearchStage::keys || make_keys(s, step)) &&
                      (r.stage != LinkSearchStage::list || hand_rows(s, win, step));
    if (!done) r.timer.start(0);
}

// The filters the dialog's boxes set, with the current colour, level and
// link defaults they compare with.
FindLinksFilter dialog_filter(PropertiesContext& p, Dialog& win) {
    const LinkDefaults defaults = link_get_defaults(p);
    FindLinksFilter f;
    f.cur_color = dlgs_is_checked(win, findlink_ctl_cur_color);
    f.cur_shape = dlgs_is_checked(win, findlink_ctl_cur_shape);
    f.cur_style = dlgs_is_checked(win, findlink_ctl_cur_style);
    f.level_mode = (dlgs_is_checked(win, findlink_ctl_current) ? findlink_level_current : 0) +
                   (dlgs_is_checked(win, findlink_ctl_across) ? findlink_level_across : 0);
    f.level = current_level(p);
    f.colour = current_colour_index(p);
    f.route = defaults.route;
    f.style = defaults.style;
    return f;
}

}  // namespace

void findlink_search(PropertiesContext& p, FindLinksState& s, Dialog& win) {
    s.run = std::make_unique<FindLinksState::Run>();
    FindLinksState::Run& r = *s.run;
    r.query = util_parse_query(text_lower(dlgs_control_text(win, findlink_ctl_search)));
    r.filter = dialog_filter(p, win);
    // Which links the last paint drew and in which order needs none of
    // their places: nothing is laid out again after a zoom step.
    r.drawn = link_drawn_order(p);
    r.timer.setSingleShot(true);
    QObject::connect(&r.timer, &QTimer::timeout, &win, [&p, &s, &win] { search_step(p, s, win); });
    s.rows.clear();
    s.listed.clear();
    win.set_item_texts(findlink_ctl_list, {});
    search_step(p, s, win);
}

bool findlink_searching(const FindLinksState& s) {
    return s.run && s.run->stage != FindLinksState::Run::Stage::done;
}

bool findlink_select_row(PropertiesContext& p, const FindLinksState& s, Dialog& win) {
    const std::vector<int> chosen = win.selected_indices(findlink_ctl_list);
    if (chosen.size() != 1 || size_t(chosen.front()) >= s.listed.size()) return false;
    // Of rows of one text, the first the search found stands for them all.
    const LinkRow* link = findlink_row_link(s.rows, s.rows[s.listed[size_t(chosen.front())]].row);
    if (!link) return false;
    p.registry.marked_link.clear();
    p.registry.marked_link.append(MarkedLinkRec{link->from, link->to});
    return true;
}

void findlink_change_selected(PropertiesContext& p, const FindLinksState& s, Dialog& win) {
    if (!findlink_select_row(p, s, win)) {
        msgbox_note(findlink_none_selected);
        return;
    }
    link_open_properties(p, util_main_window());
}

}  // namespace vp
