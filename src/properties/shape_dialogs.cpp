/*
 * Runs the three dialogs for free shapes and turns their results into changes of the document.
 * Each dialog is filled from a form, and after OK its values are read back into a form and
 * applied. Properties and cloning work on the first marked shape, looked up anew at each stage,
 * and wrap their changes in an undo step. Flips and line-style clicks take effect while the dialog
 * is still open: a flip closes it, while style clicks are rolled back from a snapshot on Cancel. A
 * clone request is only noted in the dialog and carried out after it has closed.
 */
#include "properties/shape_dialogs.h"

#include <limits>

#include "dialogs/dialog_registry.h"
#include "links/context.h"
#include "links/links_state.h"
#include "links/shape_draw.h"
#include "marking/change_property.h"
#include "platform/colours.h"
#include "formats/command_ids.h"
#include "platform/message_box.h"
#include "store/lookups.h"
#include "properties/context.h"
#include "properties/form_support.h"
#include "properties/shape_form.h"
#include "store/access.h"
#include "store/params.h"
#include "store/shell_service.h"
#include "store/undo.h"
#include "store/undo_state.h"
#include "store/unmark.h"
#include "store/view_requests.h"
#include "view/view_events.h"
#include "view/view_redraw.h"

namespace vp {
namespace {

constexpr const char* step_change_shape = "Change Shape";
constexpr const char* step_flip_lr = "Flip L-R";
constexpr const char* step_flip_ud = "Flip U-D";
constexpr const char* step_clone = "Clone";
constexpr int32_t copies_highest = 100;
constexpr int shapedef_buttons = 3;

// The pointer leads into the shape table, so callers take what they need from it before adding
// shapes. Null when no shape is marked or the marked id has no record.
const SRec* first_marked_shape(const PropertiesContext& p) {
    const MarkedIdRec* m = doc_first_marked_item_shape(p.registry, p.doc);
    if (!m) return nullptr;
    return p.doc.s.first_with_key(m->id);
}

// What the Shape Properties dialog ended with besides its buttons.
enum class ShapeExit { none, flipped, clone };

// The exit value is written before the window is destroyed and read by shape_open_properties once
// the modal run returns; it keeps a flip or a clone from being taken for OK.
bool dlg_shape_eh(PropertiesContext& p, Dialog& win, const Event& e, uint16_t id, ShapeExit& exit) {
    if (e.kind == e_create) {
        win.set_caption("Shape Properties [#" + std::to_string(id) + "]");
        shape_enable_curvature(win);
        return true;
    }
    if (prop_paint_swatch(p, win, e, shape_ctl_colour)) return true;
    if (e.is_chosen(shape_ctl_kind)) {
        shape_enable_curvature(win);
        return true;
    }
    if (e.is_clicked(shape_ctl_flip_lr) || e.is_clicked(shape_ctl_flip_ud)) {
        // A failed flip leaves the dialog open. After a successful one the values in the fields
        // are dropped, since nothing is applied once exit is set.
        if (!shape_flip(p, e.is_clicked(shape_ctl_flip_lr))) return false;
        exit = ShapeExit::flipped;
        win.destroy();
        return true;
    }
    if (e.is_clicked(shape_ctl_clone)) {
        exit = ShapeExit::clone;
        win.destroy();
        return true;
    }
    return prop_unmark_on_cancel(p, e);
}

// The copies' corners, each computed from the source: nothing when one of
// them would not fit in 32 bits.
std::optional<std::vector<SRec>> clone_copies(const SRec& src, const CloneForm& f) {
    std::vector<SRec> out;
    for (int64_t i = 1; i <= f.copies; ++i) {
        // Positive expansion pushes opposite sides apart, with y growing upwards. With left 10,
        // right 30, x shift 5 and x expand 2, copy 2 gets left 10 + 10 - 4 = 16 and right 30 + 10
        // + 4 = 44, a width of 28 instead of 20. The sums are 64-bit so that the range check below
        // can see values an int32_t could not hold.
        const int64_t l = int64_t(src.left) + i * f.x_shift - i * f.x_expand;
        const int64_t t = int64_t(src.top) + i * f.y_shift + i * f.y_expand;
        const int64_t r = int64_t(src.right) + i * f.x_shift + i * f.x_expand;
        const int64_t b = int64_t(src.bottom) + i * f.y_shift - i * f.y_expand;
        for (int64_t v : {l, t, r, b})
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                return std::nullopt;
        SRec c = src;
        // The copy must not carry the source's id; shape_clone_marked reads the id each copy ends
        // up with after adding it.
        c.id = 0;
        c.left = int32_t(l);
        c.top = int32_t(t);
        c.right = int32_t(r);
        c.bottom = int32_t(b);
        out.push_back(c);
    }
    return out;
}

// What a click on a line-style button of Shape Defaults changes at once,
// kept at opening to be put back on Cancel: the shapes and the undo step.
template <class R>
void put_back(FactTable<R>& table, const std::vector<R>& rows) {
    table.clear();
    for (const R& r : rows) table.append(r);
}
// Holds full copies of the shape table and five undo tables. All six go back together, so that the
// undo step matches the shapes again; the marks are not part of it.
struct LiveShapeChanges {
    explicit LiveShapeChanges(const PropertiesContext& p)
        : shapes(p.doc.s.to_vector()), last_do(p.undo.last_do.to_vector()), can_undo(p.undo.can_undo.to_vector()),
          can_redo(p.undo.can_redo.to_vector()), after(p.undo.after.to_vector()), before(p.undo.before.to_vector()) {}
    void restore(PropertiesContext& p) const {
        put_back(p.doc.s, shapes);
        put_back(p.undo.last_do, last_do);
        put_back(p.undo.can_undo, can_undo);
        put_back(p.undo.can_redo, can_redo);
        put_back(p.undo.after, after);
        put_back(p.undo.before, before);
    }
    std::vector<SRec> shapes;
    std::vector<LastDoRec> last_do;
    std::vector<FlagRec> can_undo, can_redo;
    std::vector<DocRecord> after, before;
};

}  // namespace

// ---- Shape Properties

void shape_enable_curvature(Dialog& win) {
    const std::optional<int32_t> kind = shape_kind_at(win.selected_index(shape_ctl_kind).value_or(-1));
    win.enable(shape_ctl_curvature, kind && shape_kind_curves(*kind));
}

bool shape_flip(PropertiesContext& p, bool horizontal) {
    const SRec* s = first_marked_shape(p);
    if (!s) return false;
    // Copied out because doc_add_shape changes the table s points into.
    const SRec old = *s;
    SRec rec = old;
    // Swapping the coordinates mirrors the shape within the same box: left 10 and right 30 become
    // left 30 and right 10, so left may exceed right afterwards.
    if (horizontal) std::swap(rec.left, rec.right);
    else std::swap(rec.top, rec.bottom);
    {
        UndoStep step(p);
        doc_add_shape(p, rec);
        step.commit(horizontal ? step_flip_lr : step_flip_ud);
    }
    // The marks go only after the commit, so the step is recorded with the shape still marked.
    mark_unmark_all(p);
    return true;
}

bool shape_apply_properties(PropertiesContext& p, const DialogValues& values) {
    const SRec* s = first_marked_shape(p);
    if (!s) return false;
    const std::optional<ShapeForm> form = shape_form_from_values(values);
    if (!form) return false;
    const SRec rec = shape_record_of(*form, *s);
    {
        UndoStep step(p);
        // A shape that keeps every field keeps its place in the drawing
        // order too.
        if (rec != *s) doc_add_shape(p, rec);
        step.commit(step_change_shape);
    }
    view_set_focus(p);
    return true;
}

bool shape_open_properties(PropertiesContext& p, QWidget* parent) {
    const SRec* s = first_marked_shape(p);
    if (!s) return false;
    const uint16_t id = s->id;
    // A kind or fill that is not in the dialog's lists gives no form, and then no dialog opens.
    const std::optional<ShapeForm> form = shape_form_of(*s);
    if (!form) return false;
    ShapeExit exit = ShapeExit::none;
    const ModalResult r = dialog_run_modal(parent, dlg_shape_properties, shape_form_fields(*form),
                                           [&](Dialog& win, const Event& e) { return dlg_shape_eh(p, win, e, id, exit); });
    // The result is false whatever the clone dialog answers, because the properties themselves
    // were not applied.
    if (exit == ShapeExit::clone) {
        shape_open_clone(p, parent);
        return false;
    }
    if (exit != ShapeExit::none || r.button != 1) return false;
    return shape_apply_properties(p, r.values);
}

// ---- Shape Defaults

ShapeDefaultsForm shape_defaults_form(const PropertiesContext& p) {
    ShapeDefaultsForm f;
    const LineParaRec* para = p.links.line_para.first();
    // Solid is shown while no style row is stored. The value is the button's control id, not an
    // offset within the group.
    f.line_style_radio = para ? para->radio_id : shapedef_ctl_solid;
    f.colour = list_position(doc_get_param(p.doc, param_shape_global_colour), palette_size);
    return f;
}

std::vector<DialogField> shape_defaults_fields(const ShapeDefaultsForm& f) {
    return {
        field::radiobuttongroup(shapedef_ctl_dotted, shapedef_ctl_dotted + shapedef_buttons - 1, f.line_style_radio),
        field::listbutton(shapedef_ctl_colour, dlgs_number_list(0, palette_size - 1, 1), f.colour),
    };
}

ShapeDefaultsForm shape_defaults_form_from_values(const DialogValues& v) {
    ShapeDefaultsForm f;
    f.line_style_radio = v.radio_choice(shapedef_ctl_dotted);
    f.colour = selected_position(v, shapedef_ctl_colour);
    return f;
}

void shape_apply_defaults(PropertiesContext& p, const ShapeDefaultsForm& f) {
    if (f.colour >= 0) doc_set_param(p, param_shape_global_colour, f.colour);
    // A radio value that shape_style_bits does not know leaves the stored row as it is. Otherwise
    // clearing first keeps the table at one row, the one shape_defaults_form reads.
    if (shape_style_bits(f.line_style_radio)) {
        p.links.line_para.clear();
        p.links.line_para.append(LineParaRec{0, f.line_style_radio});
    }
}

bool shape_open_defaults(PropertiesContext& p, QWidget* parent) {
    // Taken before the dialog runs, as clicks in it already change the shapes and the undo step.
    const LiveShapeChanges at_opening(p);
    bool live_change = false;
    const ModalResult r = dialog_run_modal(
        parent, dlg_shape_defaults, shape_defaults_fields(shape_defaults_form(p)), [&](Dialog& win, const Event& e) {
            if (prop_paint_swatch(p, win, e, shapedef_ctl_colour)) return true;
            if (e.kind != e_control || e.notify != ControlNotify::clicked) return false;
            // With no shape marked, a click only changes the radio choice, which OK then stores as
            // the default.
            if (!doc_first_marked_item_shape(p.registry, p.doc)) return false;
            const std::optional<ShapeDashBits> bits = shape_style_bits(e.control_id);
            if (!bits) return false;
            // Packs both flags into one number: dashed alone sends 1, dotted alone 2, neither 0.
            view_send(p, prop_dash_style, bits->dashed + 2 * bits->dotted);
            live_change = true;
            return true;
        });
    if (r.button != 1) {
        if (live_change) at_opening.restore(p);
        return false;
    }
    shape_apply_defaults(p, shape_defaults_form_from_values(r.values));
    return true;
}

// ---- Clone a Shape

std::vector<DialogField> clone_fields(const CloneForm& f) {
    return {
        field::listbutton(clone_ctl_copies, dlgs_number_list(1, copies_highest, 1), f.copies - 1),
        field::editint(clone_ctl_x_shift, f.x_shift),
        field::editint(clone_ctl_y_shift, f.y_shift),
        field::editint(clone_ctl_x_expand, f.x_expand),
        field::editint(clone_ctl_y_expand, f.y_expand),
    };
}

std::optional<CloneForm> clone_form_from_values(const DialogValues& v) {
    const std::optional<int32_t> xs = v.int_value(clone_ctl_x_shift), ys = v.int_value(clone_ctl_y_shift),
                                 xe = v.int_value(clone_ctl_x_expand), ye = v.int_value(clone_ctl_y_expand);
    if (!xs || !ys || !xe || !ye) return std::nullopt;
    const int32_t position = selected_position(v, clone_ctl_copies);
    // The list starts at 1, so position 2 means 3 copies; no selection counts as one copy.
    return CloneForm{position < 0 ? 1 : position + 1, *xs, *ys, *xe, *ye};
}

bool shape_clone_marked(PropertiesContext& p, const CloneForm& f) {
    const SRec* s = first_marked_shape(p);
    if (!s || f.copies < 1) return false;
    // Every corner is checked before the first copy is added, so a refusal leaves the document
    // unchanged.
    const std::optional<std::vector<SRec>> copies = clone_copies(*s, f);
    if (!copies) {
        msgbox_error(clone_msg_too_far);
        return false;
    }
    {
        // The copies are marked while the step is recorded, so that Undo
        // takes them away again; afterwards only the source stays marked.
        const MarkedIdRec source{s->id};
        UndoStep step(p);
        std::vector<uint16_t> made;
        for (const SRec& c : *copies) {
            doc_add_shape(p, c);
            // The new id is read from the table's first row, which relies on doc_add_shape putting
            // a new shape at the front.
            made.push_back(p.doc.s.first()->id);
        }
        for (uint16_t id : made) p.registry.marked_shape.append(MarkedIdRec{id});
        step.commit(step_clone);
        p.registry.marked_shape.clear();
        if (p.doc.s.first_with_key(source.id)) p.registry.marked_shape.append(source);
    }
    return true;
}

bool shape_open_clone(PropertiesContext& p, QWidget* parent) {
    const ModalResult r = dialog_run_modal(parent, dlg_clone_shape, clone_fields(CloneForm{}),
                                           [](Dialog&, const Event& e) { return e.kind == e_create; });
    if (r.button != 1) return false;
    const std::optional<CloneForm> f = clone_form_from_values(r.values);
    if (!f) return false;
    return shape_clone_marked(p, *f);
}

}  // namespace vp
