/*
 * Keeps the checklist index and the check marks in memory and moves them to and from their files.
 * The document's index kind selects the setting that names the index file; a load fills the index
 * and topic tables, lookups and the editor's changes work on those tables, and a save writes them
 * back. Lookups by file, description or topic load nothing, so the index must be loaded first. A
 * load does nothing while an index record is present, so a change of kind needs a drop first.
 * Marks are kept by file name, apart from the index.
 */
#include "aids/checklists.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "aids/context.h"
#include "aids/hint_state.h"
#include "aids/idea_generator.h"
#include "aids/questions.h"
#include "files/file_io.h"
#include "files/settings.h"
#include "formats/codec.h"
#include "formats/data_limits.h"
#include "platform/message_box.h"
#include "formats/whole_file.h"
#include "store/params.h"
#include "util/dates.h"
#include "util/errors.h"
#include "util/format.h"
#include "util/lists.h"
#include "util/paths.h"

namespace vp {

AidsContext::AidsContext()
    : checklists(std::make_unique<ChecklistState>()),
      hints(std::make_unique<HintState>()),
      quest(std::make_unique<QuestState>()),
      generator(std::make_unique<GeneratorState>()),
      services(bind_services<AidsServices>(*this)) {}
// Defined here, where the four state types are complete: unique_ptr needs the whole type to
// destroy it, and the header only declares them.
AidsContext::~AidsContext() = default;

namespace {

// Kind 0 takes the standard index; any other value takes the user's.
std::string index_setting_value(const AidsContext& p) {
    if (doc_get_param(p.doc, param_checklist_kind) == 0) return file_get_setting_string(p, "Checklist", "clist.kba");
    return file_get_setting_string(p, "ChecklistUser", "userlist.kba");
}

bool is_regular_file(const std::string& path) {
    const QFileInfo info(path_to_qstring(path));
    // A folder that bears the name of a line file does not count as found.
    return info.isFile();
}

int32_t today_day_number() {
    const QDate d = QDate::currentDate();
    return util_day_number(d.year(), d.month(), d.day());
}

// Writes the file whole. Failures are reported; false then.
bool write_atomically(const std::string& path, const std::string& text) {
    try {
        // Only a FactError is turned into a message and false; another exception passes on to the
        // caller. Both savers rely on the false to leave their "unreadable" state as it was.
        write_whole_file(path, text);
        return true;
    } catch (const FactError& e) {
        dlgs_file_error("Saving %s", path, e);
        return false;
    }
}

// The marks as a save compares them: each checklist's rows, in order of the
// checklists' names, whatever their days and their order in the table.
std::vector<std::pair<std::string, std::vector<int32_t>>> marks_compared(const FactTable<ClistChecksRec>& checks) {
    std::vector<std::pair<std::string, std::vector<int32_t>>> out;
    // The day is left out, so storing the same rows again on a later day still compares equal. The
    // sort undoes the move to the end of the table that clist_store_marks causes.
    for (const ClistChecksRec& r : checks.each()) out.emplace_back(r.file, r.rows);
    std::sort(out.begin(), out.end());
    return out;
}

// The text of the marks, less the marks stored longest ago (the table's
// first records: a store puts its record last) as far as the file would
// outgrow what its reader takes; those are dropped from the table too, and
// the user is told.
std::string marks_within_limit(ChecklistState& c, const std::string& path) {
    FactWriter w;
    std::vector<size_t> ends;
    for (const ClistChecksRec& r : c.checks.each()) {
        w.add(r);
        // ends[i] is the length of the text up to and including record i, so the text can later be
        // cut exactly between two records.
        ends.push_back(w.text().size());
    }
    const size_t total = w.text().size();
    if (total <= data_limit_check_marks) return std::move(w.text());
    // Finds the first record after which the rest fits. With a limit of 100 and ends of 40, 90 and
    // 130, the rest after record 0 is 130 - 40 = 90, so one record goes. The search stops at the
    // last record at the latest, where the rest is 0.
    size_t shed = 0;
    while (total - ends[shed] > data_limit_check_marks) ++shed;
    // From here on shed is a count of records, no longer an index.
    ++shed;
    std::vector<std::string> left_out;
    for (size_t i = 0; i < shed; ++i) {
        const ClistChecksRec* oldest = c.checks.first();
        // The name is copied before the removal, since oldest points to the record being removed.
        left_out.push_back(oldest->file);
        c.checks.remove_this(oldest);
    }
    msgbox_note_utf8(file_left_out_note("The check marks of the checklists marked longest ago", path,
                                        data_limit_check_marks, left_out));
    return w.text().substr(ends[shed - 1]);
}

// A relative name whose steps lead out of the folder it is relative to.
bool leads_out(const std::string& name) {
    const std::string n = file_normalize_name(name);
    size_t start = 0;
    while (start <= n.size()) {
        const size_t slash = n.find('/', start);
        const size_t end = slash == std::string::npos ? n.size() : slash;
        // A step counts when it is exactly "..", wherever it stands in the name; "..." or "a..b"
        // does not.
        if (n.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return false;
}

}  // namespace

// ---- the index

std::string clist_index_path(const AidsContext& p) {
    const std::string value = file_normalize_name(index_setting_value(p));
    if (file_is_absolute(value)) return value;
    return file_program_read_path(p, value);
}

std::string clist_index_write_path(const AidsContext& p) {
    const std::string value = file_normalize_name(index_setting_value(p));
    if (file_is_absolute(value)) return value;
    return file_program_dir_path(p, value);
}

void clist_load_index(AidsContext& p) {
    ChecklistState& c = *p.checklists;
    // One loaded record of either index kind is enough to stop here. An index without entries is
    // read again at each call.
    if (!c.index.empty()) return;
    const std::string path = clist_index_path(p);
    if (!file_exists(path)) return;
    struct Sink {
        ChecklistState& c;
        void operator()(ClistIndexRec&& r) {
            // The lookups compare byte for byte, so names are brought to lower case here and
            // callers bring their key to the same form.
            r.file = ascii_lower(r.file);
            c.index.append(std::move(r));
        }
        void operator()(ClistTopicRec&& r) { c.topics.append(std::move(r)); }
    };
    try {
        ClistIndexSection::consult(path, Sink{c}, data_limit_knowledge);
    } catch (const FactError& e) {
        // The records appended before the fault stay in the tables. Noting the path makes
        // clist_save_index ask before it replaces this file with what may be a part of it.
        c.index_unreadable = path;
        dlgs_file_error("Loading %s", path, e);
    }
}

// index_unreadable is left alone, so a later save to that path still asks.
void clist_drop_index(AidsContext& p) {
    p.checklists->index.clear();
    p.checklists->topics.clear();
}

// ---- lookups

const ClistIndexRec* clist_entry_by_file(const AidsContext& p, const std::string& file) {
    return p.checklists->index.first([&](const ClistIndexRec& r) { return r.file == file; });
}

const ClistIndexRec* clist_entry_by_description(const AidsContext& p, const std::string& description) {
    return p.checklists->index.first([&](const ClistIndexRec& r) { return r.description == description; });
}

std::optional<std::string> clist_topic_name(const AidsContext& p, int32_t topic_no) {
    const ClistTopicRec* t = p.checklists->topics.first([&](const ClistTopicRec& r) { return r.topic_no == topic_no; });
    if (!t) return std::nullopt;
    return t->name;
}

std::vector<std::string> clist_listed_descriptions(const AidsContext& p, uint32_t mask) {
    std::vector<std::string> out;
    for (const ClistIndexRec& r : p.checklists->index.each())
        if (clist_passes_filter(mask, r.topics)) out.push_back(r.description);
    return util_sort_strings(out);
}

std::vector<std::string> clist_sorted_files(const AidsContext& p) {
    std::vector<std::string> out;
    for (const ClistIndexRec& r : p.checklists->index.each()) out.push_back(r.file);
    return util_sort_strings(out);
}

// ---- entries for other parts

std::vector<std::string> clist_names(AidsContext& p) {
    clist_load_index(p);
    std::vector<std::string> out;
    for (const ClistIndexRec& r : p.checklists->index.each()) out.push_back(r.description);
    return out;
}

std::optional<std::string> clist_file_of(AidsContext& p, const std::string& description) {
    if (description.empty()) {
        p.checklists->index.clear();
        return std::string();
    }
    // The index is not loaded here. Without an earlier load, for instance through clist_names, no
    // description is found.
    const ClistIndexRec* r = clist_entry_by_description(p, description);
    if (!r) return std::nullopt;
    return r->file;
}

// ---- line files

std::optional<std::string> clist_file_in_folder(const std::string& folder, const std::string& name) {
    if (name.empty()) return std::nullopt;
    const std::string exact = file_make_absolute(folder, name);
    if (is_regular_file(exact)) return exact;
    // Only the file part is matched in any case; a name with folders must
    // name them as they are.
    const std::string full = file_normalize_name(exact);
    const std::string dir = file_directory_part(full);
    // The folding covers ASCII letters, so other letters have to match as they are written.
    const std::string want = ascii_lower(file_file_part(full));
    const QDir qdir(path_to_qstring(dir));
    if (!qdir.exists()) return std::nullopt;
    // Hidden files take part too. When several names differ only in case, the first in QDir's name
    // order is taken.
    QStringList entries = qdir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& e : entries) {
        const std::string n = path_from_qstring(e);
        if (ascii_lower(n) == want) return dir + n;
    }
    return std::nullopt;
}

std::optional<std::string> clist_find_list_file(const AidsContext& p, const std::string& file) {
    const std::string name = file_normalize_name(path_from_stored(file));
    if (name.empty()) return std::nullopt;
    if (file_is_absolute(name)) {
        if (is_regular_file(name)) return name;
        // An absolute name is looked for in its own folder alone, there in any case; the program's
        // folders are not tried.
        return clist_file_in_folder(file_directory_part(name), file_file_part(name));
    }
    std::vector<std::string> folders;
    // An index kept outside the program's folders brings its checklists
    // beside it.
    const std::string index_dir = file_directory_part(clist_index_path(p));
    const std::string program_dir = file_program_dir_path(p, "");
    std::string shipped = p.shipped_dir;
    // The folders are compared as text below, so this one gets its closing slash first.
    if (!shipped.empty() && shipped.back() != '/') shipped += '/';
    // An index read from the shipped files must not put that folder in front: the user's own copy
    // of a line file in the program directory would then be passed over.
    if (index_dir != program_dir && index_dir != shipped) folders.push_back(index_dir);
    folders.push_back(program_dir);
    if (!shipped.empty()) folders.push_back(shipped);
    // The folder counts before the spelling: a match in another case in an earlier folder wins
    // over an exact match in a later one.
    for (const std::string& f : folders)
        if (std::optional<std::string> found = clist_file_in_folder(f, name)) return found;
    return std::nullopt;
}

std::string clist_read_list_file(AidsContext& p, const std::string& file) {
    // The caller gets a text in either case. A file that is found but yields no text is answered
    // like one that is missing.
    if (std::optional<std::string> path = clist_find_list_file(p, file)) {
        if (std::optional<std::string> text = file_read_text_file(*path, data_limit_knowledge)) return *text;
    }
    return file + std::string(clist_not_found_suffix);
}

// ---- check marks

std::string clist_marks_path(const AidsContext& p) { return file_data_dir_path(p, clist_marks_file); }

void clist_load_marks(AidsContext& p) {
    ChecklistState& c = *p.checklists;
    if (c.marks_loaded || !c.checks.empty()) return;
    // Set before the file is touched, so a missing or damaged file is not tried and reported again
    // in this run.
    c.marks_loaded = true;
    const std::string path = clist_marks_path(p);
    if (!file_exists(path)) return;
    try {
        ClistMarksSection::consult(path, [&](ClistChecksRec&& r) { c.checks.append(std::move(r)); },
                                   data_limit_check_marks);
    } catch (const FactError& e) {
        c.marks_unreadable = true;
        // Taken after the fault, so it holds exactly the records read before it. clist_save_marks
        // compares against it and leaves the damaged file alone as long as no mark has changed.
        c.marks_as_read = marks_compared(c.checks);
        dlgs_file_error("Loading %s", path, e);
    }
}

void clist_store_marks(AidsContext& p, const std::vector<int32_t>& rows) {
    ChecklistState& c = *p.checklists;
    if (!c.curr_file) return;
    const std::string file = *c.curr_file;
    // Removing and appending puts the record last even when the checklist had one before.
    // marks_within_limit depends on this order to drop the oldest marks first.
    c.checks.remove_all([&](const ClistChecksRec& r) { return r.file == file; });
    std::vector<int32_t> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    // unique removes neighbours only, hence the sort before it: rows 5, 2, 5 become 2, 5.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (!sorted.empty()) c.checks.append(ClistChecksRec{file, today_day_number(), std::move(sorted)});
}

void clist_save_marks(AidsContext& p) {
    ChecklistState& c = *p.checklists;
    const std::string path = clist_marks_path(p);
    // A file that could not be read whole is replaced only on the user's
    // Yes, asked once the marks differ from those read; a No holds for the
    // run.
    if (c.marks_unreadable) {
        if (c.marks_file_kept || marks_compared(c.checks) == c.marks_as_read) return;
        const UnreadFile answer = file_may_replace_unread(path);
        // An answer that is neither declined nor replace writes nothing and leaves the question
        // open for the next save.
        c.marks_file_kept = answer == UnreadFile::declined;
        if (answer != UnreadFile::replace) return;
    }
    // After a successful write the file is whole, so later saves no longer ask. A failed write
    // keeps the flag and with it the question.
    if (write_atomically(path, marks_within_limit(c, path))) c.marks_unreadable = false;
}

std::optional<std::vector<int32_t>> clist_restore_rows(const AidsContext& p, const std::string& file, int32_t count) {
    // A record without rows is passed over, so it is answered like a checklist that has no record.
    const ClistChecksRec* r =
        p.checklists->checks.first([&](const ClistChecksRec& m) { return m.file == file && !m.rows.empty(); });
    if (!r) return std::nullopt;
    return clist_rows_within(r->rows, count);
}

void clist_forget_marks(AidsContext& p, const std::string& file) {
    p.checklists->checks.remove_all([&](const ClistChecksRec& r) { return r.file == file; });
}

// ---- the dialog's state

void clist_set_current(AidsContext& p, const std::string& file) { p.checklists->curr_file = file; }

void clist_remember_position(AidsContext& p, const std::string& description) {
    std::vector<std::string> all;
    for (const ClistIndexRec& r : p.checklists->index.each()) all.push_back(r.description);
    const std::vector<std::string> sorted = util_sort_strings(all);
    const auto it = std::find(sorted.begin(), sorted.end(), description);
    // The position is that of the first equal description. A description that is not found leaves
    // the row remembered before.
    if (it != sorted.end()) p.checklists->prev_list = int32_t(it - sorted.begin());
}

// ---- opening a named checklist

namespace {

bool find_in_current_index(AidsContext& p, const std::string& file) {
    // The index is read afresh for the kind now set, so changes made in memory and not saved are
    // lost here.
    clist_drop_index(p);
    clist_load_index(p);
    const ClistIndexRec* r = clist_entry_by_file(p, ascii_lower(file));
    if (!r) return false;
    clist_remember_position(p, r->description);
    return true;
}

bool find_either_index(AidsContext& p, const std::string& file) {
    // The remembered row is counted over every description, so it fits the dialog's list only
    // while no topic filter shortens that list.
    doc_set_param(p, param_checklist_option, 0);
    if (find_in_current_index(p, file)) return true;
    // The kind is switched for the second search and stays switched when that search succeeds.
    doc_set_param(p, param_checklist_kind, 1 - doc_get_param(p.doc, param_checklist_kind));
    if (find_in_current_index(p, file)) return true;
    const std::string name = file_normalize_name(file);
    if (name.find('/') != std::string::npos) {
        // The bare name has no folder, so the search calls itself once at most. From kind 0,
        // "sub/a.l" is tried in kinds 0 and 1, then "a.l" in 1 and 0.
        const std::string bare = file_file_part(name);
        if (!bare.empty()) return find_either_index(p, bare);
    }
    return false;
}

}  // namespace

bool clist_find_for_open(AidsContext& p, const std::string& file) {
    const int32_t kind = doc_get_param(p.doc, param_checklist_kind);
    if (find_either_index(p, file)) return true;
    // After a failed search for a bare name the kind has been switched once and must go back. A
    // name with a folder has switched it twice, so the kind and the loaded index already agree.
    if (doc_get_param(p.doc, param_checklist_kind) != kind) {
        doc_set_param(p, param_checklist_kind, kind);
        clist_drop_index(p);
    }
    msgbox_note(util_format("Cannot find %s in Checklist Index file", {file}));
    return false;
}

// ---- the Checklist Editor's changes

bool clist_edit_entry(AidsContext& p, const std::string& file, const std::string& description, uint16_t topics) {
    const ClistIndexRec* old = clist_entry_by_file(p, file);
    if (!old) return false;
    // Read before the removal, since old points into the table.
    const int32_t reserved = old->reserved;
    p.checklists->index.remove_this(old);
    p.checklists->index.prepend(ClistIndexRec{file, description, topics, reserved});
    return true;
}

ClistAddAnswer clist_add_entry(AidsContext& p, const std::string& name, const std::string& description) {
    const std::string file = ascii_lower(name);
    if (clist_entry_by_file(p, file)) {
        dlgs_error("Filename %s already exists", name, 0);
        return ClistAddAnswer::name_taken;
    }
    if (clist_entry_by_description(p, description)) {
        dlgs_error("File description %s already exists", description, 0);
        return ClistAddAnswer::description_taken;
    }
    const std::string normal = file_normalize_name(file);
    // The empty test comes first because back() may not be called on an empty string. An absolute
    // name may lie anywhere, so the ".." test is made for relative names alone.
    if (file.empty() || normal.back() == '/' || (!file_is_absolute(normal) && leads_out(normal))) {
        dlgs_error("Invalid Filename %s", name, 0);
        return ClistAddAnswer::bad_name;
    }
    p.checklists->index.prepend(ClistIndexRec{file, description, 0, 0});
    const std::string path = file_make_absolute(file_program_dir_path(p, ""), path_from_stored(normal));
    // A line file that exists already is taken over with its contents. When a new one cannot be
    // created, the user is told, but the entry stays in the index and the answer is still added.
    if (!file_exists(path)) {
        try {
            write_whole_file(path, "");
        } catch (const FactError& e) {
            dlgs_error_utf8("Saving %s", path, e.number());
            return ClistAddAnswer::added;
        }
    }
    if (!clist_topic_name(p, 1)) {
        p.checklists->topics.append(ClistTopicRec{1, "Topic 1"});
        if (!clist_topic_name(p, 2)) p.checklists->topics.append(ClistTopicRec{2, "Topic 2"});
    }
    return ClistAddAnswer::added;
}

bool clist_delete_entry(AidsContext& p, const std::string& file) {
    // Without an entry the marks are left untouched.
    if (!p.checklists->index.remove_first([&](const ClistIndexRec& r) { return r.file == file; })) return false;
    clist_forget_marks(p, file);
    return true;
}

bool clist_save_index(AidsContext& p, const std::vector<std::string>& topic_names) {
    ChecklistState& c = *p.checklists;
    for (int32_t n = 1; n <= clist_topic_count; ++n) {
        c.topics.remove_all([n](const ClistTopicRec& r) { return r.topic_no == n; });
        // Topics beyond the names given get an empty name: with three names, topic 4 and those
        // after it become "". Removing before appending leaves one record for each number.
        c.topics.append(ClistTopicRec{n, size_t(n) <= topic_names.size() ? topic_names[size_t(n - 1)] : ""});
    }
    // index_unreadable holds the path that was read. When a relative index came from the shipped
    // files, the path written here differs, so the save replaces nothing unread and does not ask.
    const std::string path = clist_index_write_path(p);
    FactWriter w;
    w.add_table(c.index);
    w.add_table(c.topics);
    // An index the next start could not read is not written: the earlier
    // file stays, and the message says why.
    if (!file_within_read_limit(path, w.text().size(), data_limit_knowledge)) return false;
    // An index that could not be read whole is replaced only on the user's
    // Yes.
    if (c.index_unreadable == path && file_may_replace_unread(path) != UnreadFile::replace) return false;
    if (!write_atomically(path, w.text())) return false;
    // Cleared after the write has succeeded, so a failed save asks again next time.
    if (c.index_unreadable == path) c.index_unreadable.clear();
    return true;
}

}  // namespace vp
