// Fills the Point menu's Plot Points and Clear Points rows with the
// computation's dialogs.
#pragma once

namespace vp {

class CommandTable;
struct ComputewinContext;

void computewin_install(ComputewinContext& p, CommandTable& menu);

}  // namespace vp
