/*
 * Connects the appearance functions to the service slots and menu rows of the application. One
 * object implements three services, puts itself into their slots when built and takes itself out
 * when destroyed. Its methods pass each call on to the free functions, together with the context
 * it was built on.
 */
#include "appearancewin/appearancewin_install.h"

#include "appearance/log_font.h"
#include "appearancewin/background_dialog.h"
#include "appearancewin/context.h"
#include "appearancewin/font_dialog.h"
#include "appearancewin/icon_browser.h"
#include "formats/command_ids.h"
#include "objects/font_service.h"
#include "objects/object_labels.h"
#include "properties/outside_services.h"
#include "store/appearance_service.h"
#include "util/command_table.h"
#include "util/readers.h"

namespace vp {

namespace {

// The fonts, the backgrounds and the icon library with their dialogs.
class Appearance : public FontService, public AppearanceService, public IconBrowserService {
public:
    explicit Appearance(AppearancewinContext& p) : p_(p) {
        auto& s = p.services;
        // A slot that is already filled keeps its service.
        if (!s.fonts) s.fonts = this;
        if (!s.appearance) s.appearance = this;
        if (!s.icon_browser) s.icon_browser = this;
    }
    ~Appearance() override {
        auto& s = p_.services;
        // Only a slot that still points here is cleared, so another object's service survives.
        if (s.fonts == this) s.fonts = nullptr;
        if (s.appearance == this) s.appearance = nullptr;
        if (s.icon_browser == this) s.icon_browser = nullptr;
    }

    QFont font_get(int32_t kind, int32_t mode) override { return font_qfont(vp::font_get(p_, kind, mode)); }

    void font_create_all() override { vp::font_create_all(p_); }

    // The browser opens on the caller's icon; on cancel it puts that number back and the caller
    // gets nothing.
    std::optional<int32_t> icon_choose_dialog(QWidget* parent, int32_t current) override {
        icon_set_current(p_, current);
        if (!vp::icon_choose_dialog(p_, parent)) return std::nullopt;
        return icon_current(p_);
    }

private:
    AppearancewinContext& p_;
};

}  // namespace

std::shared_ptr<void> appearancewin_install(AppearancewinContext& p, CommandTable& menu) {
    // The menu handlers hold a reference to the context, so it must outlive them.
    menu.fill("appearancewin", mid_background,
              [&p](int32_t) { return outcome(bg_dialog(p, util_main_window(p.registry))); });
    menu.fill("appearancewin", mid_fonts, [&p](int32_t) {
        font_dialog(p, util_main_window(p.registry));
        return ClauseOutcome::handled;
    });
    return std::make_shared<Appearance>(p);
}

}  // namespace vp
