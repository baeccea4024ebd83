// The computation the Recompute command runs, as far as it is built: the
// compute mode "Formulas" (1) runs the compute pass, which gives every
// formula object its value. The critical path (modes 0 and 2) and point
// plotting are not built yet and say so in the status window.
#pragma once

#include <memory>

namespace vp {

struct Program;

// Fills the program's computation slot unless something fills it already;
// the answer keeps the service alive.
std::shared_ptr<void> app_install_formula_compute(Program& p);

}  // namespace vp
