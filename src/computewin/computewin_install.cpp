#include "computewin/computewin_install.h"

#include "commands/dialog_windows_service.h"
#include "compute/critical_path.h"
#include "computewin/context.h"
#include "computewin/point_dialogs.h"

namespace vp {

namespace {

// Recompute, Plot Points and Clear Points of the main menu, and Point
// Properties of the point context menu.
class Computation final : public ComputeService, public PointDialogService {
public:
    explicit Computation(ComputewinContext& p) : p_(p) {}
    ~Computation() override {
        if (p_.services.compute == this) p_.services.compute = nullptr;
        if (p_.services.point_dialog == this) p_.services.point_dialog = nullptr;
    }

    PertRun pert_compute(int32_t mode) override { return vp::pert_compute(p_, mode); }
    bool point_plot_dialog(QWidget* parent) override { return vp::point_plot_dialog(p_, parent); }
    bool point_clear_dialog(QWidget* parent) override {
        vp::point_clear_dialog(p_, parent);
        return true;
    }
    void point_properties_dialog(QWidget* parent, int32_t x, int32_t y) override {
        vp::point_properties_dialog(p_, parent, x, y);
    }

private:
    ComputewinContext& p_;
};

}  // namespace

std::shared_ptr<void> computewin_install(ComputewinContext& p) {
    auto installed = std::make_shared<Computation>(p);
    if (!p.services.compute) p.services.compute = installed.get();
    if (!p.services.point_dialog) p.services.point_dialog = installed.get();
    return installed;
}

}  // namespace vp
