/*
 * Runs the dialog that edits the first marked object and writes the result back as one undo step.
 * obj_open_properties builds the form, lets dlg_object_eh answer the events while the dialog is
 * up, and after OK hands the values to obj_apply_properties. Shape and action are checked as they
 * are chosen, which merely shows a message, and again on OK, where a failure refuses the change.
 * The chosen icon does not travel in the dialog's values: it is kept as the current icon, set
 * before the dialog opens or by the Icon Browser, and read when the fields are applied.
 */
#include "properties/object_dialog.h"

#include <QDir>
#include <QFileInfo>

#include "dialogs/dialog_registry.h"
#include "files/file_dialogs.h"
#include "files/file_names.h"
#include "files/furniture_service.h"
#include "objects/object_cache.h"
#include "objects/object_labels.h"
#include "objects/object_tables.h"
#include "platform/choosers.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "platform/dib_files.h"
#include "platform/message_box.h"
#include "platform/wmf.h"
#include "properties/context.h"
#include "properties/form_support.h"
#include "properties/object_form.h"
#include "properties/object_settings.h"
#include "properties/object_text.h"
#include "properties/outside_services.h"
#include "store/access.h"
#include "store/current_document.h"
#include "store/current_tools.h"
#include "store/object_defaults.h"
#include "store/shell_service.h"
#include "store/undo.h"
#include "store/unmark.h"
#include "store/view_edit_service.h"
#include "util/errors.h"
#include "util/paths.h"
#include "util/strings.h"
#include "view/view_events.h"
#include "view/view_redraw.h"

