/*
 * Lets the user change the document's five fonts, each through the platform's font chooser.
 * Choices collect in a Pending array that lives as long as the modal dialog, and the fields are
 * redrawn from it. Nothing reaches the document or the font cache before OK, when store_choices
 * writes both; any other way of closing simply drops the array.
 */
#include "appearancewin/font_dialog.h"

#include <QLineEdit>

#include <array>
#include <cmath>
#include <optional>

#include "appearance/log_font.h"
#include "appearancewin/context.h"
#include "dialogs/dialog_registry.h"
#include "files/file_dialogs.h"
#include "platform/choosers.h"
#include "formats/command_ids.h"
#include "platform/dialogs.h"
#include "platform/screen.h"
#include "store/params.h"
#include "view/view_redraw.h"

namespace vp {

namespace {

// Field and button ids run in step with the kinds: kind 2 has its text in 10507 and its Change
// button at 10512.
constexpr int first_field = 10505;
constexpr int first_change = 10510;

// The choices made in the open dialog, one at most per kind.
using Pending = std::array<std::optional<LogFont>, 5>;

void show_kind(Dialog& win, int32_t kind, const LogFont& f) {
    const int id = first_field + kind;
    win.set_text(id, font_describe(f, screen_dpi_x()));
    win.control(id)->setFont(font_qfont(f));
    // The field shows the start of its text, the face, when it is too narrow.
    if (auto* edit = qobject_cast<QLineEdit*>(win.control(id))) edit->setCursorPosition(0);
    win.control(id)->update();
}

void change_kind(AppearancewinContext& p, Dialog& win, Pending& pending, int32_t kind) {
    // A second change of the same kind starts from the pending choice, not from the stored font.
    const LogFont initial = pending[size_t(kind)].value_or(font_get(p, kind, fontmode_screen));
    QFont start = font_qfont(initial);
    // font_qfont sets a size in pixels; the chooser is given points instead, at least 1.
    start.setPointSize(std::max(1, font_points_at(initial, screen_dpi_x())));
    const std::optional<QFont> chosen = file_choosers(p).choose_font(start);
    if (!chosen) return;
    int32_t points = chosen->pointSize();
    // A QFont sized in pixels reports no point size, so the points are worked out: 16 pixels at 96
    // dpi are 16 x 72 / 96 = 12.
    if (points <= 0 && chosen->pixelSize() > 0)
        points = int32_t(std::lround(chosen->pixelSize() * 72.0 / std::max(1, int(screen_dpi_x()))));
    if (points <= 0) points = font_size_offset;
    pending[size_t(kind)] = font_from_choice(*chosen, points, screen_dpi_x());
    show_kind(win, kind, *pending[size_t(kind)]);
}

// Stores each pending choice: face, size, weight and italic in the kind's
// parameters, and the chosen record as the kind's font.
void store_choices(AppearancewinContext& p, Pending& pending) {
    for (int32_t kind = 0; kind < 5; ++kind) {
        std::optional<LogFont>& f = pending[size_t(kind)];
        if (!f) continue;
        const FontKindKeys& k = font_kind_keys[size_t(kind)];
        doc_set_value(p, k.face_key, font_face(*f));
        // The inverse of font_build, which adds the two offsets back.
        doc_set_param(p, k.base_key, font_points_at(*f, screen_dpi_x()) - font_size_offset);
        doc_set_param(p, k.base_key + 1, f->weight - font_weight_offset);
        doc_set_param(p, k.base_key + 2, f->italic);
        // The cache takes the chosen record itself, so font_get need not build the kind from the
        // parameters.
        p.appearance.fonts[size_t(kind)] = *f;
        f.reset();
    }
}

}  // namespace

bool font_dialog(AppearancewinContext& p, QWidget* parent) {
    if (dlgs_modeless_open(p, dlg_insert_text)) return false;
    std::vector<DialogField> fields;
    for (int32_t kind = 0; kind < 5; ++kind)
        fields.push_back(field::editstr(first_field + kind, font_describe(font_get(p, kind, fontmode_screen), screen_dpi_x())));
    Pending pending;
    const ModalResult r = dialog_run_modal(parent, dlg_fonts, std::move(fields), [&](Dialog& win, const Event& e) {
        if (e.kind == e_create) {
            for (int32_t kind = 0; kind < 5; ++kind) show_kind(win, kind, font_get(p, kind, fontmode_screen));
            win.setFocus();
            return true;
        }
        for (int32_t kind = 0; kind < 5; ++kind)
            if (e.is_clicked(first_change + kind)) {
                change_kind(p, win, pending, kind);
                return true;
            }
        // The choices are stored before the answer false lets the dialog close.
        if (e.is_clicked(1)) store_choices(p, pending);
        return false;
    });
    return r.button == 1;
}

}  // namespace vp
