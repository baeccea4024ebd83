// The Checklist dialog and the Checklist Editor driven as the user drives
// them.
#pragma once

#include <QCoreApplication>
#include <QListWidget>

#include "aidswin/checklist_dialogs.h"
#include "dialog_driver.h"

namespace vp::test {

// A click on a row of the Checklist dialog's lines: it toggles the tick.
inline void tick(Dialog& checklists, int row) {
    auto* list = qobject_cast<QListWidget*>(checklists.control(clist_lines));
    list->setCurrentRow(row, QItemSelectionModel::Toggle);
}

// The Checklist Editor, reached by the Checklist dialog's Advance (">"
// first shows it), acted on while it runs.
inline void in_the_editor(Dialog& checklists, const std::function<void(Dialog&)>& act) {
    click(checklists, clist_widen);
    click(checklists, clist_advance);
    // Advance opens the editor once the dialog has gone.
    while_modal(act, [] {
        QCoreApplication::processEvents();
        return 0;
    });
}

// In the Checklist Editor reached by Advance: a checklist added, then Save
// Changes, which writes the index.
inline void add_a_checklist_in_the_editor(Dialog& checklists) {
    in_the_editor(checklists, [](Dialog& editor) {
        while_modal(
            [](Dialog& add) {
                erase_all(add, cladd_name);
                type(add, cladd_name, "added.l");
                type(add, cladd_description, "Added");
                click(add, 1);
            },
            [&] {
                click(editor, cled_add);
                return 0;
            });
        click(editor, 1);
    });
}

}  // namespace vp::test
