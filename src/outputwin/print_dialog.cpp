#include "outputwin/print_dialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>

#include <array>
#include <charconv>

#include "dialogs/dialog_registry.h"
#include "files/file_dialogs.h"
#include "files/write_questions.h"
#include "output/print_layout.h"
#include "outputwin/context.h"
#include "outputwin/print_device.h"
#include "outputwin/print_job.h"
#include "platform/choosers.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "properties/outside_services.h"
#include "store/held_params.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/view_service.h"
#include "util/errors.h"
#include "view/view_events.h"
#include "view/view_paint.h"
#include "view/view_position.h"
#include "view/view_redraw.h"
#include "view/window_readers.h"

namespace vp {

namespace {

constexpr const char* scale_message = "Must be 1 to 275";
constexpr const char* fit_message = "Fit does not work for multi-level diagram";
constexpr int32_t scale_fit_below = 10;
constexpr std::string_view pdf_chooser_title = "Print to File";
constexpr std::string_view small_print_question =
    "At this scale the texts of the diagram print less than 1 mm high, too small to read. Print all the same?";
// Characters smaller than a millimetre (about 3 points) cannot be read.
constexpr double readable_text_mm = 1.0;

void set_zoom(OutputwinContext& p, int32_t percent) {
    view_scroll_command(p, pos_field_zoom, scroll_set, percent);  // repaints the view
}

void show_zoom(OutputwinContext& p, Dialog& win) {
    const int32_t zoom = view_get_position(p).zoom_percent;
    if (zoom >= 1 && zoom <= print_scale_max) win.select(print_scale_box, zoom - 1);
    else win.set_text(print_scale_box, std::to_string(zoom));
}

std::optional<int32_t> whole_number(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The PDF a print writes: the file named in Print Setup, else one chosen now
// (offered as the document's name with ".pdf"). Empty when cancelled.
std::string pdf_file_name(OutputwinContext& p, const std::string& document) {
    QFileInfo doc(path_to_qstring(document));
    const std::string offered = path_from_qstring(doc.absolutePath() + "/" + doc.completeBaseName() + ".pdf");
    FileChoice choice;
    choice.kind = FileChoice::Kind::save;
    choice.title = std::string(pdf_chooser_title);
    choice.filters = {{"PDF Files(*.pdf)", "*.pdf"}};
    choice.initial_name = "*.pdf";
    choice.directory = offered;
    return file_choosers(p).choose_file(choice).value_or(std::string());
}

// Whether the user, told that the print is too small to read, chooses to
// print all the same; true when it is not too small.
bool print_readable_or_wanted(OutputwinContext& p, PrintDevice& device, int32_t layout) {
    const PartPlacement at = print_part_placement(layout, 1);
    const std::optional<int32_t> pixels =
        view_printed_font_pixels(p, device.page_size(), PagePlacement{at.magnification, at.x_shift, at.y_shift});
    const int32_t dpi = device.resolution();
    if (!pixels || dpi <= 0 || *pixels * 25.4 / dpi >= readable_text_mm) return true;
    return msgbox_ask("Print", small_print_question, MsgIcon::exclamation, MsgButtons::ok_cancel) == msg_answer_ok;
}

// Prints from the dialog; true when the dialog is to close.
bool print_now(OutputwinContext& p, Dialog& win) {
    PrintDevice* device = p.services.print_device;
    const std::optional<CurrentDocument> doc = file_current_document(p);
    if (!doc) {
        msgbox_note("There is no document to print");
        return true;
    }
    if (!device) return true;
    const int32_t copies = win.selected_index(print_copies_list).value_or(0) + 1;
    const int32_t layout = win.selected_index(print_parts_list).value_or(0);
    if (!print_readable_or_wanted(p, *device, layout)) return false;
    // A name chosen for this print only is forgotten after it.
    bool named_now = false;
    if (device->writes_file() && device->file_name().empty()) {
        const std::string name = pdf_file_name(p, doc->name);
        // The chooser leaves the question about an earlier file to us.
        if (name.empty() || !file_ask_replace(pdf_chooser_title, name)) return false;
        device->set_file_name(name);
        named_now = true;
    }
    const int32_t total = copies * print_page_count(layout);
    // The cancel box takes every key and click while the job runs: the
    // events processed during a page reach it alone, so nothing changes the
    // document or the view while they are printed.
    QProgressDialog cancel_box("Printing " + path_to_qstring(doc->name), "Cancel", 0, total, &win);
    cancel_box.setWindowTitle("Print");
    cancel_box.setWindowModality(Qt::ApplicationModal);
    cancel_box.setMinimumDuration(0);
    int32_t shown_page = 0;
    const PrintOutcome outcome = print_job(p, *device, copies, layout, doc->name, [&](int32_t page, int32_t) {
        if (page != shown_page) {
            shown_page = page;
            cancel_box.setLabelText("Printing page " + QString::number(page) + " of " + QString::number(total));
            cancel_box.setValue(page - 1);
        }
        // While a page is drawn: the box and the windows answer, and another
        // program's requests wait until the print is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        return !cancel_box.wasCanceled();
    });
    cancel_box.reset();
    if (named_now) device->set_file_name({});
    if (outcome.unwritten) {
        // A file that could not be written is reported as every failed save is.
        dlgs_error_utf8("Saving %s", outcome.unwritten->name, outcome.unwritten->err_no);
        return false;
    }
    if (!outcome.ok) {
        msgbox_error_utf8(outcome.message);
        return false;
    }
    return true;
}

}  // namespace

void print_set_orientation(OutputwinContext& p, bool landscape) {
    if (PrintDevice* d = p.services.print_device; d && !d->page_size().isEmpty()) d->set_landscape(landscape);
}

bool print_dialog(OutputwinContext& p, QWidget* parent) {
    if (menu_is_checked(p, mid_start_slideshow)) app_send_menu_command(p, mid_close_windows);
    if (dlgs_modeless_open(p, dlg_print) || dlgs_modeless_open(p, dlg_zoom)) return false;
    const bool portrait = doc_get_param(p.doc, param_print_portrait) == 1;
    print_set_orientation(p, !portrait);
    p.print_preview = PrintPreview{};
    p.print_preview.open = true;
    view_invalidate(p);
    Dialog* d = dialog_open_modeless(
        parent, dlg_print,
        {
            field::radiobuttongroup(print_portrait_button, print_landscape_button,
                                    portrait ? print_portrait_button : print_landscape_button),
            field::listedit(print_scale_box, dlgs_number_list(1, print_scale_max, 1), ""),
            field::checkbox(print_invert_check, menu_is_checked(p, mid_invert) != 0),
            field::checkbox(print_white_check, true),
            field::listbutton(print_copies_list, dlgs_number_list(1, print_max_copies, 1), 0),
            field::listbutton(print_parts_list, {"1x1", "2x1", "1x2", "2x2", "3x3"}, 0),
        },
        [c = &p](Dialog& win, const Event& e) { return dlg_print_eh(*c, win, e); });
    if (!d) p.print_preview = PrintPreview{};
    return d != nullptr;
}

namespace {

// The preview takes the page's settings; Print stays greyed without a
// printer. The zoom and the inverted colours it shows are the dialog's:
// every ending gives back those found, and until then the document holds
// them (store/held_params.h).
void on_print_create(OutputwinContext& p, Dialog& win) {
    doc_hold_params(p, dlg_print, std::array{param_zoom_percent, param_invert_colours});
    PrintPreview& preview = p.print_preview;
    preview.open = true;
    const ViewPosition at = view_get_position(p);
    preview.origin = PreviewOrigin{menu_is_checked(p, mid_invert) != 0, at.zoom, at.level, at.x, at.y};
    print_apply_scale(p, doc_get_param(p.doc, param_print_scale));
    show_zoom(p, win);
    if (PrintDevice* d = p.services.print_device; !d || d->page_size().isEmpty()) win.enable(print_print_button, false);
}

// A setting of the page changed: the preview shows it at once. False when
// e changes none.
bool change_setting(OutputwinContext& p, Dialog& win, const Event& e) {
    PrintPreview& preview = p.print_preview;
    if (e.is_clicked(print_invert_check)) {
        app_send_menu_command(p, mid_invert);
        return true;
    }
    if (e.is_clicked(print_white_check)) {
        preview.white_background = win.is_checked(print_white_check);
        view_invalidate(p);
        return true;
    }
    if (e.is_chosen(print_parts_list)) {
        preview.layout = win.selected_index(print_parts_list).value_or(0);
        view_invalidate(p);
        return true;
    }
    if (e.is_chosen(print_scale_box)) {
        if (const std::optional<int> i = win.selected_index(print_scale_box)) set_zoom(p, *i + 1);
        return true;
    }
    if (e.is_edited(print_scale_box)) {
        print_scale_typed(p, win);
        return true;
    }
    if (e.is_clicked(print_portrait_button) || e.is_clicked(print_landscape_button)) {
        print_set_orientation(p, e.control_id == print_landscape_button);
        view_invalidate(p);
        return true;
    }
    return false;
}

// Print, Fit, Help and OK. False when e is none of them.
bool press_button(OutputwinContext& p, Dialog& win, const Event& e) {
    if (e.is_clicked(print_print_button)) {
        if (!print_now(p, win)) return true;
        print_store_settings(p, win);
        print_restore_view(p, win);
        win.end(1);
        return true;
    }
    if (e.is_clicked(print_fit_button)) {
        if (doc_get_param(p.doc, param_lower_levels_count) > 0) {
            msgbox_note(fit_message);
            return true;
        }
        view_send(p, vev_zoom_to_fit, 1);
        show_zoom(p, win);
        return true;
    }
    if (e.is_clicked(print_help_button)) {
        p.services.help->help_show_topic(print_help_topic);
        return true;
    }
    if (e.is_clicked(1)) {
        print_store_settings(p, win);
        print_restore_view(p, win);
        win.end(1);
        return true;
    }
    return false;
}

}  // namespace

bool dlg_print_eh(OutputwinContext& p, Dialog& win, const Event& e) {
    if (e.kind == e_create) {
        on_print_create(p, win);
        return true;
    }
    if (change_setting(p, win, e) || press_button(p, win, e)) return true;
    if (e.is_clicked(2) || e.kind == e_closerequest) {
        print_restore_view(p, win, true);
        return false;  // the default processing closes the dialog
    }
    if (e.kind == e_destroy) {
        p.print_preview = PrintPreview{};
        doc_release_params(p, dlg_print);
        view_invalidate(p);
        return true;
    }
    return false;
}

void print_apply_scale(OutputwinContext& p, int32_t scale) {
    if (scale < scale_fit_below) view_send(p, vev_zoom_to_fit, 1);
    else set_zoom(p, scale);
}

void print_scale_typed(OutputwinContext& p, Dialog& win) {
    const std::optional<int32_t> n = whole_number(win.text(print_scale_box));
    if (!n || *n < 1 || *n > print_scale_max) {
        msgbox_error(scale_message);
        return;
    }
    set_zoom(p, *n);
}

void print_store_settings(OutputwinContext& p, Dialog& win) {
    doc_set_param(p, param_print_scale, view_get_position(p).zoom_percent);
    doc_set_param(p, param_print_portrait, win.is_checked(print_portrait_button) ? 1 : 0);
}

void print_restore_view(OutputwinContext& p, Dialog& win, bool cancelled) {
    std::optional<PreviewOrigin> origin = p.print_preview.origin;
    p.print_preview.origin.reset();
    if (!origin) {
        view_invalidate(p);
        return;
    }
    // (On another level than the one it opened on, the view keeps its place
    // there.)
    if (cancelled && view_get_position(p).level == origin->level) {
        view_scroll_command(p, pos_field_x, scroll_thumb_position, origin->x);
        view_scroll_command(p, pos_field_y, scroll_thumb_position, origin->y);
    }
    view_scroll_command(p, pos_field_zoom, scroll_thumb_position, origin->zoom);
    const bool inverted = win.is_checked(print_invert_check);
    if (inverted != origin->inverted) app_send_menu_command(p, mid_invert);
    else view_invalidate(p);
}

}  // namespace vp
