/*
 * Fills the program's compute slot with a service that rebuilds the formulas in mode 1 and answers
 * every other request with the not-built-yet notice.
 */
#include "app/formula_compute.h"

#include "app/program.h"
#include "commands/later_parts_service.h"
#include "commands/not_built.h"
#include "platform/command_ids.h"
#include "store/access.h"

namespace vp {
namespace {

class FormulaCompute final : public ComputeService {
public:
    explicit FormulaCompute(Program& p) : p_(p) {}

    void pert_compute(int32_t mode) override {
        if (mode == 1) doc_rebuild_formulas(p_);
        else cmd_not_built_yet(p_, mid_recompute);
    }
    bool point_plot_dialog(QWidget*) override {
        cmd_not_built_yet(p_, mid_plot_points);
        return true;
    }
    bool point_clear_dialog(QWidget*) override {
        cmd_not_built_yet(p_, mid_clear_points);
        return true;
    }

private:
    Program& p_;
};

}  // namespace

// The slot gets a bare pointer, so the answer must be kept for as long as the slot is used. Null
// means the slot was taken already.
std::shared_ptr<void> app_install_formula_compute(Program& p) {
    if (p.services.compute) return nullptr;
    auto service = std::make_shared<FormulaCompute>(p);
    p.services.compute = service.get();
    return service;
}

}  // namespace vp
