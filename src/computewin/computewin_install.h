// Installs the computation as the services the main-menu commands and the
// point context menu call: Recompute, Plot Points, Clear Points and Point
// Properties.
#pragma once

#include <memory>

namespace vp {

struct ComputewinContext;

// The services stay installed while the answer lives.
std::shared_ptr<void> computewin_install(ComputewinContext& p);

}  // namespace vp
