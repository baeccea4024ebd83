/*
 * Provides the furniture, menu settings and status port services on top of one shared
 * FurnitureContext. furniture_install fills only the slots still empty and returns a holder that
 * owns what it made. The slots are raw pointers, so the holder must be kept as long as the
 * services are used, and the context must outlive both. Calls through the furniture service go on
 * to free functions of the toolbar, toolbox, status window and label box, while two subscriptions
 * carry store and GUI changes to the status window.
 */
#include "furniture/furniture_install.h"

#include "files/furniture_service.h"
#include "files/menu_settings_service.h"
#include "formats/command_ids.h"
#include "furniture/context.h"
#include "furniture/label_box.h"
#include "furniture/message_queue.h"
#include "furniture/preference_dialog.h"
#include "furniture/status_events.h"
#include "furniture/status_ports.h"
#include "furniture/status_table.h"
#include "furniture/status_window.h"
#include "furniture/toolbar_window.h"
#include "furniture/toolbox_window.h"
#include "platform/menus.h"
#include "store/gui_events.h"
#include "store/notifier.h"
#include "store/view_service.h"
#include "util/command_table.h"
#include "util/readers.h"
#include "view/view_position.h"

namespace vp {

namespace {

class Furniture : public FurnitureService {
public:
    // The status window follows what the store announces, while this is the
    // installed furniture (a stand-in may take its place).
    explicit Furniture(FurnitureContext& p)
        : p_(p),
          follow_(p.notifier, change_items | change_level_range,
                  [this](uint32_t what, int32_t) {
                      if (p_.services.furniture != this) return;
                      // The bits are tested one by one, so an announcement that carries both
                      // refreshes both areas.
                      if (what & change_items) status_refresh(p_, status_area_counts, 0);
                      if (what & change_level_range) status_refresh(p_, status_area_level, view_get_position(p_).level);
                  }),
          follow_gui_(p.gui, gui_pointer | gui_zoom | gui_view_level, [this](uint32_t what, int32_t value) {
              if (p_.services.furniture != this) return;
              if (what & gui_pointer) status_refresh(p_, status_area_description, value);
              if (what & gui_zoom) status_refresh(p_, status_area_scale, zoom_whole_percent(value));
              if (what & gui_view_level) status_refresh(p_, status_area_level, value);
          }) {}

    // The vp:: prefix is needed where a method shares its name with the free function:
    // unqualified, the name would find the member instead.
    void status_show_text(const std::string& text) override { vp::status_show_text(p_, text); }
    void status_show_window_text(const void* window, const std::string& text) override {
        vp::status_show_text(p_, text, window);
    }
    void status_take_back_text(const void* window) override { vp::status_take_back_text(p_, window); }
    bool status_post_message(int32_t kind, ColourValue colour, const std::string& text, int32_t ref) override {
        return status_post(p_, kind, colour, text, ref);
    }
    void toolbox_select(int32_t group, int32_t value) override { toolbox_choose(p_, group, value); }
    void tbar_take_document_colour() override { vp::tbar_take_document_colour(p_); }
    void textbox_take_text() override { textbox_finish(p_); }
    std::optional<std::string> textbox_pending_text() override { return vp::textbox_pending_text(p_); }

private:
    FurnitureContext& p_;
    // The callbacks capture this, so the object must stay at the address where it was built;
    // make_shared sees to that.
    StoreSubscription follow_;
    GuiSubscription follow_gui_;
};

// The tool-tip settings and the toolbar style, which the settings file
// keeps between runs and the Preference dialog and the Toolbar Editor edit.
// The style is the toolbar's own.
class FurnitureSettings : public MenuSettingsService {
public:
    explicit FurnitureSettings(FurnitureContext& p) : p_(p) {}
    int32_t tbar_get_style() override { return p_.toolbar.style; }
    void tbar_set_style(int32_t style) override { p_.toolbar.style = style; }
    TipSettings tip_get_settings() override { return tips_; }
    void tip_set_settings(const TipSettings& settings) override { tips_ = settings; }

private:
    FurnitureContext& p_;
    // The same values label_box.cpp falls back on when this service is absent. The label box takes
    // the third as its closing delay in seconds, held to 3..60, and its separator for child names
    // from the fifth.
    TipSettings tips_{1, 0, 3, 0, 0};
};

class QtStatusPorts : public StatusPorts {
public:
    explicit QtStatusPorts(FurnitureContext& p) : p_(p) {}

    int32_t start_timer(int32_t ms) override {
        // Looked up at each call, as the window may not exist. The timer belongs to the window, so
        // its timer events arrive there; 0 means none was started.
        StatusWindow* w = status_window(p_);
        return w ? w->startTimer(ms) : 0;
    }
    void kill_timer(int32_t id) override {
        if (StatusWindow* w = status_window(p_)) w->killTimer(id);
    }
    int32_t popup_menu(int32_t menu_id, QPoint screen_point) override {
        StatusWindow* w = status_window(p_);
        return w ? menu_run_context(menu_id, w, screen_point, MenuPlace::centred) : 0;
    }

private:
    FurnitureContext& p_;
};

struct Installed {
    explicit Installed(FurnitureContext& p) : p(p) {}
    // The furniture leaves its slot with it: a text window that the main
    // window takes down with itself, after this, finds none to call.
    ~Installed() {
        if (furniture && p.services.furniture == furniture.get()) p.services.furniture = nullptr;
    }
    FurnitureContext& p;
    std::shared_ptr<Furniture> furniture;
    std::shared_ptr<FurnitureSettings> settings;
    std::shared_ptr<QtStatusPorts> ports;
};

}  // namespace

std::shared_ptr<void> furniture_install(FurnitureContext& p, CommandTable& menu) {
    auto installed = std::make_shared<Installed>(p);
    // Only a state without tables is reset, so one already set up keeps its contents.
    if (!p.status.tables_made) status_reset(p.status);
    if (!p.services.furniture) {
        installed->furniture = std::make_shared<Furniture>(p);
        p.services.furniture = installed->furniture.get();
    }
    // The row is filled whichever services were already there. The handler keeps a reference to p,
    // so the context must outlive the table's use; the main window is looked up when the command
    // runs.
    menu.fill("furniture", mid_preference, [&p](int32_t) {
        status_open_preference(p, util_main_window(p.registry));
        return ClauseOutcome::handled;
    });
    if (!p.services.menu_settings) {
        installed->settings = std::make_shared<FurnitureSettings>(p);
        p.services.menu_settings = installed->settings.get();
    }
    if (!p.services.status_ports) {
        installed->ports = std::make_shared<QtStatusPorts>(p);
        p.services.status_ports = installed->ports.get();
    }
    // The shared_ptr<void> still runs Installed's destructor when the last owner lets go, though
    // callers cannot see the type.
    return installed;
}

}  // namespace vp
