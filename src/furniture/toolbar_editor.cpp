// The Toolbar Editor (Tools > Toolbar Editor): the user picks one of the
// eight styles, chooses the buttons it shows and whether the toolbar stands
// on top or on the left. Every choice shows on the toolbar at once; Accept
// stores the buttons and the orientation in the chosen style and writes the
// four user styles to the settings; Cancel puts back the style that was
// current when the editor opened.
#include <QAbstractButton>
#include <QListWidget>
#include <QSignalBlocker>

#include "files/menu_settings_service.h"
#include "files/settings.h"
#include "furniture/button_art.h"
#include "furniture/context.h"
#include "furniture/toolbar_window.h"
#include "platform/dialogs.h"
#include "store/menu_state.h"

namespace vp {

namespace {

constexpr int ctl_buttons = 10435;
constexpr int ctl_preview = 10436;
constexpr int ctl_styles = 10437;
constexpr int ctl_on_top = 10440;
constexpr int ctl_on_left = 10441;

QListWidget* list_of(Dialog& d, int id) { return qobject_cast<QListWidget*>(d.control(id)); }

// The Buttons list shows the band of the current style selected.
void select_band_buttons(FurnitureContext& p, Dialog& d) {
    QListWidget* list = list_of(d, ctl_buttons);
    if (!list) return;
    const QSignalBlocker quiet(list);
    list->clearSelection();
    const ToolbarStyle* st = tbar_style(p.toolbar, p.toolbar.style);
    const size_t count = st ? st->buttons.size() : 0;
    for (size_t k = 0; k < count && k < p.toolbar.band.size(); ++k)
        if (QListWidgetItem* item = list->item(p.toolbar.band[k].button)) item->setSelected(true);
}

void enable_band(FurnitureContext& p) {
    for (const BandEntry& e : p.toolbar.band) tbar_set_button_enabled(p, e.bitmap, 1);
}

// The picture of the Buttons entry that holds the focus.
void show_preview(Dialog& d) {
    auto* preview = qobject_cast<QAbstractButton*>(d.control(ctl_preview));
    QListWidget* list = list_of(d, ctl_buttons);
    if (!preview || !list) return;
    const int row = list->currentRow();
    if (row < 0 || row >= tbar_button_count) return;
    preview->setText("");
    preview->setIconSize(QSize(tbar_cell, tbar_cell));
    preview->setIcon(QIcon(button_picture(tbar_buttons()[size_t(row)].bitmap, QSize(tbar_cell, tbar_cell),
                                          preview->devicePixelRatioF())));
}

bool editor_eh(FurnitureContext& p, Dialog& d, const Event& e) {
    if (e.kind == e_create) {
        select_band_buttons(p, d);
        if (QListWidget* list = list_of(d, ctl_buttons))
            QObject::connect(list, &QListWidget::currentRowChanged, &d, [&d](int) { show_preview(d); });
        return true;
    }
    if (e.kind != e_control) return false;
    if (e.control_id == ctl_styles) {
        const std::vector<int> chosen = d.selected_indices(ctl_styles);
        if (chosen.size() != 1 || !tbar_apply_style(p, chosen.front())) return false;
        enable_band(p);
        tbar_refresh_buttons(p);
        select_band_buttons(p, d);
        const ToolbarStyle* st = tbar_style(p.toolbar, chosen.front());
        if (!st || st->buttons.empty()) return false;
        d.check(ctl_on_top + st->orientation, true);
        return true;
    }
    if (e.control_id == ctl_buttons && e.notify == ControlNotify::selection_changed) {
        std::vector<int> chosen = d.selected_indices(ctl_buttons);
        std::sort(chosen.begin(), chosen.end());
        tbar_set_band(p.toolbar, std::vector<int32_t>(chosen.begin(), chosen.end()));
        show_preview(d);
        if (ToolbarWindow* w = toolbar_window(p)) w->update();
        return true;
    }
    if ((e.control_id == ctl_on_top || e.control_id == ctl_on_left) && d.is_checked(e.control_id)) {
        tbar_set_orientation(p, e.control_id == ctl_on_top ? mid_toolbar_top : mid_toolbar_left);
        return true;
    }
    if (e.is_clicked(2) && p.toolbar.old_style) {
        tbar_apply_style(p, *p.toolbar.old_style);
        enable_band(p);
        tbar_refresh_buttons(p);
        return false;  // the dialog closes with Cancel
    }
    return false;
}

// Accept: the chosen style takes the buttons and the orientation, and the
// four user styles go to the settings.
void editor_accept(FurnitureContext& p, const DialogValues& values) {
    const std::vector<int> styles = values.positions(ctl_styles);
    if (styles.size() != 1) return;
    const int32_t s = styles.front();
    std::vector<int> buttons = values.positions(ctl_buttons);
    std::sort(buttons.begin(), buttons.end());
    p.toolbar.style = s;
    for (ToolbarStyle& st : p.toolbar.styles)
        if (st.number == s) {
            st.buttons.assign(buttons.begin(), buttons.end());
            st.orientation = menu_is_checked(p, mid_toolbar_left) ? 1 : 0;
        }
    for (int32_t n = 1; n <= 4; ++n) file_set_setting_list(p, tbar_user_style_key(n), tbar_user_style_setting(p.toolbar, n));
}

}  // namespace

void tbar_open_editor(FurnitureContext& p, QWidget* parent) {
    std::vector<std::string> labels;
    for (const ToolbarButton& b : tbar_buttons()) labels.emplace_back(b.label);
    tbar_sort_styles(p.toolbar);
    std::vector<std::string> names;
    for (const ToolbarStyle& st : p.toolbar.styles) names.push_back(st.name);
    const int32_t current = p.toolbar.style;
    p.toolbar.old_style = current;
    tbar_apply_style(p, current);
    const ToolbarStyle* st = tbar_style(p.toolbar, current);
    const int32_t orientation = st ? st->orientation : 0;
    std::vector<DialogField> fields = {
        field::listbox(ctl_styles, names, {current}),
        field::listbox(ctl_buttons, labels, {0}),
        field::radiobuttongroup(ctl_on_top, ctl_on_left, ctl_on_top + orientation),
    };
    ModalResult r = dialog_run_modal(parent, dlg_toolbar_editor, std::move(fields),
                                     [&p](Dialog& d, const Event& e) { return editor_eh(p, d, e); });
    if (r.button == 1) editor_accept(p, r.values);
    if (MenuSettingsService* m = p.services.menu_settings) m->tbar_set_style(p.toolbar.style);
}

}  // namespace vp
