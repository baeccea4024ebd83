/*
 * Connects the text windows to the rest of the program. One adapter object implements four service
 * interfaces and can stand in four slots of the context; its methods pass calls on to the plain or
 * the rich window code, where needed choosing by which lookup recognises the window. The caller's
 * handle owns the adapter, and releasing it empties the slots it holds. The two menu rows capture
 * the context instead, so they do not depend on the adapter.
 */
#include "textwin/textwin_install.h"

#include <QDate>

#include "files/text_file_window_service.h"
#include "formats/command_ids.h"
#include "sequence/rich_export_service.h"
#include "store/rich_copy_service.h"
#include "textwin/context.h"
#include "textwin/insert_dialog.h"
#include "textwin/hyper_editor.h"
#include "textwin/rich_events.h"
#include "textwin/rich_export.h"
#include "textwin/rich_open.h"
#include "textwin/rich_window.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "util/command_table.h"
#include "util/readers.h"
#include "view/text_window_service.h"

namespace vp {

namespace {

class TextWindows : public TextFileWindowService,
                    public RichCopyService,
                    public RichExportService,
                    public TextWindowService {
public:
    explicit TextWindows(TextwinContext& p) : p_(p) {}
    ~TextWindows() override {
        // A slot is cleared only if it still points here, so a service put there by someone else
        // stays.
        if (p_.services.text_file_windows == this) p_.services.text_file_windows = nullptr;
        if (p_.services.rich_copy == this) p_.services.rich_copy = nullptr;
        if (p_.services.rich_export == this) p_.services.rich_export = nullptr;
        if (p_.services.text_windows == this) p_.services.text_windows = nullptr;
    }

    void tw_open(uint16_t obj_id, const std::string& file_name, int32_t kind) override {
        // The vp:: qualifier reaches the free function, which the member of the same name hides;
        // its success answer is dropped.
        vp::tw_open(p_, obj_id, file_name, kind);
    }
    bool tw_caret_to_end(QWidget* window) override {
        TextWindow* w = tw_window_of(window);
        // Rich windows end here too, as the lookup finds plain windows only.
        if (!w) return false;
        w->editor().moveCursor(QTextCursor::End);
        w->editor().ensureCursorVisible();
        return true;
    }
    void rich_open(uint16_t obj_id, const std::string& source, int32_t mode) override {
        vp::rich_open(p_, obj_id, source, mode);
    }
    TwCloseAnswer tw_close_question(QWidget* window) override {
        if (TextWindow* t = tw_window_of(window)) return vp::tw_close_question(p_, *t);
        if (RichWindow* r = rich_window_of(window)) return vp::rich_close_question(p_, *r);
        return TwCloseAnswer::nothing_to_ask;
    }
    TwCloseWrite tw_close_write(QWidget* window) override {
        if (TextWindow* t = tw_window_of(window)) return vp::tw_close_write(p_, *t);
        if (RichWindow* r = rich_window_of(window)) return vp::rich_close_write(*r);
        // A window that is neither plain nor rich has nothing to write, which counts as success.
        return TwCloseWrite::written;
    }
    void tw_close_discard(QWidget* window) override {
        if (TextWindow* t = tw_window_of(window)) t->editor().clear_modified();
        if (RichWindow* r = rich_window_of(window)) r->control().document()->setModified(false);
    }
    std::optional<std::string> rich_copy_text(uint16_t id) override { return vp::rich_copy_text(p_, id); }
    bool export_rich_text_file(const std::string& name) override { return vp::export_rich_text_file(p_, name); }
    void view_raise_text_windows() override { tw_raise_all(p_); }

private:
    TextwinContext& p_;
};

}  // namespace

std::shared_ptr<void> textwin_install(TextwinContext& p, CommandTable& menu) {
    // The void handle keeps the deleter of the real type, so the destructor above runs when the
    // last copy is released.
    auto installed = std::make_shared<TextWindows>(p);
    // A slot already filled keeps its service, and this object then serves only the remaining
    // ones.
    if (!p.services.text_file_windows) p.services.text_file_windows = installed.get();
    if (!p.services.rich_copy) p.services.rich_copy = installed.get();
    if (!p.services.rich_export) p.services.rich_export = installed.get();
    if (!p.services.text_windows) p.services.text_windows = installed.get();
    menu.fill("textwin", mid_insert,
              [&p](int32_t) { return outcome(tw_open_insert_dialog(p, util_main_window(p.registry))); });
    menu.fill("textwin", mid_insert_date, [&p](int32_t) {
        const QDate today = QDate::currentDate();
        // The command counts as handled even when no text window has the focus; tw_insert_text
        // tells the user then.
        tw_insert_text(p, tw_date_text(today.year(), today.month(), today.day()));
        return ClauseOutcome::handled;
    });
    return installed;
}

}  // namespace vp
