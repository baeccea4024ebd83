/*
 * Connects the toolbar, toolbox, tool tips and label box to the service slots and menu table
 * through which other code calls them. Small adapters in the unnamed namespace hold the context by
 * reference and forward each call to the free functions of the furniture code. tools_install
 * builds them, puts them into slots that are still empty, fills the menu rows and returns one
 * holder that owns the adapters and the subscriptions. The context has to outlive that holder.
 */
#include "furniture/tools_install.h"

#include "formats/command_ids.h"
#include "furniture/context.h"
#include "furniture/label_box.h"
#include "furniture/toolbar_window.h"
#include "furniture/toolbox_window.h"
#include "objects/palette_service.h"
#include "store/gui_events.h"
#include "store/menu_state.h"
#include "store/notifier.h"
#include "util/command_table.h"
#include "util/readers.h"
#include "util/tool_tip.h"
#include "view/label_box_service.h"
#include "view/view_events.h"
#include "view/view_widget.h"

namespace vp {

namespace {

class Toolbar : public PaletteService {
public:
    // The buttons follow every change of what their enabled state shows,
    // while this is the installed toolbar: the one in the palette slot (a
    // test may put a stand-in there).
    explicit Toolbar(FurnitureContext& p)
        : p_(p),
          follow_(p.notifier, change_command_state, [this](uint32_t, int32_t) { refresh(); }),
          follow_focus_(p.gui, gui_focus, [this](uint32_t, int32_t) { refresh(); }) {}
    std::optional<int32_t> tbar_palette_color(int32_t index) override {
        // The vp:: prefix is needed here and in the other adapters: inside the class, the member
        // of the same name hides the free function.
        const std::optional<ColourValue> c = vp::tbar_palette_color(p_.toolbar, index);
        if (!c) return std::nullopt;
        return int32_t(*c);
    }

private:
    void refresh() {
        if (p_.services.palette == this) vp::tbar_refresh_buttons(p_);
    }

    FurnitureContext& p_;
    // Both subscriptions are declared after p_, so they are destroyed before it, and their
    // callbacks capture this, so the object must stay at one address.
    StoreSubscription follow_;
    GuiSubscription follow_focus_;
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
        // The window is looked up on each call and not kept, so with no label box open this does
        // nothing.
        if (LabelBoxWindow* w = textbox_window(p_)) w->kill_close_timer();
    }

private:
    FurnitureContext& p_;
};

// Owns what the slots only point to. Members are destroyed in reverse order, so the icon
// subscription ends first.
struct InstalledTools {
    std::shared_ptr<Toolbar> toolbar;
    std::shared_ptr<Tips> tips;
    std::shared_ptr<LabelBox> label_box;
    std::unique_ptr<TipPorts> tip_ports;
    // The current tools follow the current icon, which the Icon button
    // stands for.
    GuiSubscription follow_icon;
};

// The Tools menu's rows of the toolbar and the toolbox.
void fill_menu_rows(FurnitureContext& p, CommandTable& menu) {
    menu.fill("furniture", mid_toolbar_left, [&p](int32_t id) {
        tbar_set_orientation(p, id);
        return ClauseOutcome::handled;
    });
    menu.fill("furniture", mid_toolbox, [&p](int32_t id) {
        // Only an answer of 1 goes on to open the toolbox; any other ends the command here as
        // declined.
        if (menu_toggle(p, id) != 1) return ClauseOutcome::declined;
        auto* view = dynamic_cast<ViewWidget*>(view_get_view_inst(p));
        if (!view) return ClauseOutcome::failed;
        toolbox_create(p, view);
        return ClauseOutcome::handled;
    });
    menu.fill("furniture", mid_toolbar_editor, [&p](int32_t) {
        tbar_open_editor(p, util_main_window(p.registry));
        return ClauseOutcome::handled;
    });
    menu.fill("furniture", mid_palette_1, [&p](int32_t id) {
        tbar_palette_menu(p, id);
        return ClauseOutcome::handled;
    });
}

}  // namespace

std::shared_ptr<void> tools_install(FurnitureContext& p, CommandTable& menu) {
    auto installed = std::make_shared<InstalledTools>();
    installed->toolbar = std::make_shared<Toolbar>(p);
    // A palette already in the slot stays. The Toolbar is built regardless, but its refresh then
    // does nothing because the slot does not hold it.
    if (!p.services.palette) p.services.palette = installed->toolbar.get();
    fill_menu_rows(p, menu);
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
    // Publishes once now, without waiting for the first change of the icon.
    toolbox_publish_tools(p);
    // The slots hold plain pointers into this object, so the caller must keep it for as long as
    // they are used.
    return installed;
}

}  // namespace vp
