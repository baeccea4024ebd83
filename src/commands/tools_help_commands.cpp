// The rest of the Tools menu (the editors, the Toolbar Editor, Recompute
// and Capture Bitmap) and the Help menu: the help topics, the web page, the
// mail message and About.
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>

#include "commands/command_clauses.h"
#include "commands/context.h"
#include "compute/critical_path.h"
#include "commands/object_commands.h"
#include "files/file_io.h"
#include "files/open.h"
#include "files/settings.h"
#include "files/text_file_window_service.h"
#include "platform/clipboard.h"
#include "platform/desktop_open.h"
#include "platform/draw_context.h"
#include "platform/message_box.h"
#include "properties/outside_services.h"
#include "store/access.h"
#include "store/current_document.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/unmark.h"
#include "util/errors.h"
#include "util/paths.h"
#include "util/run_time_error.h"
#include "view/view_events.h"
#include "view/view_redraw.h"
#include "view/view_widget.h"

namespace vp {

namespace {

inline constexpr int32_t tw_kind_source = 2;
inline constexpr int32_t tw_kind_text_file = 3;
inline constexpr int32_t tw_kind_dictionary = 5;
inline constexpr std::string_view open_failed_format = "Opening File (%s)";
inline constexpr std::string_view capture_failed = "The picture could not be put on the clipboard";
// What the desktop's refusal is reported as: the shell's "no association".
inline constexpr int open_failed_error = 10000 + 31;

// A plain text window on a file, through the text windows.
ClauseOutcome open_text_window(CommandsContext& p, const std::string& name, int32_t kind) {
    p.services.text_file_windows->tw_open(0, name, kind);
    return ClauseOutcome::handled;
}

ClauseOutcome put_picture(const QImage& image) {
    if (image.isNull() || !clip_set_bitmap(image)) msgbox_error(capture_failed);
    return ClauseOutcome::handled;
}

// Hands the address to the desktop, reporting a refusal as the shell's:
// at once, or when the desktop's program for it fails later.
void open_address(const std::string& shown, const std::string& url) {
    const auto report = [shown] { dlgs_error_utf8(open_failed_format, shown, open_failed_error); };
    if (!desktop_open_url(url, report)) report();
}

}  // namespace

ClauseOutcome cmd_hypertext_editor(CommandsContext& p, int32_t) {
    return open_text_window(p, file_program_dir_path(p, "untitled.txt"), tw_kind_text_file);
}

ClauseOutcome cmd_richtext_editor(CommandsContext& p, int32_t) {
    const std::string path = file_program_dir_path(p, "untitled.rtf");
    file_create_if_missing(path, "");
    if (!file_exists(path)) return ClauseOutcome::failed;
    file_open_by_type(p, path);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_source_editor(CommandsContext& p, int32_t) {
    const std::optional<CurrentDocument> doc = file_current_document(p);
    if (!doc) return ClauseOutcome::declined;
    return open_text_window(p, doc->name, tw_kind_source);
}

ClauseOutcome cmd_dictionary_editor(CommandsContext& p, int32_t) {
    const std::string name =
        file_get_setting_string(p, setting_dictionary, file_program_dir_path(p, "custdict.kba"));
    file_create_if_missing(name, "");
    if (!file_exists(name)) return ClauseOutcome::failed;
    QCoreApplication::processEvents();
    return open_text_window(p, name, tw_kind_dictionary);
}

// What the run writes to the document marks it and is repainted; an error
// ends the command with what was done up to it.
ClauseOutcome cmd_recompute(CommandsContext& p, int32_t) {
    const int32_t mode = doc_get_param(p.doc, param_compute_mode);
    const PertRun run = pert_compute(p, mode);
    if (run == PertRun::unknown_mode) return ClauseOutcome::failed;
    // The user who asks for a computation where none is set learns how to
    // set one; the Recomputes that follow edits and the Compute dialog do
    // not ask.
    if (run != PertRun::cancelled && mode == 0 && !doc_recompute_is_follow_up(p)) msgbox_note(pert_msg_computation_off);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_capture_window(CommandsContext& p, int32_t) {
    auto* view = dynamic_cast<ViewWidget*>(view_get_view_inst(p));
    if (!view) return ClauseOutcome::failed;
    // The view as it is shown, its frame and scroll bars included.
    return put_picture(view->grab().toImage());
}

ClauseOutcome cmd_capture_region(CommandsContext& p, int32_t) {
    auto* view = dynamic_cast<ViewWidget*>(view_get_view_inst(p));
    const SRec* region = doc_first_shape(p.doc, 0);
    if (!view || !region) return ClauseOutcome::declined;
    const int32_t left = std::min(region->left, region->right), right = std::max(region->left, region->right);
    const int32_t bottom = std::min(region->top, region->bottom), top = std::max(region->top, region->bottom);
    // The diagram is painted without marks before it is taken.
    mark_unmark_all(p);
    view_invalidate(p);
    QCoreApplication::processEvents();
    const Mapping& m = view->draw_context().mapping();
    const Pnt a = m.to_device(Pnt{left, top}), b = m.to_device(Pnt{right, bottom});
    const QRect device = QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)).normalized();
    return put_picture(view->client()->grab(device).toImage());
}

ClauseOutcome cmd_guard_mark_region(CommandsContext&, int32_t) {
    msgbox_note(msg_mark_region);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_help_topic(CommandsContext& p, int32_t id) {
    static constexpr int32_t topics[] = {0, 54, 85, 62, 38};  // Help Topics .. Glossary
    const int32_t i = id - mid_help_topics;
    if (i < 0 || i >= int32_t(std::size(topics))) return ClauseOutcome::declined;
    HelpTopicService* help = p.services.help;
    help->help_show_topic(topics[i]);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_open_web(CommandsContext& p, int32_t) {
    if (menu_is_checked(p, mid_start_slideshow)) return ClauseOutcome::handled;
    const std::string address = file_get_setting_string(p, setting_web, default_web);
    if (address.empty()) {
        dlgs_error("Filename is empty%s", "", 0);
        return ClauseOutcome::handled;
    }
    // Only a web page: the setting is handed to the browser and nothing else.
    if (!desktop_is_web_address(address)) {
        dlgs_error_utf8(open_failed_format, address, open_failed_error);
        return ClauseOutcome::handled;
    }
    open_address(address, address);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_mail(CommandsContext& p, int32_t) {
    if (menu_is_checked(p, mid_start_slideshow)) return ClauseOutcome::handled;
    const std::string address = file_get_setting_string(p, setting_email, default_email);
    const std::string text = "mailto:" + address;
    // One plain address, so that the setting cannot add recipients, headers
    // or a body to the message.
    if (!desktop_is_mail_address(address)) {
        dlgs_error_utf8(open_failed_format, text, open_failed_error);
        return ClauseOutcome::handled;
    }
    open_address(text, text);
    return ClauseOutcome::handled;
}

}  // namespace vp
