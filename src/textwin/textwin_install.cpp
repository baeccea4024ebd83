#include "textwin/textwin_install.h"

#include "commands/text_commands_service.h"
#include "files/furniture_service.h"
#include "files/text_file_window_service.h"
#include "textwin/context.h"
#include "textwin/insert_dialog.h"
#include "textwin/text_windows.h"

namespace vp {

namespace {

class TextWindows : public TextFileWindowService, public TextCommandsService {
public:
    explicit TextWindows(TextwinContext& p) : p_(p) {}
    ~TextWindows() override {
        if (p_.services.text_file_windows == this) p_.services.text_file_windows = nullptr;
        if (p_.services.text_commands == this) p_.services.text_commands = nullptr;
    }

    void tw_open(uint16_t obj_id, const std::string& file_name, int32_t kind) override {
        vp::tw_open(p_, obj_id, file_name, kind);
    }
    // The rich text window is not built yet.
    void rich_open(uint16_t, const std::string&, int32_t) override {
        if (FurnitureService* f = p_.services.furniture) f->status_show_text("not built yet: Open RichText");
    }
    bool tw_open_insert_dialog(QWidget* parent) override { return vp::tw_open_insert_dialog(p_, parent); }
    void tw_insert_text(const std::string& text) override { vp::tw_insert_text(p_, text); }

private:
    TextwinContext& p_;
};

}  // namespace

std::shared_ptr<void> textwin_install(TextwinContext& p) {
    auto installed = std::make_shared<TextWindows>(p);
    if (!p.services.text_file_windows) p.services.text_file_windows = installed.get();
    if (!p.services.text_commands) p.services.text_commands = installed.get();
    return installed;
}

}  // namespace vp
