#include "furniture/tools_install.h"

#include "commands/dialog_windows_service.h"
#include "commands/palette_menu_service.h"
#include "furniture/context.h"
#include "furniture/label_box.h"
#include "furniture/toolbar_window.h"
#include "furniture/toolbox_window.h"
#include "objects/palette_service.h"
#include "store/gui_events.h"
#include "store/notifier.h"
#include "util/tool_tip.h"
#include "view/label_box_service.h"

namespace vp {

namespace {

class Toolbar : public PaletteService, public PaletteMenuService, public ToolbarCommandsService {
public:
    // The buttons follow every change of what their enabled state shows,
    // while this is the installed toolbar: the one in the toolbar-commands
    // slot (a test may put a stand-in there).
    explicit Toolbar(FurnitureContext& p)
        : p_(p),
          follow_(p.notifier, change_command_state, [this](uint32_t, int32_t) { refresh(); }),
          follow_focus_(p.gui, gui_focus, [this](uint32_t, int32_t) { refresh(); }) {}
    std::optional<int32_t> tbar_palette_color(int32_t index) override {
        const std::optional<ColourValue> c = vp::tbar_palette_color(p_.toolbar, index);
        if (!c) return std::nullopt;
        return int32_t(*c);
    }
    void tbar_palette_menu(int32_t tag) override { vp::tbar_palette_menu(p_, tag); }
    void tbar_set_orientation(int32_t tag) override { vp::tbar_set_orientation(p_, tag); }
    void tbar_open_editor(QWidget* parent) override { vp::tbar_open_editor(p_, parent); }

private:
    void refresh() {
        if (p_.services.toolbar_commands == this) vp::tbar_refresh_buttons(p_);
    }

    FurnitureContext& p_;
    StoreSubscription follow_;
    GuiSubscription follow_focus_;
};

class Toolbox : public ToolboxService {
public:
    explicit Toolbox(FurnitureContext& p) : p_(p) {}
    bool toolbox_create(QWidget* view) override { return vp::toolbox_create(p_, view) != nullptr; }

private:
    FurnitureContext& p_;
};

class Tips : public ToolTipService {
public:
    explicit Tips(FurnitureContext& p) : p_(p) {}
    void tip_hide() override { vp::tip_hide(p_); }
    void tip_resume() override { vp::tip_resume(p_); }
    void tip_start(const QRect& box, const std::string& tip, const std::string& status) override {
        vp::tip_start(p_, box, tip, status);
    }

private:
    FurnitureContext& p_;
};

class LabelBox : public LabelBoxService {
public:
    explicit LabelBox(FurnitureContext& p) : p_(p) {}
    bool textbox_open(QWidget* parent, int32_t kind, uint16_t id1, uint16_t id2, bool new_object) override {
        return vp::textbox_open(p_, parent, kind, id1, id2, new_object);
    }
    void textbox_finish() override { vp::textbox_finish(p_); }
    void textbox_hold() override {
        if (LabelBoxWindow* w = textbox_window(p_)) w->kill_close_timer();
    }

private:
    FurnitureContext& p_;
};

struct InstalledTools {
    std::shared_ptr<Toolbar> toolbar;
    std::shared_ptr<Toolbox> toolbox;
    std::shared_ptr<Tips> tips;
    std::shared_ptr<LabelBox> label_box;
    std::unique_ptr<TipPorts> tip_ports;
    // The current tools follow the current icon, which the Icon button
    // stands for.
    GuiSubscription follow_icon;
};

}  // namespace

std::shared_ptr<void> tools_install(FurnitureContext& p) {
    auto installed = std::make_shared<InstalledTools>();
    installed->toolbar = std::make_shared<Toolbar>(p);
    if (!p.services.palette) p.services.palette = installed->toolbar.get();
    if (!p.services.palette_menu) p.services.palette_menu = installed->toolbar.get();
    if (!p.services.toolbar_commands) p.services.toolbar_commands = installed->toolbar.get();
    if (!p.services.toolbox) {
        installed->toolbox = std::make_shared<Toolbox>(p);
        p.services.toolbox = installed->toolbox.get();
    }
    if (!p.services.tool_tip) {
        installed->tips = std::make_shared<Tips>(p);
        p.services.tool_tip = installed->tips.get();
    }
    if (!p.services.label_box) {
        installed->label_box = std::make_shared<LabelBox>(p);
        p.services.label_box = installed->label_box.get();
    }
    if (!p.services.tip_ports) {
        installed->tip_ports = tip_make_qt_ports(p);
        p.services.tip_ports = installed->tip_ports.get();
    }
    installed->follow_icon = GuiSubscription(p.gui, gui_current_icon, [&p](uint32_t, int32_t) { toolbox_publish_tools(p); });
    toolbox_publish_tools(p);
    return installed;
}

}  // namespace vp
