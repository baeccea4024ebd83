#include "store/load.h"

#include <QCoreApplication>
#include <QStringList>

#include <unordered_map>
#include <vector>

#include "app/program.h"
#include "app/shell_service.h"
#include "appearance/appearance_service.h"
#include "files/changed_flag.h"
#include "files/file_names.h"
#include "furniture/furniture_service.h"
#include "furniture/menu_state.h"
#include "marking/unmark.h"
#include "platform/codec.h"
#include "platform/message_box.h"
#include "store/access.h"
#include "store/params.h"
#include "store/save.h"
#include "util/errors.h"
#include "util/sound.h"
#include "util/strings.h"
#include "view/view_service.h"
#include "view/view_window_service.h"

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

bool doc_consult_file(Program& p, const std::string& path) {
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
        dlgs_error("Loading %s", path, e.number());
        return false;
    }
}

int32_t doc_convert_old_format(Program& p, int32_t version, const std::string& path) {
    if (path.find(untitled_name) != std::string::npos || version >= format_release_current) return 0;
    msgbox_note("File " + path + " will be converted to Vornmind format");
    file_set_document_changed(p);
    doc_convert_links(p);
    doc_convert_shapes(p);
    return 1;
}

// Each pass takes every record of the table once, in table order, converts
// it and appends the result, so the converted records keep their order.
// The pass counts the records rather than stopping at an end marker, so
// that a stray record with ids 0 in a file cannot end it early.
void doc_convert_links(Program& p) {
    auto& t = p.doc.b;
    for (size_t n = t.size(); n > 0; --n) {
        BRec r = *t.first();
        t.remove_this(t.first());
        int32_t route = r.route_style / 256;
        int32_t style = r.route_style % 256;
        uint32_t flags = uint32_t(r.flags);
        if (style == 6) {
            flags |= link_flag_thick;
            style = 0;
        }
        if (route == 5 || route == 6) {
            flags |= 0x2000;
            flags &= ~uint32_t(0x4000);
        }
        r.flags = int32_t(flags & 0xFFFF);
        r.route_style = route * 256 + style;
        t.append(std::move(r));
    }
    t.remove_all([](const BRec& r) { return r == BRec{}; });
}

void doc_convert_shapes(Program& p) {
    const int32_t arc1 = doc_get_param(p.doc, param_convert_a);
    const int32_t arc2 = doc_get_param(p.doc, param_convert_b);
    auto& t = p.doc.s;
    for (size_t n = t.size(); n > 0; --n) {
        SRec r = *t.first();
        t.remove_this(t.first());
        int32_t curve = r.kind == 23 ? arc1 : r.kind == 9 ? arc2 : 0;
        r.curve_colour = uint16_t(uint32_t(curve * 256 + int32_t(r.curve_colour)) & 0xFFFF);
        t.append(std::move(r));
    }
    t.remove_all([](const SRec& r) { return r == SRec{}; });
}

void doc_pack_points(Program& p) {
    // Each group of points of one symbol, level and colour is cut, in list
    // order, into runs of 80; a run begins where its first point stood, and
    // holds its points newest first.
    struct Open {
        size_t run = 0;
        int32_t count = 0;
    };
    struct KeyHash {
        size_t operator()(const std::tuple<int32_t, int32_t, int32_t>& k) const {
            auto [a, b, c] = k;
            return std::hash<uint64_t>()((uint64_t(uint32_t(a)) << 40) ^ (uint64_t(uint32_t(b)) << 20) ^ uint32_t(c));
        }
    };
    std::vector<XRec> runs;
    std::unordered_map<std::tuple<int32_t, int32_t, int32_t>, Open, KeyHash> open;
    for (const XYRec& pt : p.doc.xy.each()) {
        auto key = std::make_tuple(pt.shape, pt.level, pt.colour);
        auto it = open.find(key);
        if (it == open.end() || it->second.count == points_per_run) {
            runs.push_back(XRec{pt.shape, pt.level, pt.colour, 0, {}});
            it = open.insert_or_assign(key, Open{runs.size() - 1, 0}).first;
        }
        XRec& run = runs[it->second.run];
        run.coords.push_back(pt.x);
        run.coords.push_back(pt.y);
        ++it->second.count;
    }
    p.doc.xy.clear();
    for (XRec& run : runs) {
        // Newest point first: reverse the pairs.
        auto& c = run.coords;
        for (size_t i = 0, j = c.size() - 2; i < j; i += 2, j -= 2) {
            std::swap(c[i], c[j]);
            std::swap(c[i + 1], c[j + 1]);
        }
        p.doc.x.append(std::move(run));
    }
}

