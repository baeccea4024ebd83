// File Information: the facts of the current document (its name, format,
// last change on disk, size and counts), its title and its goal object.
#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>

#include "files/context.h"
#include "files/file_dialogs.h"
#include "files/history.h"
#include "formats/codec.h"
#include "platform/dialogs.h"
#include "store/object_lines.h"
#include "store/params.h"
#include "store/shell_service.h"
#include "store/view_edit_service.h"
#include "util/format.h"
#include "util/lists.h"
#include "util/numbers.h"
#include "util/strings.h"

namespace vp {

namespace {

constexpr std::string_view release_format = "Vorn% Rel %.% Format";
constexpr std::string_view release_unknown = "Vorn98 or 99 Format";
// A %s place takes text and a bare % takes an integer. The date parts therefore arrive as finished
// strings with their leading zeros, as in "Last Updated = 2001-03-07  09:05:00", and the size
// alone is passed as a number.
constexpr std::string_view file_facts_format =
    "%s\n%s\nLast Updated = %s-%s-%s  %s:%s:%s\nFile Size = % bytes\n";
// A document whose file is not on disk (never saved, or removed since) has
// no date and no size to show; its other facts are shown all the same.
constexpr std::string_view no_file_facts_format = "%s\n%s\nLast Updated = %s\nFile Size = %s\n";
constexpr std::string_view no_file_text = "file not on disk";
constexpr std::string_view counts_format =
    "%sNo. of Objects = %\nNo. of Links = %\nNo. of Shapes = %\nNo. of Clusters = %\nNo. of Points = %\n";
constexpr int goal_list_points = 9;

// Without a view service the counts read 0, so the rest of the text can still be shown.
int32_t view_count_of(FilesContext& p, int32_t kind) {
    ViewEditService* view = p.services.view_edit;
    return view ? view->view_send(vev_count, kind) : 0;
}

// The dialog's handler: the goal list in a fixed-pitch font, so that the
// labels and the object numbers stand in columns; Source closes it.
bool dlg_file_info_eh(Dialog& d, const Event& e, bool& source) {
    if (e.kind == e_create) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(goal_list_points);
        d.control(fileinfo_goal)->setFont(fixed);
        return true;
    }
    if (e.is_clicked(fileinfo_source)) {
        // The flag carries the choice out of the dialog: file_show_info_dialog reads it once the
        // modal run has returned.
        source = true;
        d.destroy();
        return false;
    }
    return false;
}

}  // namespace

// Release 0 gets the fixed text for an unknown release; the formatted one, which would read
// "Vorn1800 Rel 0.0 Format", is dropped.
std::string file_format_release_name(int32_t release, std::string_view formatted) {
    return release == 0 ? std::string(release_unknown) : std::string(formatted);
}

// Gives nothing when there is no current document, and the dialog then does not open. Otherwise
// the text is built in two steps: the name, release, date and size lines, then the counts with
// those lines put in front.
std::optional<std::string> file_info_text(FilesContext& p) {
    std::optional<CurrentDocument> cur = file_current_document(p);
    if (!cur) return std::nullopt;
    // The disk is asked about the normalized name, while the name line below shows the document's
    // name as it stands.
    const QFileInfo info(path_to_qstring(file_normalize_name(cur->name)));
    const int32_t v = doc_get_param(p.doc, param_format_release);
    // The last two digits are the release and the rest counts years from 1800: 20015 gives 200 +
    // 1800 = 2000, 15 / 10 = 1 and 15 % 10 = 5, so "Vorn2000 Rel 1.5 Format".
    const std::string release = util_format(release_format, {v / 100 + 1800, (v % 100) / 10, v % 10});
    const std::string name_line = "Filename = " + cur->name;
    std::string facts;
    // A folder at that name counts as no file, since its date and size are not the document's.
    if (!info.exists() || info.isDir()) {
        facts = util_format(no_file_facts_format,
                            {name_line, file_format_release_name(v, release), no_file_text, no_file_text});
    } else {
        const QDateTime t = info.lastModified().toLocalTime();
        facts = util_format(
            file_facts_format,
            {name_line, file_format_release_name(v, release), std::to_string(t.date().year()),
             util_two_digits(t.date().month()), util_two_digits(t.date().day()), util_two_digits(t.time().hour()),
             util_two_digits(t.time().minute()), util_two_digits(t.time().second()), int64_t(info.size())});
    }
    // Arguments fill the places by position, so their order must follow the labels in
    // counts_format. The facts end in a line feed, which puts the first count on its own line.
    return util_format(counts_format, {facts, view_count_of(p, count_objects), view_count_of(p, count_links),
                                       view_count_of(p, count_shapes), view_count_of(p, count_clusters),
                                       view_count_of(p, count_points)});
}

// The unknown goal stands outside the sorting, so it stays at position 0 whatever the object lines
// say.
std::vector<std::string> file_info_goal_list(const FilesContext& p) {
    std::vector<std::string> list{std::string(fileinfo_unknown_goal)};
    for (std::string& line : util_sort_strings(util_object_lines(p.doc))) list.push_back(std::move(line));
    return list;
}

void file_info_apply(FilesContext& p, const DialogValues& values) {
    doc_set_value(p, value_title, values.text(fileinfo_title));
    if (std::optional<CurrentDocument> cur = file_current_document(p)) file_set_window_title(p, cur->name);
    const std::optional<int> chosen = values.position(fileinfo_goal);
    const std::vector<std::string> items = values.find(fileinfo_goal) ? values.find(fileinfo_goal)->items
                                                                       : std::vector<std::string>{};
    // The object number is read from the text of the chosen line, because a position in the sorted
    // list does not tell it. No choice, or a position past the items, stores 0.
    const uint16_t goal = chosen && size_t(*chosen) < items.size() ? util_object_line_id(items[size_t(*chosen)]) : 0;
    doc_set_param(p, param_goal_object, goal);
}

// True means that the values were applied. Without a document, after Source, or with a button
// other than 1, the answer is false and title and goal stay as they were.
bool file_show_info_dialog(FilesContext& p, QWidget* parent) {
    const std::string title = doc_get_value(p.doc, value_title);
    std::optional<std::string> text = file_info_text(p);
    if (!text) return false;
    std::vector<std::string> goals = file_info_goal_list(p);
    // The index has to be found before goals is moved into its field below.
    const int32_t goal_index =
        util_object_line_index(p.doc, uint16_t(doc_get_param(p.doc, param_goal_object)), goals);
    std::vector<DialogField> fields = {
        field::editstr(fileinfo_title, title),
        field::listbutton(fileinfo_goal, std::move(goals), goal_index),
        field::editstr_unicode(fileinfo_text, std::move(*text)),
    };
    bool source = false;
    ModalResult r = dialog_run_modal(parent, dlg_file_info, std::move(fields),
                                     [&source](Dialog& d, const Event& e) { return dlg_file_info_eh(d, e, source); });
    // Source is tested before the button, so edits made in the dialog are dropped, and the editor
    // is asked for only after the modal run has ended.
    if (source) {
        if (ShellService* shell = p.services.shell) shell->app_send_menu_command(mid_source_editor);
        return false;
    }
    if (r.button != 1) return false;
    file_info_apply(p, r.values);
    return true;
}

}  // namespace vp
