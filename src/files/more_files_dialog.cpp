// More Files: every document opened in this run, the most recent first;
// the one chosen opens through the open road.
#include "files/context.h"
#include "files/file_dialogs.h"
#include "files/history.h"
#include "files/open.h"
#include "formats/codec.h"
#include "platform/dialogs.h"

namespace vp {

bool file_more_files_dialog(FilesContext& p, QWidget* parent) {
    std::vector<std::string> names;
    for (const OpenedRec& r : file_each_opened(p))
        if (!r.name.empty()) names.push_back(r.name);
    // A double click chooses its line and closes the dialog as if without
    // OK; the document opens once the dialog is gone.
    // The names are the system's (UTF-8): the list shows every character,
    // and a line stands for the name at its place.
    std::optional<std::string> double_clicked;
    auto handler = [&double_clicked, &names](Dialog& d, const Event& e) {
        if (e.kind == e_create) {
            QStringList lines;
            for (const std::string& n : names) lines.push_back(path_to_qstring(n));
            d.set_item_texts(more_files_list, std::move(lines));
            if (!names.empty()) d.select(more_files_list, 0);
            return true;
        }
        if (!e.is_control(more_files_list, ControlNotify::double_clicked)) return false;
        const std::vector<int> selected = d.selected_indices(more_files_list);
        if (selected.size() != 1 || size_t(selected.front()) >= names.size()) return true;
        double_clicked = names[size_t(selected.front())];
        d.destroy();
        return true;
    };
    ModalResult r = dialog_run_modal(parent, dlg_more_files, {field::listbox(more_files_list, {}, {})}, handler);
    std::optional<std::string> name = double_clicked;
    if (!name && r.button == 1) {
        std::optional<int> at = r.values.position(more_files_list);
        if (at && size_t(*at) < names.size()) name = names[size_t(*at)];
    }
    if (!name) return false;
    return file_open_document(p, *name) == OpenResult::opened;
}

}  // namespace vp
