#include "app/furniture_windows.h"

#include "app/furniture_windows_service.h"
#include "app/program.h"
#include "furniture/furniture_install.h"
#include "furniture/status_window.h"

namespace vp {

namespace {

class FurnitureWindows : public FurnitureWindowsService {
public:
    explicit FurnitureWindows(Program& p) : p_(p) {}

    void status_create(QMainWindow* main) override { vp::status_create(p_, main); }
    void status_layout() override { vp::status_layout(p_); }
    // No toolbar yet: nothing to create, place or destroy.
    void tbar_create(QMainWindow*) override {}
    void tbar_destroy() override {}
    void tbar_layout() override {}
    // No tool tips yet: nothing to suspend, no delay timer.
    void tip_suspend() override {}
    void tip_tick(int32_t) override {}

private:
    Program& p_;
};

struct Installed {
    std::shared_ptr<void> furniture;
    std::shared_ptr<FurnitureWindows> windows;
};

}  // namespace

std::shared_ptr<void> app_install_furniture(Program& p) {
    auto installed = std::make_shared<Installed>();
    installed->furniture = furniture_install(p);
    if (!p.services.furniture_windows) {
        installed->windows = std::make_shared<FurnitureWindows>(p);
        p.services.furniture_windows = installed->windows.get();
    }
    return installed;
}

}  // namespace vp
