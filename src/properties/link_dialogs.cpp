/*
 * Runs two modal dialogs, one for the properties of the marked link and one for the link defaults.
 * Each turns stored values into a form, the form into dialog fields, and after OK the returned
 * values back into a form that an apply function stores. The properties path passes the link's
 * identity through the registry's marked link, not through the dialog, so the mark has to survive
 * until the values are applied.
 */
#include "properties/link_dialogs.h"

#include "dialogs/dialog_registry.h"
#include "files/file_io.h"
#include "files/furniture_service.h"
#include "formats/data_limits.h"
#include "links/link_defaults.h"
#include "links/link_tables.h"
#include "formats/command_ids.h"
#include "platform/message_box.h"
#include "properties/context.h"
#include "properties/form_support.h"
#include "properties/link_form.h"
#include "store/access.h"
#include "store/current_tools.h"
#include "store/lookups.h"
#include "store/params.h"
#include "store/undo.h"
#include "store/unmark.h"
#include "store/view_requests.h"
#include "util/lists.h"
#include "util/paths.h"
#include "util/strings.h"
#include "view/view_redraw.h"

namespace vp {
namespace {

constexpr const char* step_change_link = "Change Link";
// Index into TipSettings, used for both reading and writing the entry.
constexpr size_t always_label_setting = 3;

}  // namespace

// A missing or unreadable file gives an empty list, so the properties dialog still opens, just
// without suggestions.
std::vector<std::string> link_relate_labels(PropertiesContext& p) {
    const std::string path = file_program_read_path(p, link_relate_file);
    if (!file_exists(path)) return {};
    const std::optional<std::string> text = file_read_text_file(path, data_limit_knowledge);
    if (!text) return {};
    return util_sort_strings(util_split(*text, '\n'));
}

// A negative form value means nothing was selected, and the stored default is then kept. The
// defaults are spread over three places: the record, the toolbox selections for route and
// thickness, and a document parameter for the style.
void link_save_as_default(PropertiesContext& p, const LinkForm& f, int32_t route, int32_t style) {
    const LinkDefaultsRec old = link_read_defaults(p);
    // Stores a button id, not an offset: with a first button of 40, value 2 gives 42, while -1
    // keeps the old id.
    auto radio = [](int32_t first, int32_t value, int32_t kept) { return value >= 0 ? first + value : kept; };
    LinkDefaultsRec rec;
    rec.label = f.label;
    rec.tilt = f.tilt ? 1 : 0;
    rec.multiline = f.multiline ? 1 : 0;
    rec.colour_mode_radio = radio(link_radio_label_colour, f.colour_mode, old.colour_mode_radio);
    rec.cell = f.label_pos >= 0 ? link_label_pos_code(f.label_pos) : old.cell;
    rec.arrow_kind_radio = radio(link_radio_arrow_kind, f.arrow_kind, old.arrow_kind_radio);
    rec.from_arrows_radio = radio(link_radio_from_arrows, f.from_arrows, old.from_arrows_radio);
    rec.to_arrows_radio = radio(link_radio_to_arrows, f.to_arrows, old.to_arrows_radio);
    rec.curvature = f.curve >= 0 ? f.curve : old.curvature;
    rec.from_end = f.from_end >= 0 ? f.from_end : old.from_end;
    rec.to_end = f.to_end >= 0 ? f.to_end : old.to_end;
    link_store_defaults(p, rec);
    p.services.furniture->toolbox_select(toolbox_group_link_route, route);
    if (f.thick >= 0) p.services.furniture->toolbox_select(toolbox_group_thickness, f.thick);
    doc_set_param(p, param_link_default_style, style);
}

void link_refill_curve_list(Dialog& win) {
    const std::optional<LinkRouteRow> row = link_route_by_index(win.selected_index(link_ctl_route).value_or(-1));
    if (!row) return;
    // Read before set_items replaces the list, since the selection is to be carried over to the
    // new choices.
    const int kept = win.selected_index(link_ctl_curve).value_or(-1);
    std::vector<std::string> choices;
    for (std::string_view c : row->curve_choices) choices.emplace_back(c);
    win.set_items(link_ctl_curve, choices);
    // The selection is carried over by position, not by text: position 3 stays with five choices
    // but becomes -1 with two. The cast to int matters, because -1 compared with an unsigned size
    // would count as too large.
    win.select(link_ctl_curve, kept < int(choices.size()) ? kept : -1);
    win.enable(link_ctl_curve, row->curve_list_state == link_curve_list_enabled);
}

bool dlg_link_eh(PropertiesContext& p, Dialog& win, const Event& e) {
    if (e.kind == e_create) {
        dlgs_set_fixed_font(win, link_ctl_from);
        dlgs_set_fixed_font(win, link_ctl_to);
        // The curve choices depend on the route, so the list has to be fitted to the initially
        // selected route too.
        link_refill_curve_list(win);
        return true;
    }
    if (prop_paint_swatch(p, win, e, link_ctl_colour)) return true;
    if (e.is_chosen(link_ctl_route)) {
        link_refill_curve_list(win);
        return true;
    }
    // Comes last because it always returns false, which leaves the closing to the default
    // processing.
    return prop_unmark_on_cancel(p, e);
}

bool link_open_properties(PropertiesContext& p, QWidget* parent) {
    const MarkedLinkRec* m = p.registry.marked_link.first();
    if (!m) return false;
    // Copied by value because m points into the registry's list, which the unmarking below
    // changes. Afterwards this link is marked alone, and link_apply_properties finds it as the
    // first mark.
    const MarkedLinkRec link = *m;
    mark_unmark_all(p);
    p.registry.marked_link.append(link);
    const std::optional<BRec> rec = doc_get_link(p.doc, link.from, link.to);
    if (!rec) return false;
    if (rec->route() == link_route_sequence) {
        msgbox_error(link_msg_temporary);
        return false;
    }
    const std::optional<LinkForm> form = link_form_of(*rec);
    if (!form) return false;
    const ModalResult r =
        dialog_run_modal(parent, dlg_link_properties, link_form_fields(p.doc, *form, link_relate_labels(p)),
                         [&p](Dialog& win, const Event& e) { return dlg_link_eh(p, win, e); });
    // Nothing is stored unless button 1 closed the dialog.
    if (r.button != 1) return false;
    return link_apply_properties(p, r.values);
}

// Works on the first marked link and returns false, with the document unchanged, if there is no
// mark, the link is gone, an end is 0, both ends are equal or the new ends are already linked.
bool link_apply_properties(PropertiesContext& p, const DialogValues& values) {
    const MarkedLinkRec* m = p.registry.marked_link.first();
    if (!m) return false;
    // The old ends come from the mark because the form may hold different ones; they are copied
    // before the registry is changed.
    const uint16_t old_from = m->from, old_to = m->to;
    const std::optional<BRec> old = doc_get_link(p.doc, old_from, old_to);
    if (!old) return false;
    const LinkForm form = link_form_from_values(values);
    if (form.from == 0 || form.to == 0 || form.from == form.to) return false;
    // Only a link with changed ends is checked for a duplicate, as an unmoved one would find
    // itself. Changing 5 to 8 into 5 to 9 is refused if a link from 5 to 9 exists.
    const bool moved = form.from != old_from || form.to != old_to;
    if (moved && doc_first_link(p.doc, form.from, form.to)) {
        msgbox_error(link_msg_exists);
        return false;
    }
    const BRec rec = link_record_of(form, *old);
    {
        UndoStep step(p);
        // A link that keeps every field keeps its place too.
        if (rec != *old) doc_replace_link(p, old_from, old_to, rec);
        // A mark already on these ends is removed first, so that a link whose ends did not change
        // is not marked twice.
        p.registry.marked_link.remove_all_with_key(link_key(form.from, form.to), [](const MarkedLinkRec&) { return true; });
        p.registry.marked_link.append(MarkedLinkRec{form.from, form.to});
        step.commit(step_change_link);
    }
    // Reached only after the change was accepted and its undo step closed, so a refused form
    // leaves the defaults alone.
    if (form.set_default) link_save_as_default(p, form, rec.route(), rec.style());
    mark_unmark_all(p);
    view_set_focus(p);
    return true;
}

// ---- Link Defaults

LinkDefaultsForm link_defaults_form(const Document& d, const std::optional<TipSettings>& tips) {
    LinkDefaultsForm f;
    f.opaque_labels = doc_get_param(d, param_opaque_labels) == 1;
    // This parameter is stored inverted: 0 means long labels are tilted, and any other value
    // clears the box. The other two boxes are checked only by exactly 1.
    f.tilt_long_labels = doc_get_param(d, param_no_tilt_long_labels) == 0;
    f.show_length = doc_get_param(d, param_show_link_length) == 1;
    if (tips) f.always_label = (*tips)[always_label_setting] == 1;
    return f;
}

// A missing always-label value is shown as an unchecked box, which link_open_defaults also
// disables.
std::vector<DialogField> link_defaults_fields(const LinkDefaultsForm& f) {
    return {
        field::checkbox(linkdef_ctl_opaque, f.opaque_labels),
        field::checkbox(linkdef_ctl_tilt_long, f.tilt_long_labels),
        field::checkbox(linkdef_ctl_length, f.show_length),
        field::checkbox(linkdef_ctl_always_label, f.always_label.value_or(false)),
    };
}

LinkDefaultsForm link_defaults_form_from_values(const DialogValues& v, bool with_always_label) {
    LinkDefaultsForm f;
    f.opaque_labels = v.checked(linkdef_ctl_opaque);
    f.tilt_long_labels = v.checked(linkdef_ctl_tilt_long);
    f.show_length = v.checked(linkdef_ctl_length);
    // Left empty without the tool-tip settings, so link_apply_defaults can tell "not available"
    // from "unchecked".
    if (with_always_label) f.always_label = v.checked(linkdef_ctl_always_label);
    return f;
}

void link_apply_defaults(PropertiesContext& p, const LinkDefaultsForm& f) {
    doc_set_param(p, param_opaque_labels, f.opaque_labels ? 1 : 0);
    doc_set_param(p, param_no_tilt_long_labels, f.tilt_long_labels ? 0 : 1);
    doc_set_param(p, param_show_link_length, f.show_length ? 1 : 0);
    MenuSettingsService* m = p.services.menu_settings;
    if (m && f.always_label) {
        // The whole set is read afresh, one entry is changed and the set is written back, which
        // keeps the other tool-tip settings.
        TipSettings tips = m->tip_get_settings();
        tips[always_label_setting] = *f.always_label ? 1 : 0;
        m->tip_set_settings(tips);
    }
}

bool link_open_defaults(PropertiesContext& p, QWidget* parent) {
    // Fetched once, so that the same answer decides whether the box is enabled and whether its
    // value is taken afterwards.
    const std::optional<TipSettings> tips = prop_tip_settings(p);
    const ModalResult r = dialog_run_modal(
        parent, dlg_link_defaults, link_defaults_fields(link_defaults_form(p.doc, tips)),
        [&](Dialog& win, const Event& e) {
            if (e.kind != e_create) return false;
            // "Always create Label" belongs to the tool-tip settings; without
            // them it cannot be changed here.
            win.enable(linkdef_ctl_always_label, tips.has_value());
            return true;
        });
    if (r.button != 1) return false;
    link_apply_defaults(p, link_defaults_form_from_values(r.values, tips.has_value()));
    return true;
}

}  // namespace vp
