/*
 * Runs three settings dialogs on one pattern: document parameters become a form, the form becomes
 * dialog fields, and after OK the values are read back into a form and applied. Several parameters
 * are stored shifted or inverted against what the dialog shows, so the function that builds a form
 * and the one that applies it must change together. Cluster and sequence settings also send the
 * view an event once their parameters are written. obj_cluster_layout_step wraps a cluster layout
 * in an undo step and borrows the document's marks while it runs.
 */
#include "properties/object_settings.h"

#include <unordered_set>

#include "dialogs/dialog_registry.h"
#include "formats/command_ids.h"
#include "properties/context.h"
#include "properties/form_support.h"
#include "properties/outside_services.h"
#include "store/object_lines.h"
#include "store/lookups.h"
#include "store/params.h"
#include "store/undo.h"
#include "util/lists.h"
#include "util/strings.h"
#include "view/view_events.h"
#include "view/view_redraw.h"

namespace vp {
namespace {

constexpr int32_t depth_highest = 100;
constexpr int32_t width_lowest = 25;
constexpr int32_t width_highest = 2000;
constexpr int32_t width_step = 5;
// Width parameters count steps of 5. The first number in the list, 25, is 5 steps but sits at
// position 1, hence the difference of 4.
constexpr int32_t width_offset = 4;
constexpr size_t separator_setting = 4;

// The cluster spacings and the sequence's minimum distance are stored as
// list positions less an offset.
constexpr int32_t cluster_offset = 20;
// A stored 0 is thus position 6 of a list rising by 50, which reads "300".
constexpr int32_t min_distance_offset = 6;

// Each radio group of the sequence settings: its first button and count.
constexpr int colour_buttons = 2;
constexpr int level_buttons = 2;
constexpr int orientation_buttons = 2;
constexpr int side_buttons = 4;

// "Variable" takes position 0 and moves each number up by one. In the depth list, which starts at
// 1, position and number therefore agree.
std::vector<std::string> with_variable(std::vector<std::string> numbers) {
    numbers.insert(numbers.begin(), "Variable");
    return numbers;
}

// Writes the parameter unless the form holds no value for it.
void set_if(PropertiesContext& p, int32_t key, int32_t value) {
    // Unfit for parameters stored with an offset, whose proper values can be negative; those are
    // tested as positions before the offset is taken off.
    if (value >= 0) doc_set_param(p, key, value);
}

// The last positions of these three lists are 100, 65 and 20, so the stored values run from -20 to
// 80, from -20 to 45 and from -6 to 14.
std::vector<std::string> vert_spacing_list() { return dlgs_number_list(0, 500, 5); }
std::vector<std::string> horz_spacing_list() { return dlgs_number_list(100, 750, 10); }
std::vector<std::string> min_distance_list() { return dlgs_number_list(0, 1000, 50); }

}  // namespace

// ---- Object Defaults

std::vector<std::string> obj_depth_list() { return with_variable(dlgs_number_list(1, depth_highest, 1)); }
std::vector<std::string> obj_width_list() {
    return with_variable(dlgs_number_list(width_lowest, width_highest, width_step));
}
// The parameter holds the position in this list, so reordering the entries would change the
// meaning of stored documents.
std::vector<std::string> obj_richtext_colour_list() { return {"White", "Object", "Backgrd1", "Backgrd2", "Backgrd3"}; }
// The tool-tip settings hold the position, not the character: 1 means ".".
std::vector<std::string> obj_separator_list() { return {";", ".", ":", "/", "\\", "|"}; }

// A stored 5 gives position 1 ("25") and 400 gives 396 ("2000"), the last entry. Values 0 to 4 lie
// below the first number and show as "Variable"; anything negative or above 400 selects nothing.
int32_t obj_width_index(int32_t value) {
    if (value < 0 || value > width_highest / width_step) return -1;
    return value <= width_offset ? 0 : value - width_offset;
}

// Position 1 gives 5, and "Variable" gives 0, so a stored 1 to 4 becomes 0 once the form is
// applied. The caller must rule out negative positions.
int32_t obj_width_from_index(int32_t position) { return position == 0 ? 0 : position + width_offset; }

ObjectDefaultsForm obj_defaults_form(const Document& d, const std::optional<TipSettings>& tips) {
    ObjectDefaultsForm f;
    // The extra entry is "Variable"; the parameter is the list position itself, with no
    // conversion.
    f.depth = list_position(doc_get_param(d, param_box_depth), size_t(depth_highest) + 1);
    f.bar = obj_width_index(doc_get_param(d, param_bar_width));
    f.symbol = obj_width_index(doc_get_param(d, param_symbol_width));
    f.icon = obj_width_index(doc_get_param(d, param_icon_width));
    // This parameter, no_protrude and no_symbol_shadow say the opposite of their check boxes, so 0
    // means ticked; obj_apply_defaults turns them round again.
    f.opaque = doc_get_param(d, param_transparent_objects) == 0;
    f.protrude = doc_get_param(d, param_no_protrude) == 0;
    f.black_id = doc_get_param(d, param_black_id) == 1;
    f.symbol_shadow = doc_get_param(d, param_no_symbol_shadow) == 0;
    f.richtext_colour = list_position(doc_get_param(d, param_richtext_colour), obj_richtext_colour_list().size());
    // Stays empty without tool-tip settings, which is how obj_apply_defaults knows to leave them
    // alone.
    if (tips) f.separator = list_position((*tips)[separator_setting], obj_separator_list().size());
    return f;
}

std::vector<DialogField> obj_defaults_fields(const ObjectDefaultsForm& f) {
    const std::vector<std::string> widths = obj_width_list();
    return {
        field::listbutton(objdef_ctl_depth, obj_depth_list(), f.depth),
        field::listbutton(objdef_ctl_bar, widths, f.bar),
        field::listbutton(objdef_ctl_symbol, widths, f.symbol),
        field::listbutton(objdef_ctl_icon, widths, f.icon),
        field::checkbox(objdef_ctl_opaque, f.opaque),
        field::checkbox(objdef_ctl_protrude, f.protrude),
        field::checkbox(objdef_ctl_black_id, f.black_id),
        field::checkbox(objdef_ctl_symbol_shadow, f.symbol_shadow),
        field::listbutton(objdef_ctl_richtext_colour, obj_richtext_colour_list(), f.richtext_colour),
        field::listbutton(objdef_ctl_separator, obj_separator_list(), f.separator.value_or(0)),
    };
}

// with_separator must be false when the form was built without tool-tip settings; otherwise the
// first entry, shown only to fill the disabled list, would count as a choice.
ObjectDefaultsForm obj_defaults_form_from_values(const DialogValues& v, bool with_separator) {
    ObjectDefaultsForm f;
    f.depth = selected_position(v, objdef_ctl_depth);
    f.bar = selected_position(v, objdef_ctl_bar);
    f.symbol = selected_position(v, objdef_ctl_symbol);
    f.icon = selected_position(v, objdef_ctl_icon);
    f.opaque = v.checked(objdef_ctl_opaque);
    f.protrude = v.checked(objdef_ctl_protrude);
    f.black_id = v.checked(objdef_ctl_black_id);
    f.symbol_shadow = v.checked(objdef_ctl_symbol_shadow);
    f.richtext_colour = selected_position(v, objdef_ctl_richtext_colour);
    if (with_separator) f.separator = selected_position(v, objdef_ctl_separator);
    return f;
}

void obj_apply_defaults(PropertiesContext& p, const ObjectDefaultsForm& f) {
    set_if(p, param_box_depth, f.depth);
    if (f.bar >= 0) doc_set_param(p, param_bar_width, obj_width_from_index(f.bar));
    if (f.symbol >= 0) doc_set_param(p, param_symbol_width, obj_width_from_index(f.symbol));
    if (f.icon >= 0) doc_set_param(p, param_icon_width, obj_width_from_index(f.icon));
    MenuSettingsService* m = p.services.menu_settings;
    // Three cases skip the write: no settings service, a form without a separator, and a list with
    // no entry selected.
    if (m && f.separator && *f.separator >= 0) {
        // The settings are fetched anew and written back whole, so that the other elements keep
        // their present values.
        TipSettings tips = m->tip_get_settings();
        tips[separator_setting] = *f.separator;
        m->tip_set_settings(tips);
    }
    doc_set_param(p, param_transparent_objects, f.opaque ? 0 : 1);
    doc_set_param(p, param_no_protrude, f.protrude ? 0 : 1);
    doc_set_param(p, param_no_symbol_shadow, f.symbol_shadow ? 0 : 1);
    doc_set_param(p, param_black_id, f.black_id ? 1 : 0);
    set_if(p, param_richtext_colour, f.richtext_colour);
}

bool obj_open_defaults(PropertiesContext& p, QWidget* parent) {
    // Read once and used for the form, for enabling the list and for reading the result, so the
    // three agree on whether a separator can be chosen.
    const std::optional<TipSettings> tips = prop_tip_settings(p);
    const ObjectDefaultsForm form = obj_defaults_form(p.doc, tips);
    const ModalResult r =
        dialog_run_modal(parent, dlg_object_defaults, obj_defaults_fields(form), [&](Dialog& win, const Event& e) {
            if (e.kind != e_create) return false;
            // The separator belongs to the tool-tip settings; without them
            // it cannot be changed here.
            win.enable(objdef_ctl_separator, tips.has_value());
            return true;
        });
    // Any button other than 1 leaves the parameters and the tool-tip settings as they were.
    if (r.button != 1) return false;
    obj_apply_defaults(p, obj_defaults_form_from_values(r.values, tips.has_value()));
    return true;
}

// ---- Cluster Settings

ClusterSettingsForm obj_cluster_form(const Document& d) {
    ClusterSettingsForm f;
    // A stored 0 is position 20, which reads "100" in the vertical list and "300" in the
    // horizontal one. The sum is made in 64 bits so that a parameter near the 32-bit maximum
    // cannot overflow.
    f.vert = list_position(int64_t(doc_get_param(d, param_cluster_vert_spacing)) + cluster_offset,
                           vert_spacing_list().size());
    f.horz = list_position(int64_t(doc_get_param(d, param_cluster_horz_spacing)) + cluster_offset,
                           horz_spacing_list().size());
    return f;
}

std::vector<DialogField> obj_cluster_fields(const ClusterSettingsForm& f) {
    return {
        field::listbutton(cluster_ctl_vert, vert_spacing_list(), f.vert),
        field::listbutton(cluster_ctl_horz, horz_spacing_list(), f.horz),
    };
}

// The initializer relies on the member order of ClusterSettingsForm, vert before horz.
ClusterSettingsForm obj_cluster_form_from_values(const DialogValues& v) {
    return ClusterSettingsForm{selected_position(v, cluster_ctl_vert), selected_position(v, cluster_ctl_horz)};
}

void obj_apply_cluster_settings(PropertiesContext& p, const ClusterSettingsForm& f) {
    // The position is tested rather than the stored value, which may rightly be negative: position
    // 0 is stored as -20.
    if (f.vert >= 0) doc_set_param(p, param_cluster_vert_spacing, f.vert - cluster_offset);
    if (f.horz >= 0) doc_set_param(p, param_cluster_horz_spacing, f.horz - cluster_offset);
    // Comes after both writes so that the layout can use the new spacings; 0 stands for every
    // cluster.
    obj_relayout_clusters(p, 0);
}

// Calls layout once and returns its answer, with an undo step around it when there are children to
// arrange. An id of 0 takes in all clusters, another id just that one. If cluster 7 links to
// objects 3 and 4 and cluster 9 to 4 and 5, id 0 collects 3, 4 and 5, while id 9 collects 4 and 5.
bool obj_cluster_layout_step(PropertiesContext& p, uint16_t id, const std::function<bool()>& layout) {
    // The children of every cluster the layout may arrange.
    std::vector<uint16_t> children;
    // Keeps an object linked from two clusters, or twice from one, from being marked more than
    // once.
    std::unordered_set<uint16_t> seen;
    for (const CRec& c : doc_each_cluster(p.doc)) {
        // Clusters with code 0 or 8 are passed over even when named by id.
        if ((id != 0 && c.id != id) || c.code == 0 || c.code == 8) continue;
        for (const BRec& b : doc_each_link_from(p.doc, c.id))
            if (doc_first_object(p.doc, b.to) && seen.insert(b.to).second) children.push_back(b.to);
    }
    // With no children the layout still runs, but the marks stay untouched and no undo step is
    // made.
    if (children.empty()) return layout();
    // The user's marks are copied in order, because the list is emptied and lent to the children
    // until the step is finished.
    const std::vector<MarkedIdRec> marks = p.registry.marked_obj.to_vector();
    p.registry.marked_obj.clear();
    for (uint16_t child : children) p.registry.marked_obj.append(MarkedIdRec{child});
    bool answer = false;
    {
        // The step is opened after the children are marked and closed by the end of this block,
        // before the user's marks return. It is committed whatever layout answers.
        UndoStep step(p);
        answer = layout();
        step.commit(std::string(step_name_cluster_layout));
    }
    // Clearing first drops the children and any marks the layout left behind, so only the saved
    // ones come back.
    p.registry.marked_obj.clear();
    for (const MarkedIdRec& m : marks) p.registry.marked_obj.append(m);
    return answer;
}

// The step is committed as soon as view_send returns, so the view has to finish the layout within
// that call for it to belong to the step.
void obj_relayout_clusters(PropertiesContext& p, uint16_t id) {
    obj_cluster_layout_step(p, id, [&] {
        view_send(p, vev_relayout, id);
        return true;
    });
}

bool obj_open_cluster_settings(PropertiesContext& p, QWidget* parent) {
    const ModalResult r = dialog_run_modal(parent, dlg_cluster_settings, obj_cluster_fields(obj_cluster_form(p.doc)),
                                           [](Dialog&, const Event& e) { return e.kind == e_create; });
    if (r.button != 1) return false;
    obj_apply_cluster_settings(p, obj_cluster_form_from_values(r.values));
    return true;
}

// ---- Sequence Settings

std::vector<std::string> seq_direction_list() {
    // The position is stored unchanged as param_seq_direction, so the order of these entries is
    // part of the document's data.
    return {"LT to RB", "RT to LB", "RB to LT", "LB to RT", "Left to Right", "Right to Left", "Top to Bot",
            "Bot to Top", "None"};
}

std::vector<std::string> seq_start_list(const Document& d) {
    std::vector<std::string> lines = util_sort_strings(util_object_lines(d));
    // Inserted after sorting, so that it stays the first entry whatever the object lines contain.
    lines.insert(lines.begin(), seq_undefined_line);
    return lines;
}

SequenceSettingsForm seq_settings_form(const Document& d) {
    SequenceSettingsForm f;
    const int32_t start = doc_get_param(d, param_seq_start_object);
    // Object ids have 16 bits. Without the range test, a stored 65537 would be cut to 1 and name
    // an unrelated object; such values become 0 instead.
    f.start = start > 0 && start <= 0xFFFF ? uint16_t(start) : 0;
    f.colour_only = list_position(doc_get_param(d, param_seq_selected_colour_only), colour_buttons);
    f.colour = list_position(doc_get_param(d, param_seq_colour), 32);
    f.level_only = list_position(doc_get_param(d, param_seq_current_level_only), level_buttons);
    f.anticlockwise = list_position(doc_get_param(d, param_seq_anticlockwise), orientation_buttons);
    f.side = list_position(doc_get_param(d, param_seq_start_side), side_buttons);
    // Widened like the cluster spacings, so that adding the offset cannot overflow.
    f.min_distance = list_position(int64_t(doc_get_param(d, param_seq_min_distance)) + min_distance_offset,
                                   min_distance_list().size());
    f.direction = list_position(doc_get_param(d, param_seq_direction), seq_direction_list().size());
    return f;
}

std::vector<DialogField> seq_settings_fields(const Document& d, const SequenceSettingsForm& f) {
    // The same list fills the control and serves to find the start object's position, so the two
    // cannot differ in order.
    const std::vector<std::string> lines = seq_start_list(d);
    // The last button of each radio group is computed as the first id plus the count less 1, so
    // the control ids within a group must be consecutive.
    return {
        field::listbutton(seq_ctl_start, lines, util_object_line_index(d, f.start, lines)),
        field::radiobuttongroup(seq_ctl_all_colours, seq_ctl_all_colours + colour_buttons - 1,
                                radio_button(seq_ctl_all_colours, f.colour_only, colour_buttons)),
        field::listbutton(seq_ctl_colour, dlgs_number_list(0, 31, 1), f.colour),
        field::radiobuttongroup(seq_ctl_all_levels, seq_ctl_all_levels + level_buttons - 1,
                                radio_button(seq_ctl_all_levels, f.level_only, level_buttons)),
        field::radiobuttongroup(seq_ctl_clockwise, seq_ctl_clockwise + orientation_buttons - 1,
                                radio_button(seq_ctl_clockwise, f.anticlockwise, orientation_buttons)),
        field::radiobuttongroup(seq_ctl_side_r, seq_ctl_side_r + side_buttons - 1,
                                radio_button(seq_ctl_side_r, f.side, side_buttons)),
        field::listbutton(seq_ctl_min_distance, min_distance_list(), f.min_distance),
        field::listbutton(seq_ctl_direction, seq_direction_list(), f.direction),
    };
}

SequenceSettingsForm seq_settings_form_from_values(const DialogValues& v) {
    SequenceSettingsForm f;
    // The id is recovered from the text of the chosen line, not from its position, so the sorted
    // list need not be built again.
    f.start = util_object_line_id(selected_text(v, seq_ctl_start));
    f.colour_only = radio_value(v, seq_ctl_all_colours);
    f.colour = selected_position(v, seq_ctl_colour);
    f.level_only = radio_value(v, seq_ctl_all_levels);
    f.anticlockwise = radio_value(v, seq_ctl_clockwise);
    f.side = radio_value(v, seq_ctl_side_r);
    f.min_distance = selected_position(v, seq_ctl_min_distance);
    f.direction = selected_position(v, seq_ctl_direction);
    return f;
}

void obj_apply_sequence_settings(PropertiesContext& p, const SequenceSettingsForm& f) {
    // Written without a test, because 0 is a value of its own here, meaning no start object.
    doc_set_param(p, param_seq_start_object, f.start);
    set_if(p, param_seq_selected_colour_only, f.colour_only);
    set_if(p, param_seq_colour, f.colour);
    // Position 0 is stored as -6, which set_if would refuse; the test is therefore on the
    // position.
    if (f.min_distance >= 0) doc_set_param(p, param_seq_min_distance, f.min_distance - min_distance_offset);
    set_if(p, param_seq_direction, f.direction);
    set_if(p, param_seq_anticlockwise, f.anticlockwise);
    set_if(p, param_seq_start_side, f.side);
    set_if(p, param_seq_current_level_only, f.level_only);
    // Sent last, when the parameters are already in place for the view to read.
    view_send(p, vev_sequence, 1);
}

bool obj_open_sequence_settings(PropertiesContext& p, QWidget* parent) {
    const ModalResult r = dialog_run_modal(
        parent, dlg_sequence_settings, seq_settings_fields(p.doc, seq_settings_form(p.doc)),
        [&p](Dialog& win, const Event& e) {
            // The handler returns true for the events it deals with: creation, painting the colour
            // list and the Help button. The rest get false.
            if (e.kind == e_create) {
                dlgs_set_fixed_font(win, seq_ctl_start);
                return true;
            }
            if (prop_paint_swatch(p, win, e, seq_ctl_colour)) return true;
            if (e.is_clicked(seq_ctl_help)) {
                p.services.help->help_show_topic(seq_help_topic);
                return true;
            }
            return false;
        });
    // Leaving by another button neither writes parameters nor sends the view its sequence event.
    if (r.button != 1) return false;
    obj_apply_sequence_settings(p, seq_settings_form_from_values(r.values));
    return true;
}

}  // namespace vp
