/*
 * Keeps a document's opening sound and closing effect, lets the user edit them in a modal dialog,
 * and plays them. One switch governs both: whether the registry's slideshow_effects list has
 * entries. The dialog's event handler flips that switch at the click, while the sound and the
 * effect reach the document after OK. The closing effect takes strips from the transition code,
 * fills each one black on the view's drawing context and repaints that part of the window before
 * the next.
 */
#include "outputwin/slideshow.h"

#include <QWidget>

#include "dialogs/dialog_registry.h"
#include "formats/codec.h"
#include "files/file_dialogs.h"
#include "files/file_names.h"
#include "furniture/toolbar_window.h"
#include "outputwin/context.h"
#include "platform/choosers.h"
#include "formats/command_ids.h"
#include "platform/dialogs.h"
#include "platform/draw_context.h"
#include "store/params.h"
#include "util/random.h"
#include "util/sound.h"
#include "util/letters.h"
#include "view/view_events.h"
#include "view/view_widget.h"
#include "view/view_window.h"

namespace vp {

namespace {

// Browse: a sound file, starting in the folder of the file named in the
// field (else the document's folder); the name is taken lower-cased.
void browse_sound(OutputwinContext& p, Dialog& win) {
    FileChoice choice;
    choice.kind = FileChoice::Kind::open;
    choice.title = "Select:";
    choice.initial_name = "*.wav";
    choice.filters = {{"Wave Files(*.wav)", "*.wav"}, {"Other Files(*.*)", "*.*"}};
    // The field holds the name in the document's stored form, so it is turned into a path before
    // its folder is looked up. With no folder found, the chooser gets an empty one.
    choice.directory = file_directory_of(p, path_from_stored(win.text(slideshow_sound_field))).value_or(std::string());
    const std::optional<std::string> name = file_choosers(p).choose_file(choice);
    if (!name) return;
    // The document keeps the name: one it cannot hold is not taken.
    if (const std::optional<std::string> stored = file_stored_name(*name, stored_in_document))
        win.set_text(slideshow_sound_field, text_lower(*stored));
}

}  // namespace

bool slideshow_effects_on(const OutputwinContext& p) { return !p.registry.slideshow_effects.empty(); }

void slideshow_toggle_effects(OutputwinContext& p) {
    // The list serves as a flag: one default entry is enough to make slideshow_effects_on true,
    // and clearing it makes that false again.
    if (slideshow_effects_on(p)) p.registry.slideshow_effects.clear();
    else p.registry.slideshow_effects.append({});
}

bool slideshow_settings_dialog(OutputwinContext& p, QWidget* parent) {
    const std::optional<int32_t> index = slideshow_effect_index(doc_get_param(p.doc, param_closing_effect));
    // An effect code in the document that has no place in the list keeps the dialog from opening,
    // so the stored value stays as it was.
    if (!index) return false;
    const ModalResult r = dialog_run_modal(
        parent, dlg_slideshow,
        {
            field::editstr(slideshow_sound_field, doc_get_value(p.doc, value_opening_sound)),
            field::listbutton(slideshow_effect_list, slideshow_effect_names(), *index),
            field::checkbox(slideshow_disable_check, !slideshow_effects_on(p)),
        },
        [c = &p](Dialog& win, const Event& e) { return dlg_slideshow_eh(*c, win, e); });
    if (r.button != 1) return false;
    // The list gives a position, not a code, so it is mapped back, the reverse of
    // slideshow_effect_index above. A missing position counts as the first entry, and a position
    // without a code as code 0.
    const int32_t code = slideshow_effect_code(r.values.position(slideshow_effect_list).value_or(0)).value_or(0);
    doc_set_param(p, param_closing_effect, code);
    doc_set_value(p, value_opening_sound, r.values.text(slideshow_sound_field));
    tbar_refresh_buttons(p);
    return true;
}

bool dlg_slideshow_eh(OutputwinContext& p, Dialog& win, const Event& e) {
    if (e.kind == e_create) return true;
    if (e.is_clicked(slideshow_browse_button)) {
        browse_sound(p, win);
        return true;
    }
    // The switch changes at the click rather than on OK, which is why slideshow_settings_dialog
    // does not read this box from the results.
    if (e.is_clicked(slideshow_disable_check)) {
        slideshow_toggle_effects(p);
        return true;
    }
    return false;
}

void bg_draw_transition(DrawContext& dc, int32_t code, int32_t w, int32_t h, const RandomDraw& random,
                        const std::function<void(const Strip&)>& drawn) {
    // Strips are in device units, so the context's own mapping is set aside while they are filled
    // and put back afterwards for whoever draws next.
    const Mapping saved = dc.mapping();
    dc.set_mapping(Mapping::identity());
    const Brush black = Brush::solid(colour_black);
    for (const Strip& s : transition_strips(code, w, h, random)) {
        dc.fill_rect(Rct{s.left, s.top, s.right, s.bottom}, black);
        if (drawn) drawn(s);
    }
    dc.set_mapping(saved);
}

void bg_closing_effect(OutputwinContext& p, int32_t code) {
    if (code == effect_none || !slideshow_effects_on(p)) return;
    ViewWindow* view = view_get_view_inst(p);
    if (!view) return;
    // Each strip is shown as soon as it is drawn, over the picture the
    // window shows (brought up to date first, so that no later paint of the
    // old document covers the strips).
    ViewWidget* widget = dynamic_cast<ViewWidget*>(view);
    // Without a visible view widget, client stays null: the strips are still drawn on the context,
    // but nothing is repainted.
    QWidget* client = widget && widget->isVisible() ? widget->client() : nullptr;
    if (client) client->repaint();
    const QSize size = view->client_size();
    bg_draw_transition(view->draw_context(), code, size.width(), size.height(), util_random, [&](const Strip& s) {
        // repaint paints at once, whereas update would let Qt merge the strips into one later
        // paint. A strip from left 10 to right 30 repaints a width of 20.
        if (client) client->repaint(QRect(s.left, s.top, s.right - s.left, s.bottom - s.top));
    });
    view->show_feedback();
}

void slideshow_opening_sound(OutputwinContext& p, const std::string& name) {
    if (name.empty() || !slideshow_effects_on(p)) return;
    // A player set in the context takes the place of the system one.
    if (p.play_sound) p.play_sound(name);
    else util_play_sound(name);
}

}  // namespace vp
