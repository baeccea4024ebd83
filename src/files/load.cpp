#include "files/load.h"

#include <QFileInfo>

#include <limits>
#include <unordered_map>
#include <vector>

#include "files/context.h"
#include "files/file_names.h"
#include "files/furniture_service.h"
#include "files/save.h"
#include "formats/codec.h"
#include "platform/message_box.h"
#include "formats/whole_file.h"
#include "store/access.h"
#include "store/appearance_service.h"
#include "store/slideshow_service.h"
#include "store/changed_flag.h"
#include "store/convert.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/shell_service.h"
#include "store/unmark.h"
#include "store/view_requests.h"
#include "store/view_service.h"
#include "util/errors.h"
#include "util/strings.h"

namespace vp {

namespace {

constexpr std::string_view untitled_name = "untitled.vrn";

// The untitled document: a name whose file part is exactly "untitled.vrn".
bool is_untitled_path(std::string_view path) {
    const std::string n = file_normalize_name(path);
    return n == untitled_name || (n.size() > untitled_name.size() && n.ends_with(untitled_name) &&
                                  n[n.size() - untitled_name.size() - 1] == '/');
}

}  // namespace

bool doc_consult_file(FilesContext& p, const std::string& path) {
    if (path.empty()) {
        p.doc.clear();
        return true;
    }
    if (!file_exists(path)) {
        p.doc.append(PRec{param_background_colour, 1});
        if (is_untitled_path(path)) return true;
    }
    try {
        p.doc.consult(path);
        return true;
    } catch (const FactError& e) {
        dlgs_error_utf8("Loading %s", path, e.number());
        return false;
    }
}

int32_t doc_convert_old_format(FilesContext& p, int32_t version, const std::string& path) {
    if (path.find(untitled_name) != std::string::npos || version >= format_release_current) return 0;
    msgbox_note_utf8("File " + path + " will be converted to Vornpad format");
    doc_convert_links(p.doc);
    doc_convert_shapes(p.doc);
    return 1;
}

namespace {

// The file of the document name: a new untitled document has no file yet,
// it is opened as it is named, without a report that it cannot be found.
// Nothing when no file of the name is found.
std::optional<std::string> document_path(FilesContext& p, const std::string& name) {
    const std::string normal = file_normalize_name(name);
    if (is_untitled_path(normal) && !file_exists(normal))
        return file_is_absolute(normal) ? normal : file_program_dir_path(p, normal);
    std::optional<std::string> found = file_find_file(p, name);
    if (!found) {
        // When the current document already bears this name (given on the
        // command line or kept from the last run), the document in memory
        // is not that file: saving under the name asks first.
        const std::optional<CurrentDocument> cur = file_current_document(p);
        if (cur && cur->name == name && file_exists(normal)) p.doc_file.incomplete_read = normal;
    }
    return found;
}

// Empties the document and what belongs to it.
void empty_document(FilesContext& p) {
    p.doc.clear();
    p.view_state.ref1.clear();
    p.view_state.ref2.clear();
    p.view_state.prev_lev.clear();
    mark_unmark_all(p);
    p.undo.can_undo.clear();
    p.undo.can_redo.clear();
}

// The status window, the zoom, the toolbar's colour and the toolbox take
// the document's values; the view shows level 1 at the diagram's origin.
void show_document(FilesContext& p) {
    FurnitureService* furniture = p.services.furniture;
    if (p.services.view) p.services.view->view_scroll_command(pos_field_zoom, scroll_set, doc_get_param(p.doc, param_zoom_percent));
    if (furniture) {
        // Read before the first choice: each choice writes the toolbox's
        // tools back to the document.
        const int32_t object_kind = doc_get_param(p.doc, param_current_object_kind);
        const int32_t link_kind = doc_get_param(p.doc, param_current_link_kind);
        const int32_t symbol = doc_get_param(p.doc, param_current_point_symbol);
        furniture->tbar_take_document_colour();
        furniture->toolbox_select(4, object_kind);
        furniture->toolbox_select(5, link_kind);
        // The document keeps the point symbol one below the toolbox's number;
        // the largest number has no symbol after it and chooses none.
        if (symbol < std::numeric_limits<int32_t>::max()) furniture->toolbox_select(3, symbol + 1);
    }
    // Leaving the level the previous document showed remembers a place of
    // that document: it is forgotten, so that every level of this one
    // starts at its origin.
    view_goto_point(p, 0, 0, 1);
    p.view_state.prev_lev.clear();
}

}  // namespace

DocOpenResult doc_open_document(FilesContext& p, const std::string& name) {
    // 1. The closing effect of the document being left.
    p.services.slideshow->bg_closing_effect(doc_get_param(p.doc, param_closing_effect));

    // 2. Resolve the name.
    const std::optional<std::string> found = document_path(p, name);
    if (!found) return DocOpenResult::not_found;
    const std::string& path = *found;

    // Saves into the document's folder that a killed run left unfinished.
    remove_stale_save_temporaries(path_from_qstring(QFileInfo(path_to_qstring(path)).absolutePath()));

    // 3. Empty the document and what belongs to it.
    empty_document(p);

    // 4. Read the file. After a bad line the document holds what was read
    // before it; that file must not be overwritten without asking.
    const bool existed = file_exists(path);
    if (!doc_consult_file(p, path)) {
        if (existed) p.doc_file.incomplete_read = path;
        return DocOpenResult::incomplete;
    }
    if (!p.doc_file.incomplete_read.empty() && file_same_file(p.doc_file.incomplete_read, path))
        p.doc_file.incomplete_read.clear();

    // 5. Convert an older format.
    const int32_t converted = doc_convert_old_format(p, doc_get_param(p.doc, param_format_release), path);
    // 6. The plain-text cache of rich-text objects is rebuilt when needed.
    p.doc.drop_text.clear();
    // 7 - 9.
    doc_restart_backup_timer(p);
    p.services.appearance->font_create_all();
    doc_sync_menu_checks(p);
    // 10.
    doc_unpack_points(p.doc);
    // 11 - 15: status window, zoom, toolbar colour and toolbox; level 1.
    show_document(p);
    // 16. The opening sound.
    const std::string sound = doc_get_value(p.doc, value_opening_sound);
    if (!sound.empty()) p.services.slideshow->slideshow_opening_sound(path_from_stored(sound));
    // 17. The document as read is the one in its file; a converted document
    // asks to be saved.
    file_clear_document_changed(p);
    if (converted == 1) file_mark_document_changed(p);
    return DocOpenResult::loaded;
}

std::optional<std::string> doc_command_line_document(const std::string& given) {
    if (given.empty()) return std::nullopt;
    // A relative name means the folder the program was started in.
    std::string name = file_absolute_from_current(given);
    if (!file_exists(name) || !file_has_ending(name, ".vrn")) return std::nullopt;
    return name;
}

std::optional<std::string> doc_open_command_line_file(FilesContext& p, std::string_view args) {
    const std::string given = util_strip_suffix(util_strip_prefix(args, "\""), "\"");
    if (!given.empty() && !native_name_is_utf8(given)) {
        if (!p.doc_file.command_line_told) msgbox_note_utf8(path_not_utf8_note(given));
        p.doc_file.command_line_told = true;
    } else if (const std::optional<std::string> name = doc_command_line_document(given)) {
        if (!file_rename_current(p, *name)) file_make_current(p, 0, *name);
        return name;
    }
    std::optional<CurrentDocument> cur = file_current_document(p);
    if (!cur) return std::nullopt;
    return cur->name;
}

std::optional<std::string> doc_open_command_line_file(FilesContext& p) {
    return doc_open_command_line_file(p, p.doc_file.command_line);
}

}  // namespace vp