void doc_unpack_points(Program& p) {
    auto& runs = p.doc.x;
    while (const XRec* r = runs.first()) {
        XRec run = *r;
        runs.remove_this(r);
        // A lone number at the end has no partner and is dropped.
        for (size_t i = 0; i + 1 < run.coords.size(); i += 2)
            p.doc.xy.append(XYRec{run.shape, run.level, run.coords[i], run.coords[i + 1], run.colour});
    }
}

void doc_sync_menu_check(Program& p, int32_t key, int32_t menu_item, int32_t sense) {
    if (key == param_invert_colours) {
        // The Invert command switches the inversion and its check mark.
        int32_t v = doc_get_param(p.doc, param_invert_colours) != 0 ? 1 : 0;
        if (v != menu_is_checked(p, menu_item_invert) && p.services.shell)
            p.services.shell->app_send_menu_command(menu_item_invert);
        return;
    }
    int32_t v = doc_get_param(p.doc, key) != 0 ? 1 : 0;
    menu_check(p, menu_item, sense == 1 ? v : 1 - v);
}

void doc_sync_menu_checks(Program& p) {
    menu_check(p, menu_item_sequence_shown, 0);
    doc_sync_menu_check(p, param_invert_colours, menu_item_invert, 1);
    doc_sync_menu_check(p, param_links_hidden, menu_item_links_hidden, 1);
    doc_sync_menu_check(p, param_file_locked, menu_item_lock, 1);
    doc_sync_menu_check(p, param_points_show_xy, menu_item_points_show_xy, 1);
}

DocOpenResult doc_open_document(Program& p, const std::string& name) {
    // 1. The closing effect of the document being left.
    if (p.services.appearance) p.services.appearance->bg_set_mapping(doc_get_param(p.doc, param_closing_effect));

    // 2. Resolve the name. A new untitled document has no file yet: it is
    // opened as it is named, without a report that it cannot be found.
    std::string path;
    const std::string normal = file_normalize_name(name);
    if (is_untitled_path(normal) && !file_exists(normal)) {
        path = file_is_absolute(normal) ? normal : file_program_dir_path(p, normal);
    } else {
        std::optional<std::string> found = file_find_file(p, name);
        if (!found) {
            // When the current document already bears this name (given on the
            // command line or kept from the last run), the document in memory
            // is not that file: saving under the name asks first.
            const std::optional<CurrentDocument> cur = file_current_document(p);
            if (cur && cur->name == name && file_exists(normal)) p.doc_file.incomplete_read = normal;
            return DocOpenResult::not_found;
        }
        path = *found;
    }

    // 3. Empty the document and what belongs to it.
    p.doc.clear();
    p.view_state.ref1.clear();
    p.view_state.ref2.clear();
    p.view_state.prev_lev.clear();
    mark_unmark_all(p);
    p.undo.can_undo.clear();
    p.undo.can_redo.clear();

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
    if (p.services.appearance) p.services.appearance->font_create_all();
    doc_sync_menu_checks(p);
    // 10.
    doc_unpack_points(p);
    // 11 - 14: status window, zoom, toolbar colour and toolbox.
    FurnitureService* furniture = p.services.furniture;
    if (furniture) furniture->status_refresh(2, 0);
    if (p.services.view) p.services.view->view_scroll_command(11, 24, doc_get_param(p.doc, param_zoom_percent));
    if (furniture) {
        furniture->tbar_take_document_colour();
        furniture->toolbox_select(4, doc_get_param(p.doc, param_current_object_kind));
        furniture->toolbox_select(5, doc_get_param(p.doc, param_current_link_kind));
        furniture->toolbox_select(3, doc_get_param(p.doc, param_current_point_symbol) + 1);
    }
    // 15. Level 1 with the diagram's origin in view.
    view_goto_point(p, 0, 0, 1);
    // 16. The opening sound.
    const std::string sound = doc_get_value(p.doc, value_opening_sound);
    if (!sound.empty() && p.services.view_window && p.services.view_window->view_has_slideshow_effects())
        util_play_sound(sound);
    // 17. A converted document asks to be saved.
    file_clear_document_changed(p);
    if (converted == 1) file_set_document_changed(p);
    return DocOpenResult::loaded;
}

std::optional<std::string> doc_open_command_line_file(Program& p, std::string_view args) {
    if (!args.empty()) {
        // A relative name means the folder the program was started in.
        std::string name = file_absolute_from_current(util_strip_suffix(util_strip_prefix(args, "\""), "\""));
        if (file_exists(name) && util_ascii_lower(name).find(".vrn") != std::string::npos) {
            if (!file_rename_current(p, name)) file_make_current(p, 0, name);
            return name;
        }
    }
    std::optional<CurrentDocument> cur = file_current_document(p);
    if (!cur) return std::nullopt;
    return cur->name;
}

std::optional<std::string> doc_open_command_line_file(Program& p) {
    QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    if (!args.isEmpty()) args.removeFirst();
    return doc_open_command_line_file(p, from_qstring(args.join(' ')));
}

}  // namespace vp
