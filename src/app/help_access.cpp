#include "app/help_access.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWhatsThis>

#include "app/program.h"
#include "formats/codec.h"
#include "formats/data_limits.h"
#include "platform/dialogs.h"
#include "platform/event_target.h"
#include "platform/window_help.h"
#include "app/help_viewer.h"
#include "util/errors.h"
#include "util/paths.h"
#include "util/tool_tip.h"
#include "view/window_readers.h"

namespace vp {

namespace {

constexpr std::string_view help_folder = "help";
constexpr int native_help_message = 83;

void hide_tip(Program& p) {
    p.services.tool_tip->tip_hide();
}

}  // namespace

int32_t help_context_of(const HelpData& data, int32_t control_id) {
    for (const HelpContextRangeRec& r : data.ranges.each())
        if (control_id >= r.first && control_id <= r.last) return r.context + (r.step ? control_id - r.first : 0);
    const HelpContextRec* c = data.contexts.first([=](const HelpContextRec& r) { return r.control == control_id; });
    return c ? c->context : 0;
}

HelpAccess::HelpAccess(Program& p) : prog_(p) {
    if (qApp) qApp->installEventFilter(this);
}

HelpAccess::~HelpAccess() {
    if (qApp) qApp->removeEventFilter(this);
}

const HelpData& HelpAccess::data() {
    if (!data_) {
        data_.emplace();
        // Each data file: the user's own copy, else the shipped one. A file
        // that cannot be read leaves what was read before it; one refused as
        // too large is named.
        for (std::string_view f : {help_topics_file, help_keywords_file, help_contexts_file}) {
            const std::string path = file_program_read_path(prog_, std::string(help_folder) + "/" + std::string(f));
            try {
                help_read_file(path, *data_);
            } catch (const FactError& e) {
                if (e.number() == file_err_too_large) dlgs_file_error("Loading %s", path, e);
            }
        }
    }
    return *data_;
}

HelpViewer* HelpAccess::open_viewer(QWidget* over) {
    if (!viewer_) {
        std::vector<std::string> folders{file_program_dir_path(prog_, help_folder)};
        if (!prog_.shipped_dir.empty()) folders.push_back(prog_.shipped_dir + "/" + std::string(help_folder));
        viewer_.reset(new HelpViewer(folders, data(), [this](int64_t card) {
            // The card's number reaches the main window as a message.
            if (EventTarget* w = event_target_of(app_main_window(prog_))) {
                Event e = Event::of(e_native);
                e.user_code = 82;
                e.control_id = 16;
                e.user_param = card;
                w->deliver(e);
            }
        }));
        viewer_->setWindowIcon(QApplication::windowIcon());
        help_set_window_topic(viewer_.get(), help_topic_help_window);
    }
    // Over a modal dialog the help window belongs to the dialog, so that it
    // can be used while the dialog is open; it is set free when the dialog
    // closes.
    auto* dialog = qobject_cast<QDialog*>(over);
    if (dialog && dialog->isModal() && viewer_->parentWidget() != dialog) {
        viewer_->setParent(dialog, Qt::Window);
        QPointer<HelpViewer> v = viewer_.get();
        connect(dialog, &QDialog::finished, viewer_.get(), [v] {
            if (!v) return;
            const bool shown = v->isVisible();
            v->setParent(nullptr, Qt::Window);
            if (shown) v->show();
        });
    }
    return viewer_.get();
}

void HelpAccess::help_show_topic(int32_t topic) { show_topic(topic); }

bool HelpAccess::show_topic(int32_t topic) {
    if (!app_main_window(prog_)) return false;
    open_viewer(QApplication::activeModalWidget())->show_topic(topic);
    hide_tip(prog_);
    return true;
}

bool HelpAccess::show_keyword(const std::string& keyword) {
    if (!app_main_window(prog_)) return false;
    open_viewer(QApplication::activeModalWidget())->show_keyword(keyword);
    hide_tip(prog_);
    return true;
}

bool HelpAccess::context_popup(int64_t request) {
    const int32_t dialog_id = int32_t(request / 65536);
    const int32_t control = int32_t(request % 65536);
    if (dialog_id <= 0) return false;
    const HelpData& d = data();
    const int32_t context = help_context_of(d, control);
    QWidget* focus = QApplication::focusWidget();
    if (const HelpPopupRec* text = d.popups.first([=](const HelpPopupRec& r) { return r.context == context; });
        text && focus)
        QWhatsThis::showText(focus->mapToGlobal(QPoint(0, focus->height())), to_qstring(text->text), focus);
    if (const HelpDialogRec* page = d.dialogs.first([=](const HelpDialogRec& r) { return r.dialog == dialog_id; }))
        open_viewer(QApplication::activeModalWidget())->show_topic(page->topic);
    return true;
}

void HelpAccess::quit() {
    if (viewer_) viewer_->close();
}

bool HelpAccess::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    if (Dialog* dialog = Dialog::of(w->window())) {
        if (type == QEvent::ShortcutOverride) return false;
        dialog_help(*dialog);
        return true;
    }
    // A window with a page of its own opens it; the main window leaves F1 to
    // its Help Topics.
    const int32_t topic = help_window_topic(w);
    if (topic == 0) return false;
    if (type == QEvent::ShortcutOverride) {
        // Claimed before the window's Help Topics takes it, so that the key
        // press comes.
        event->accept();
        return true;
    }
    show_topic(topic);
    return true;
}

void HelpAccess::dialog_help(Dialog& dialog) {
    // The control that has the focus, or the dialog as a whole.
    int32_t control = 0;
    for (QWidget* f = QApplication::focusWidget(); f && !control && f != &dialog; f = f->parentWidget())
        for (int id : dialog.control_ids())
            if (dialog.control(id) == f) control = id;
    // The dialog passes the request on to the main window.
    if (EventTarget* main = event_target_of(app_main_window(prog_))) {
        Event e = Event::of(e_native);
        e.user_code = native_help_message;
        e.user_param = help_request(dialog.resource_id(), control);
        main->deliver(e);
    } else {
        context_popup(help_request(dialog.resource_id(), control));
    }
}

void help_show_topic(Program& p, int32_t topic) {
    p.services.help_access->show_topic(topic);
}

void help_show_keyword(Program& p, const std::string& keyword) {
    p.services.help_access->show_keyword(keyword);
}

}  // namespace vp