namespace vp {
namespace {

constexpr const char* step_change_object = "Change Object";
constexpr const char* choose_file_title = "Select File";

// The picture types, in the order of the Picture Browser's type list.
const std::vector<std::pair<std::string, std::string>> picture_filters{
    {"Bitmap Files(*.bmp)", "*.bmp"},
    {"Metafiles(*.wmf)", "*.wmf"},
    {"Icon Files(*.ico)", "*.ico"},
};

// Only the name is lowered, so the suffix must be given in lower case: "A.ICO" matches ".ico".
bool ends_with_lower(const std::string& name, std::string_view suffix) {
    return ascii_lower(name).ends_with(suffix);
}

std::string current_folder() { return path_from_qstring(QDir::currentPath()) + "/"; }

// The folder of a file name; the process's current folder when it names none.
std::string folder_of(const std::string& file) {
    // A relative directory counts as none and also leads to the current folder.
    const std::string dir = file_directory_part(file_normalize_name(file));
    return file_is_absolute(dir) ? dir : current_folder();
}

// The shape and action codes the two lists show.
struct Selection {
    int32_t shape = 0;
    int32_t action = 0;
};
// Turns the list positions into table codes. Position -1 stands for an empty selection, and a
// position without a table row leaves the code at 0.
Selection selection(const Dialog& win) {
    Selection s;
    if (auto r = obj_shape_by_index(win.selected_index(obj_ctl_shape).value_or(-1))) s.shape = r->code;
    if (auto r = obj_action_by_index(win.selected_index(obj_ctl_action).value_or(-1))) s.action = r->code;
    return s;
}

// Must run whenever shape or action changes, because either of them can make a file choice
// possible.
void update_browse_button(Dialog& win) {
    const Selection s = selection(win);
    win.enable(obj_ctl_browse, obj_browse_enabled(s.shape, s.action));
}

// A file for Ext: the open-file chooser with the action's filters, or with
// no pattern the Picture Browser on the type of the current Ext (the
// document's text: the name it holds is taken in with path_from_stored).
std::optional<std::string> choose_file(PropertiesContext& p, QWidget* parent, const ObjFileFilter* filter,
                                       const std::string& current_ext) {
    const std::string current = path_from_stored(current_ext);
    if (!filter) {
        // An index into picture_filters, so it must follow that order. A name that is neither .wmf
        // nor .ico falls to 0, the bitmaps.
        int32_t type = 0;
        if (ends_with_lower(current, ".wmf")) type = 1;
        else if (ends_with_lower(current, ".ico")) type = 2;
        return obj_choose_picture(p, parent, type, current);
    }
    FileChoice c;
    c.title = choose_file_title;
    c.filters = filter->filters;
    c.initial_name = filter->pattern;
    c.directory = file_directory_of(p, file_normalize_name(current)).value_or(std::string());
    return file_choosers(p).choose_file(c);
}

// Ext takes the name as the document stores it; a name the document cannot
// hold is said so and not taken.
void set_ext_name(Dialog& win, const std::string& name) {
    if (const std::optional<std::string> stored = file_stored_name(name, stored_in_document))
        win.set_text(obj_ctl_ext, *stored);
}

// The action's file type goes first. If that chooser is cancelled, or the action has none, a
// Picture shape gets the Picture Browser next. With Picture and action_open_file, for example,
// cancelling the first chooser opens the second.
void browse(PropertiesContext& p, Dialog& win) {
    const Selection s = selection(win);
    const std::string current = win.text(obj_ctl_ext);
    const std::optional<ObjFileFilter> filter = obj_action_filter(s.action);
    std::optional<std::string> name;
    // Remembers which chooser gave the name. A file picked for the action, such as a .txt, must
    // not be put through the picture check, which would refuse it.
    bool picture = false;
    if (filter) name = choose_file(p, &win, &*filter, current);
    if (!name && s.shape == obj_shape_picture) {
        name = choose_file(p, &win, nullptr, current);
        picture = name.has_value();
    }
    if (!name) return;
    // Applies to a name from either chooser, since both can return an .ico file.
    if (!obj_check_icon_file(*name)) return;
    if (picture && !obj_check_picture_file(*name)) return;
    set_ext_name(win, obj_short_file_name(p, *name));
}

// After a Shape choice that passed the check: "Icon..." opens the Icon
// Browser, "Picture*" the Picture Browser in the document's folder.
void shape_chosen(PropertiesContext& p, Dialog& win, int32_t shape) {
    if (shape == obj_shape_icon) {
        // Cancelling the browser leaves the current icon as it was.
        if (std::optional<int32_t> icon = p.services.icon_browser->icon_choose_dialog(&win, icon_current(p)))
            icon_set_current(p, *icon);
        return;
    }
    if (shape != obj_shape_picture) return;
    const std::optional<CurrentDocument> doc = file_current_document(p);
    // Type 0 starts on bitmaps. The document's own name is passed so that the browser can take its
    // folder from it; without a document the name is empty.
    std::optional<std::string> name = obj_choose_picture(p, &win, 0, doc ? doc->name : std::string());
    if (name && obj_check_picture_file(*name)) set_ext_name(win, *name);
}

}  // namespace

std::optional<std::string> obj_choose_picture(PropertiesContext& p, QWidget* parent, int32_t type_index,
                                              const std::string& file) {
    // The browser is an optional service; the ordinary file chooser stands in for it.
    if (PictureBrowserService* b = p.services.picture_browser) return b->picbrowse_choose_file(parent, type_index, file);
    FileChoice c;
    c.title = choose_file_title;
    c.filters = picture_filters;
    // at() throws for an index outside the three types, so callers must pass 0, 1 or 2.
    c.initial_name = picture_filters.at(size_t(type_index)).second;
    c.directory = folder_of(file);
    return file_choosers(p).choose_file(c);
}

// ---- checks and file names

bool obj_check_shape_action(int32_t shape, int32_t action) {
    // Restrictions exist for Picture alone, whose file name occupies Ext.
    if (shape != obj_shape_picture) return true;
    if (action == action_open_hypertext) {
        msgbox_error(obj_msg_picture_textwindow);
        return false;
    }
    if (action == action_open_richtext) {
        msgbox_error(obj_msg_picture_richtext);
        return false;
    }
    // An action that takes an argument would need Ext as well, and the field cannot hold both. The
    // two window actions above are tested first so that they get their own messages.
    const std::optional<ObjTableRow> a = obj_action_by_code(action);
    if (a && obj_name_takes_argument(a->name)) {
        msgbox_error(obj_msg_ext_both);
        return false;
    }
    return true;
}

// An empty Ext is an error just for a shape or action that uses it.
bool obj_check_ext(const std::string& ext, int32_t shape, int32_t action) {
    if (!ext.empty() || !obj_takes_ext(shape, action)) return true;
    msgbox_error(obj_msg_ext_empty);
    return false;
}

// Besides giving the chooser its filters, the result decides whether Browse is enabled: an action
// without a case here offers no file. The second member is the pattern the chooser starts with, so
// it should match one of the filters.
std::optional<ObjFileFilter> obj_action_filter(int32_t action) {
    using F = std::vector<std::pair<std::string, std::string>>;
    const std::pair<std::string, std::string> all{"All Files(*.*)", "*.*"};
    switch (action) {
    case action_open_file: return ObjFileFilter{F{all}, "*.*"};
    case action_open_textfile: return ObjFileFilter{F{{"Text Files(*.txt)", "*.txt"}, all}, "*.txt"};
    case action_open_program: return ObjFileFilter{F{{"Source Files(*.*)", "*.*"}}, "*.*"};
    case action_open_vornfile:
    case action_opensub_vornfile: return ObjFileFilter{F{{"Vorn Files(*.vrn)", "*.vrn"}}, "*.vrn"};
    case action_clone_fr_file: return ObjFileFilter{F{{"Clone Files(*.vrn)", "*.vrn"}}, "*.vrn"};
    case action_run_program: return ObjFileFilter{F{{"Programs(*.exe)", "*.exe"}}, "*.exe"};
    case action_open_helpfile: return ObjFileFilter{F{{"Help Files(*.hlp)", "*.hlp"}}, "*.hlp"};
    case action_play_file:
        return ObjFileFilter{F{{"Wave Files(*.wav)", "*.wav"},
                               {"Midi Files(*.mid)", "*.mid"},
                               {"AVI Files(*.avi)", "*.avi"},
                               {"Mpeg Files(*.mpg)", "*.mpg"},
                               all},
                             "*.wav"};
    case action_open_checklist: return ObjFileFilter{F{{"Checklist Files(*.l)", "*.l"}}, "*.l"};
    default: return std::nullopt;
    }
}

// Mirrors the two branches of browse, so the button is enabled exactly when a click has something
// to open.
bool obj_browse_enabled(int32_t shape, int32_t action) {
    return obj_action_filter(action).has_value() || shape == obj_shape_picture;
}

bool obj_check_icon_file(const std::string& name) {
    if (!ends_with_lower(name, ".ico")) return true;
    const QFileInfo info(path_to_qstring(name));
    // A missing file is refused with the same message as one of the wrong size. Names without the
    // .ico ending passed above, without looking at the disk.
    if (info.exists() && info.size() == obj_icon_file_size) return true;
    dlgs_error_utf8(obj_msg_icon_size, name, 0);
    return false;
}

bool obj_check_picture_file(const std::string& name) {
    // The file is really loaded, and the result dropped, because the ending alone does not show
    // that it can be read. Metafiles have their own loader; every other ending goes to
    // picture_read_file.
    const bool readable = ends_with_lower(name, ".wmf") ? WmfPicture::load_file(name).has_value()
                                                        : picture_read_file(name).has_value();
    if (readable) return true;
    dlgs_error_utf8(obj_msg_not_picture, name, 0);
    return false;
}

std::string obj_short_file_name(PropertiesContext& p, const std::string& name) {
    const std::string n = file_normalize_name(name);
    const std::optional<CurrentDocument> doc = file_current_document(p);
    // A file beside the document is kept by its bare name, while one in a subfolder keeps its full
    // normalized name. The directories are compared as exact text, so the name is normalized
    // first.
    if (doc && file_directory_part(n) == doc->dir) return file_file_part(n);
    return n;
}

// ---- the dialog

void obj_save_as_default(PropertiesContext& p, uint16_t id) {
    // Reads the object back from the document, so the new fields must already be stored when this
    // is called.
    const std::optional<JRec> o = doc_get_object(p.doc, id);
    if (!o) return;
    obj_store_defaults(p, ObjDefaultsRec{o->id_text, o->action, o->size, o->flags});
    // The shape is not part of the defaults record; the toolbox selection carries it to new
    // objects.
    p.services.furniture->toolbox_select(toolbox_group_object_shape, o->shape);
}

bool dlg_object_eh(PropertiesContext& p, Dialog& win, const Event& e, uint16_t id, bool& links_chosen) {
    if (e.kind == e_create) {
        win.set_caption("Object Properties [#" + std::to_string(id) + "]");
        // The initial selections raise no choice handled here, so the button is set once at
        // creation.
        update_browse_button(win);
        return true;
    }
    if (e.is_chosen(obj_ctl_shape)) {
        const Selection s = selection(win);
        update_browse_button(win);
        // After a refused combination the choice stays in the list and no browser opens. The user
        // can still correct either list, and OK checks the pair again.
        if (obj_check_shape_action(s.shape, s.action)) shape_chosen(p, win, s.shape);
        return true;
    }
    if (prop_paint_swatch(p, win, e, obj_ctl_colour)) return true;
    if (e.is_chosen(obj_ctl_action)) {
        const Selection s = selection(win);
        update_browse_button(win);
        // The result is ignored on purpose: at this point the check serves as a warning.
        obj_check_shape_action(s.shape, s.action);
        return true;
    }
    if (e.is_clicked(obj_ctl_browse)) {
        browse(p, win);
        return true;
    }
    if (e.is_clicked(obj_ctl_links)) {
        // The flag is the caller's variable. It must be set before the dialog goes, because it is
        // what tells this ending from OK and Cancel.
        links_chosen = true;
        win.destroy();
        return true;
    }
    return prop_unmark_on_cancel(p, e);
}

bool obj_open_properties(PropertiesContext& p, QWidget* parent) {
    const MarkedIdRec* m = p.registry.marked_obj.first();
    // Id 0 stands for no object.
    if (!m || m->id == 0) return false;
    const uint16_t id = m->id;
    const std::optional<JRec> rec = doc_get_object(p.doc, id);
    if (!rec) return false;
    const std::optional<ObjectForm> form = obj_form_of(*rec, doc_get_cluster(p.doc, id));
    if (!form) return false;
    // Shapes above obj_shape_polygon8 are icon numbers. Making the object's icon current means
    // that OK without a visit to the Icon Browser passes on this icon and not one left from
    // earlier use.
    if (rec->shape > obj_shape_polygon8) icon_set_current(p, rec->shape);
    bool links_chosen = false;
    const ModalResult r =
        dialog_run_modal(parent, dlg_object_properties, obj_form_fields(*form),
                         [&](Dialog& win, const Event& e) { return dlg_object_eh(p, win, e, id, links_chosen); });
    // Tested before the button, since the dialog was destroyed without one being pressed. The
    // command is sent once the modal run is over, edits made in the dialog are dropped, and the
    // result is false although the user did not cancel.
    if (links_chosen) {
        if (ShellService* shell = p.services.shell) shell->app_send_menu_command(mid_find_links);
        return false;
    }
    if (r.button != 1) return false;
    return obj_apply_properties(p, r.values);
}

bool obj_apply_properties(PropertiesContext& p, const DialogValues& values) {
    const std::optional<ObjectForm> form = obj_form_from_values(values);
    if (!form) return false;
    // The object is found through the marks again, not passed in, so it must still be the first
    // marked one when OK is handled.
    const MarkedIdRec* m = p.registry.marked_obj.first();
    if (!m) return false;
    const uint16_t id = m->id;
    const std::optional<JRec> old = doc_get_object(p.doc, id);
    if (!old || id == 0) return false;
    const int32_t old_cluster = doc_get_cluster(p.doc, id);
    const ObjectFields f = obj_fields_of(*form, *old, old_cluster, icon_current(p));
    // Every check that can refuse comes before the undo step, so a false result leaves the
    // document's object as it was.
    if (!obj_check_ext(form->ext, f.rec.shape, f.rec.action)) return false;
    if (!obj_check_shape_action(f.rec.shape, f.rec.action)) return false;
    // Its outcome is not tested, so a duplicate does not stop the change.
    obj_warn_duplicate_id(p, old->id_text, f.rec.id_text);
    // Needs both the old and the new action, because the text may have to change form between
    // them. No result means the whole change is given up.
    const std::optional<std::string> text = obj_convert_text(p, old->action, f.rec.action, old->ext, form->ext);
    if (!text) return false;
    JRec rec = f.rec;
    rec.ext = *text;
    {
        // The computation the new fields set off belongs to the step.
        UndoStep step(p);
        // The cluster is stored apart from the object record, so it needs its own write, inside
        // the same step so that one undo takes back both.
        if (f.cluster != old_cluster) doc_set_cluster(p.doc, id, f.cluster);
        doc_set_object(p, rec);
        doc_auto_recompute(p);
        step.commit(step_change_object);
    }
    // Has to follow the step, because obj_save_as_default takes its values from the stored object.
    if (form->save_default) obj_save_as_default(p, id);
    obj_relayout_clusters(p, id);
    // Comes last, after the work on the object is done; id is a copy, so it does not depend on the
    // mark.
    mark_unmark_all(p);
    return true;
}

}  // namespace vp
