// New objects at a diagram point, what a file name makes of them, and the
// re-sequencing of the marked objects.
#include <QFileInfo>
#include <QWidget>

#include "files/history.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "interaction/context.h"
#include "interaction/mark_operations.h"
#include "interaction/mouse_handling.h"
#include "objects/object_tables.h"
#include "properties/outside_services.h"
#include "store/current_colour.h"
#include "store/current_tools.h"
#include "store/diagram_reach.h"
#include "store/edit.h"
#include "store/ids.h"
#include "store/lookups.h"
#include "store/object_defaults.h"
#include "store/params.h"
#include "store/undo.h"
#include "store/unmark.h"
#include "util/numbers.h"
#include "util/paths.h"
#include "util/strings.h"
#include "view/label_box_service.h"
#include "view/view_position.h"

namespace vp {

namespace {

inline constexpr int32_t free_spot_step = 30;
inline constexpr int32_t obj_shape_folder = 225;
inline constexpr int32_t icon_back_home = 314;
inline constexpr int32_t icon_forward_file = 313;
inline constexpr int32_t recent_file_2 = 10753;
// The file the picture browser offers first.
inline constexpr const char* picture_default_file = "cat.bmp";

bool object_at(const Document& d, int64_t x, int64_t y) {
    return d.j.first([&](const JRec& j) { return j.x == x && j.y == y; }) != nullptr;
}

bool is_folder(const std::string& name) {
    if (name.empty()) return false;
    const QFileInfo info(path_to_qstring(name));
    return info.exists() && info.isDir();
}

// The toolbox's object shape; without a toolbox, the one the document kept.
int32_t object_shape_tool(InteractionContext& p) {
    const int32_t tool = doc_current_tool(p, toolbox_group_object_shape);
    return tool != 0 ? tool : doc_get_param(p.doc, param_current_object_kind);
}

int32_t toolbar_colour(InteractionContext& p) {
    return doc_current_colour(p).index;
}

int32_t snap(int32_t v, int32_t grid) { return grid > 0 ? util_round_to_grid(v, grid, grid / 2) : v; }

// The toolbox, when it is open, shows the new count of objects.
void view_refresh_toolbox(InteractionContext& p) {
    if (const WindowRec* t = p.registry.toolbox_inst.first(); t && t->window) t->window->update();
}

}  // namespace

Pnt mouse_free_spot(const Document& d, int32_t x, int32_t y) {
    int64_t cx = x, cy = y;
    // Every object stands at one place, so a free one is found within as
    // many steps as there are objects.
    while (object_at(d, cx, cy) && cx + free_spot_step <= INT32_MAX && cy - free_spot_step >= INT32_MIN) {
        cx += free_spot_step;
        cy -= free_spot_step;
    }
    return Pnt{int32_t(cx), int32_t(cy)};
}

bool mouse_is_picture_file(const std::string& name) {
    if (name.size() < 4) return false;
    const std::string end = name.substr(name.size() - 4);
    return end == ".bmp" || end == ".wmf" || end == ".ico";
}

FileObject mouse_file_object(InteractionContext& p, int32_t tool_shape, int32_t default_action,
                             const std::string& file_name) {
    const std::string path = path_from_stored(file_name);
    if (mouse_is_picture_file(file_name) && file_exists(path))
        return FileObject{obj_shape_picture, action_no_action, file_name};
    if (!file_name.empty() && !mouse_is_picture_file(file_name) && is_folder(path))
        return FileObject{obj_shape_folder, action_open_file, file_name};
    if (tool_shape == obj_shape_picture) {
        PictureBrowserService* b = p.services.picture_browser;
        // The browser's last choice is a name of the system: the document
        // keeps it only where it can hold it.
        const std::string chosen = b ? b->picbrowse_default_file() : picture_default_file;
        return FileObject{obj_shape_picture, default_action,
                          file_stored_name(chosen, stored_in_document).value_or(picture_default_file)};
    }
    if (tool_shape == icon_back_home) return FileObject{icon_back_home, action_open_homefile, file_name};
    if (tool_shape == icon_forward_file) {
        const std::string recent = file_recent_file_name(p, recent_file_2);
        const std::string named = util_strip_prefix(recent, file_program_dir_path(p, ""));
        return FileObject{icon_forward_file, action_open_vornfile,
                          named.empty() ? named : file_stored_name(named, stored_in_document).value_or(std::string())};
    }
    return FileObject{tool_shape, default_action, file_name};
}

// A new object made as mark_create_object_at says, from the made shape,
// action and text.
static uint16_t create_object(InteractionContext& p, const std::string& label, int32_t x, int32_t y,
                              const FileObject& made, int32_t box_mode) {
    const Pnt spot = mouse_free_spot(p.doc, x, y);
    const ObjDefaultsRec defaults = obj_get_defaults(p);
    const int32_t level = view_get_position(p).level;
    JRec j;
    j.id = doc_new_object_id(p.doc, p.view_state);
    j.id_text = label;
    j.level = level;
    const int32_t grid = doc_get_param(p.doc, param_snap_objects);
    j.x = snap(spot.x, grid);
    j.y = snap(spot.y, grid);
    // An object beyond the diagram's reach could not be shown: none is made.
    if (!within_reach(j.x) || !within_reach(j.y)) {
        report_beyond_reach();
        return 0;
    }
    j.colour = toolbar_colour(p);
    j.action = made.action;
    j.shape = made.shape;
    j.size = defaults.size;
    j.flags = defaults.flags;
    j.ext = made.text;
    const uint16_t id = j.id;
    mark_unmark_all(p);
    doc_edit_op(p, edit_snapshot);
    p.doc.j.append(std::move(j));
    // The label box, when it opens, completes the step as the user leaves
    // it; without one the step is completed now.
    LabelBoxService* box = p.services.label_box;
    if (!(box_mode == label_box_object && box && box->textbox_open(nullptr, label_box_object, id, 0, true))) {
        p.registry.marked_obj.append(MarkedIdRec{id});
        doc_commit_undo(p, "Create Object");
        mark_unmark_all(p);
    }
    view_refresh_toolbox(p);
    return id;
}

uint16_t mark_create_object_at(InteractionContext& p, const std::string& label, int32_t x, int32_t y,
                               const std::string& file_name, int32_t box_mode) {
    const int32_t action = obj_get_defaults(p).action;
    return create_object(p, label, x, y, mouse_file_object(p, object_shape_tool(p), action, file_name), box_mode);
}

uint16_t mark_create_text_object_at(InteractionContext& p, const std::string& label, int32_t x, int32_t y,
                                    const std::string& text) {
    const int32_t action = obj_get_defaults(p).action;
    FileObject made = mouse_file_object(p, object_shape_tool(p), action, "");
    if (made.text.empty()) made.text = text;
    return create_object(p, label, x, y, made, 0);
}

void seq_resequence_marked(InteractionContext& p) {
    const std::vector<MarkedIdRec> marked = p.registry.marked_obj.to_vector();
    if (marked.empty()) return;
    // The first link into each marked object moves with it: marked while
    // the step is recorded, so that Undo puts it back too.
    const std::vector<MarkedLinkRec> link_marks = p.registry.marked_link.to_vector();
    for (const MarkedIdRec& m : marked)
        for (const BRec& in : doc_each_link_to(p.doc, m.id)) {
            if (!doc_is_marked_link(p.registry, in.from, in.to)) p.registry.marked_link.append(MarkedLinkRec{in.from, in.to});
            break;
        }
    {
        UndoStep step(p);
        for (const MarkedIdRec& m : marked)
            for (const BRec& in : doc_each_link_to(p.doc, m.id)) {
                p.doc.b.move_to_end(&in, [](BRec&) {});
                break;
            }
        for (const MarkedIdRec& m : marked)
            if (const JRec* o = doc_first_object(p.doc, m.id)) p.doc.j.move_to_end(o, [](JRec&) {});
        step.commit(std::string(step_name_resequence));
    }
    p.registry.marked_link.clear();
    for (const MarkedLinkRec& m : link_marks) p.registry.marked_link.append(m);
}

}  // namespace vp
