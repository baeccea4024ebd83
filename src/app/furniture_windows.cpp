/*
 * Connects the main window to the furniture functions through an adapter that adds the program to
 * each call. Installing sets up the furniture and the tools first, then the adapter, and returns
 * one handle for all three.
 */
#include "app/furniture_windows.h"

#include "app/furniture_windows_service.h"
#include "app/program.h"
#include "furniture/furniture_install.h"
#include "furniture/status_window.h"
#include "furniture/tool_tip.h"
#include "furniture/toolbar_window.h"
#include "furniture/tools_install.h"

namespace vp {

namespace {

class FurnitureWindows : public FurnitureWindowsService {
public:
    explicit FurnitureWindows(Program& p) : p_(p) {}

    // The vp:: prefix picks the free function; without it the name would find this method.
    void status_create(QMainWindow* main) override { vp::status_create(p_, main); }
    void status_layout() override { vp::status_layout(p_); }
    void tbar_create(QMainWindow* main) override { vp::tbar_create(p_, main); }
    void tbar_destroy() override { vp::tbar_destroy(p_); }
    void tbar_layout() override { vp::tbar_layout(p_); }
    void tip_suspend() override { vp::tip_suspend(p_); }
    void tip_tick(int32_t timer_id) override { vp::tip_tick(p_, timer_id); }

private:
    Program& p_;
};

// Keeps the installed services alive together; windows stays null when the slot was filled before,
// and that service is left in place.
struct Installed {
    std::shared_ptr<void> furniture;
    std::shared_ptr<void> tools;
    std::shared_ptr<FurnitureWindows> windows;
};

}  // namespace

std::shared_ptr<void> app_install_furniture(Program& p) {
    auto installed = std::make_shared<Installed>();
    installed->furniture = furniture_install(p, p.commands.table);
    installed->tools = tools_install(p, p.commands.table);
    if (!p.services.furniture_windows) {
        installed->windows = std::make_shared<FurnitureWindows>(p);
        p.services.furniture_windows = installed->windows.get();
    }
    return installed;
}

}  // namespace vp
