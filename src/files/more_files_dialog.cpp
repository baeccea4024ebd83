// More Files: every document opened in this run, the most recent first;
// the one chosen opens through the open road.
#include "files/context.h"
#include "files/file_dialogs.h"
#include "files/history.h"
#include "files/open.h"
#include "platform/dialogs.h"

namespace vp {

bool file_more_files_dialog(FilesContext& p, QWidget* parent) {
    std::vector<std::string> names;
    for (const OpenedRec& r : file_each_opened(p))
        if (!r.name.empty()) names.push_back(r.name);
    // A double click chooses its line and closes the dialog as if without
    // OK; the document opens once the dialog is gone.
    std::optional<std::string> double_clicked;
    auto handler = [&double_clicked](Dialog& d, const Event& e) {
        if (!e.is_control(more_files_list, ControlNotify::double_clicked)) return false;
        const std::vector<int> selected = d.selected_indices(more_files_list);
        if (selected.size() != 1) return true;
        double_clicked = d.items(more_files_list)[size_t(selected.front())];
        d.destroy();
        return true;
    };
    const bool any = !names.empty();
    ModalResult r = dialog_run_modal(parent, dlg_more_files,
                                     {field::listbox(more_files_list, std::move(names), any ? std::vector<int>{0}
                                                                                          : std::vector<int>{})},
                                     handler);
    std::optional<std::string> name = double_clicked;
    if (!name && r.button == 1) {
        const DialogField* list = r.values.find(more_files_list);
        std::optional<int> at = r.values.position(more_files_list);
        if (list && at && size_t(*at) < list->items.size()) name = list->items[size_t(*at)];
    }
    if (!name) return false;
    return file_open_document(p, *name) == OpenResult::opened;
}

}  // namespace vp
