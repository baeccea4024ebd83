/*
 * Plots pairs of formula values as points, clears points and edits a single point, through three
 * modal dialogs. On OK a dialog hands its values to an apply function, which changes the document
 * inside an UndoStep after calling doc_keep_points. A plot sets the current J to 1, 2 and so on up
 * to n and evaluates the two chosen formulas at each. The chosen objects travel as list rows with
 * the object number behind a name of fixed width, so the code that builds rows and the code that
 * reads them must agree on that width.
 */
#include "computewin/point_dialogs.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "compute/formula_eval.h"
#include "files/settings.h"
#include "formats/command_ids.h"
#include "links/shape_draw.h"
#include "properties/outside_services.h"
#include "store/access.h"
#include "store/current_colour.h"
#include "store/current_tools.h"
#include "store/diagram_reach.h"
#include "store/lookups.h"
#include "store/undo.h"
#include "util/lists.h"
#include "view/view_position.h"
#include "view/view_redraw.h"

namespace vp {
namespace {

// The repainted margin around the place a point left.
inline constexpr size_t item_name_width = 20;

int32_t point_marker(ComputewinContext& p) {
    return doc_current_tool(p, toolbox_group_marker);
}

int32_t current_level(ComputewinContext& p) { return view_get_position(p).level; }

// The value of the object's formula for the current J; nothing when it has
// none.
std::optional<LabelValue> evaluate(ComputewinContext& p, uint16_t obj) {
    const std::optional<std::string> text = doc_get_object_ext(p.doc, obj);
    if (!text) return std::nullopt;
    return eval_label(p, *text, obj);
}

// Both ends count as inside. A range whose lower end is above its upper end admits no value.
struct PlotRange {
    int32_t x_min, x_max, y_min, y_max;
};

// Adds the point for the current J, or nothing when a formula is missing or a value is out of
// range. The range is tested before rounding: with x_max 2, a value of 2.4 is left out although it
// would round to 2. Since the bounds are whole numbers, a value that passes is still within them
// once rounded and fits an int32_t.
void plot_one(ComputewinContext& p, int32_t symbol, int32_t level, int32_t colour, uint16_t x_obj, uint16_t y_obj,
              const PlotRange& r) {
    const std::optional<LabelValue> x = evaluate(p, x_obj);
    // The test is negated as a whole so that a NaN, which fails both comparisons, is left out too.
    if (!x || !(x->value >= r.x_min && x->value <= r.x_max)) return;
    const std::optional<LabelValue> y = evaluate(p, y_obj);
    if (!y || !(y->value >= r.y_min && y->value <= r.y_max)) return;
    // Halves away from zero: 2.5 gives 3, -2.5 gives -3.
    doc_add_point(p.doc, level, int32_t(std::lround(x->value)), int32_t(std::lround(y->value)), symbol, colour);
}

// The points of the two objects for J = 1 to n; false when either cannot
// be evaluated at J = 1.
bool plot_all(ComputewinContext& p, int32_t n, int32_t level, int32_t colour, uint16_t x_obj, uint16_t y_obj,
              const PlotRange& range) {
    const int32_t symbol = point_marker(p);
    // A plot starts afresh: an error reported earlier does not keep it from
    // evaluating, and its own first error is shown.
    eval_label(p, "Reset~", 0);
    point_set_current_j(p, 1);
    for (uint16_t obj : {x_obj, y_obj}) {
        const std::optional<LabelValue> v = evaluate(p, obj);
        // This trial at J = 1 is the one place where a plot can be refused, and it comes before
        // any point is added. The loop below goes on past a J that yields no point.
        if (!v || v->status != 1) return false;
    }
    // J = 1 is evaluated again here, since the trial added no point. The current J is left at n.
    for (int32_t j = 1; j <= n; ++j) {
        point_set_current_j(p, j);
        plot_one(p, symbol, level, colour, x_obj, y_obj, range);
    }
    return true;
}

bool dlg_plot_eh(ComputewinContext& p, Dialog& d, const Event& e) {
    if (e.is_clicked(point_ctl_clear)) {
        // Clearing commits an undo step of its own, so it stands even if the plot dialog is
        // cancelled afterwards.
        point_clear_dialog(p, &d);
        return true;
    }
    if (e.is_clicked(point_ctl_help)) {
        p.services.help->help_show_topic(point_plot_help_topic);
        return true;
    }
    return false;
}

}  // namespace

// Lists the objects whose text begins with "=", as rows that carry their object number. The name
// is cut or padded to 20 bytes and the number follows: "Rate" of object 12 becomes "Rate", 16
// blanks and "12". The number keeps objects of the same name apart.
std::vector<std::string> point_variable_items(const Document& d) {
    std::vector<std::string> items;
    for (const JRec& j : doc_each_object_text(d)) {
        const std::optional<std::string> text = doc_get_object_ext(d, j.id);
        if (!text || text->empty() || text->front() != '=') continue;
        std::string item = j.id_text.substr(0, item_name_width);
        item.resize(item_name_width, ' ');
        items.push_back(item + std::to_string(j.id));
    }
    return util_sort_strings(items);
}

// Reads the number back from byte 20 onwards. A row with nothing behind the name, a number above
// 65535 or any character after the digits gives nothing.
std::optional<uint16_t> point_item_object(const std::string& item) {
    if (item.size() <= item_name_width) return std::nullopt;
    uint16_t id = 0;
    const char* first = item.data() + item_name_width;
    const char* last = item.data() + item.size();
    auto [ptr, ec] = std::from_chars(first, last, id);
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return id;
}

bool point_plot_dialog(ComputewinContext& p, QWidget* parent) {
    const std::vector<std::string> items = point_variable_items(p.doc);
    // The order is x row, y row, number of points, x from, x to, y from, y to, as point_plot
    // writes it.
    const std::vector<int32_t> s =
        file_get_setting_list(p, point_plot_setting, setting_list_default(point_plot_setting));
    if (s.size() != 7) return false;
    // A remembered position beyond the list shows no selection.
    auto shown = [&](int32_t i) { return i >= 0 && size_t(i) < items.size() ? int(i) : -1; };
    const ModalResult result = dialog_run_modal(
        parent, dlg_plot_points,
        {
            field::editint(point_ctl_count, s[2], 1, 200, "Number of Points"),
            field::listbutton(point_ctl_x_var, items, shown(s[0])),
            field::listbutton(point_ctl_y_var, items, shown(s[1])),
            field::editint(point_ctl_x_from, s[3], -1000, 1000, "X range from"),
            field::editint(point_ctl_x_to, s[4], -1000, 1000, "X range to"),
            field::editint(point_ctl_y_from, s[5], -1000, 1000, "Y range from"),
            field::editint(point_ctl_y_to, s[6], -1000, 1000, "Y range to"),
            field::checkbox(point_ctl_frame, false),
        },
        [&p](Dialog& d, const Event& e) { return dlg_plot_eh(p, d, e); });
    if (result.button != 1) return false;
    // The positions in the result count within items, so point_plot must get the very list the
    // dialog showed.
    point_plot(p, result.values, items);
    return true;
}

void point_plot(ComputewinContext& p, const DialogValues& values, const std::vector<std::string>& items) {
    const std::optional<int32_t> n = values.int_value(point_ctl_count);
    const std::optional<int32_t> x_min = values.int_value(point_ctl_x_from), x_max = values.int_value(point_ctl_x_to);
    const std::optional<int32_t> y_min = values.int_value(point_ctl_y_from), y_max = values.int_value(point_ctl_y_to);
    if (!n || !x_min || !x_max || !y_min || !y_max) return;
    const std::optional<int> x_pos = values.position(point_ctl_x_var), y_pos = values.position(point_ctl_y_var);
    // Positions are checked against the list before they index it; like the other early returns,
    // this one comes before the undo step begins, so nothing has changed.
    if (!x_pos || !y_pos || size_t(*x_pos) >= items.size() || size_t(*y_pos) >= items.size()) return;
    const std::optional<uint16_t> x_obj = point_item_object(items[size_t(*x_pos)]);
    const std::optional<uint16_t> y_obj = point_item_object(items[size_t(*y_pos)]);
    if (!x_obj || !y_obj) return;
    const CurrentColour colour = doc_current_colour(p);
    const int32_t level = current_level(p);
    const PlotRange range{*x_min, *x_max, *y_min, *y_max};
    // The plot is one undo step: its points, in their order, and its frame.
    UndoStep step(p);
    doc_keep_points(p);
    std::optional<uint16_t> framed;
    if (values.checked(point_ctl_frame)) {
        SRec frame;
        frame.kind = shape_kind_rectangle;
        frame.level = level;
        frame.curve_colour = uint16_t(colour.index);
        // The frame's corners are the range itself, with the larger y as its top, whatever points
        // end up inside.
        frame.left = *x_min;
        frame.top = *y_max;
        frame.right = *x_max;
        frame.bottom = *y_min;
        // The last shape's id is that of the frame only if the shape was really added.
        if (doc_add_shape(p, frame)) framed = doc_last_shape_id(p.view_state);
    }
    // The settings are stored only when the trial at J = 1 succeeded, so a plot that was refused
    // leaves the remembered choices alone.
    if (plot_all(p, *n, level, colour.colour, *x_obj, *y_obj, range))
        file_set_setting_list(p, point_plot_setting, {*x_pos, *y_pos, *n, *x_min, *x_max, *y_min, *y_max});
    // The new frame is marked while the step is recorded, so that it keeps it.
    if (framed) p.registry.marked_shape.append(MarkedIdRec{*framed});
    step.commit(std::string(point_step_plot));
    // The mark was needed just for the commit and is taken off again, by id, leaving other marks
    // in place.
    if (framed) p.registry.marked_shape.remove_first([&](const MarkedIdRec& m) { return m.id == *framed; });
}

void point_clear_dialog(ComputewinContext& p, QWidget* parent) {
    const ModalResult result = dialog_run_modal(
        parent, dlg_clear_points,
        {
            field::radiobuttongroup(point_ctl_all_shapes, point_ctl_current_shape, point_ctl_all_shapes),
            field::radiobuttongroup(point_ctl_all_colours, point_ctl_current_colour, point_ctl_all_colours),
        },
        [](Dialog&, const Event&) { return false; });
    if (result.button == 1) point_clear_apply(p, result.values);
}

void point_clear_apply(ComputewinContext& p, const DialogValues& values) {
    // 0 stands for no restriction to one shape, and likewise 0 in the colour mode below. The two
    // choices are independent: the current shape in all colours gives the marker and 0.
    const int32_t shape = values.radio_choice(point_ctl_all_shapes) == point_ctl_current_shape ? point_marker(p) : 0;
    const int32_t colour_mode = values.radio_choice(point_ctl_all_colours) == point_ctl_current_colour ? 1 : 0;
    // One undo step, which gives the points back in their order.
    UndoStep step(p);
    doc_keep_points(p);
    doc_replot_points(p, shape, colour_mode);
    step.commit(std::string(point_step_clear));
}

bool point_properties_dialog(ComputewinContext& p, QWidget* parent, int32_t x, int32_t y) {
    // Names are listed in the order of point_para, because point_properties_apply uses the chosen
    // position as an index into it. The list_index of a row must match that order for the right
    // name to be preselected.
    std::vector<std::string> names;
    for (const PointShape& s : point_para) names.emplace_back(s.name);
    const int32_t level = current_level(p);
    const XYRec* at = p.doc.xy.first([=](const XYRec& r) { return r.level == level && r.x == x && r.y == y; });
    // A place without a point on the current level, or a shape that point_para does not hold, ends
    // here or below before the undo step begins.
    if (!at) return false;
    const PointShape* row = nullptr;
    for (const PointShape& s : point_para)
        if (s.shape == at->shape) row = &s;
    if (!row) return false;
    // The point comes to the front of the point records, where the edit
    // finds it again; that and the edit are one undo step, which gives the
    // points back in their order.
    UndoStep step(p);
    doc_keep_points(p);
    // The record was found above at this same level and place, so there is one to delete. The
    // pointer to it is not used from here on, as the deletion changes the records.
    const std::optional<DeletedPoint> pt = doc_delete_point(p.doc, level, x, y);
    doc_add_point(p.doc, level, x, y, pt->shape, pt->colour);
    const ModalResult result = dialog_run_modal(parent, dlg_point_properties,
                                                {
                                                    field::listbutton(point_ctl_shape, names, row->list_index),
                                                    // Within the diagram's reach, or where the point lies.
                                                    field::editint(point_ctl_x, x, std::min(x, -diagram_reach),
                                                                   std::max(x, diagram_reach), "X"),
                                                    field::editint(point_ctl_y, y, std::min(y, -diagram_reach),
                                                                   std::max(y, diagram_reach), "Y"),
                                                },
                                                [](Dialog&, const Event&) { return false; });
    // The original x and y go along, as the point still lies there and is looked up by them.
    if (result.button == 1) point_properties_apply(p, result.values, x, y);
    // Committed after Cancel as well, because the order of the point records has changed by then.
    step.commit(std::string(point_step_properties));
    return result.button == 1;
}

void point_properties_apply(ComputewinContext& p, const DialogValues& values, int32_t x, int32_t y) {
    const std::optional<int> index = values.position(point_ctl_shape);
    const std::optional<int32_t> new_x = values.int_value(point_ctl_x), new_y = values.int_value(point_ctl_y);
    // An empty or unreadable field, or a position outside point_para, leaves the point as it is.
    if (!index || !new_x || !new_y || *index < 0 || size_t(*index) >= std::size(point_para)) return;
    // A point is not moved beyond the diagram's reach, where it could not be
    // shown; one already beyond it may come inward.
    if (!reach_allows(x, *new_x) || !reach_allows(y, *new_y)) return report_beyond_reach();
    const int32_t level = current_level(p);
    // The changed point comes to the front of the points, one undo step.
    UndoStep step(p);
    doc_keep_points(p);
    // The colour is carried over from the deleted record, as the dialog does not offer it. If no
    // point lies at x, y, none is added.
    if (const std::optional<DeletedPoint> pt = doc_delete_point(p.doc, level, x, y))
        doc_add_point(p.doc, level, *new_x, *new_y, point_para[*index].shape, pt->colour);
    step.commit(std::string(point_step_properties));
}

}  // namespace vp
