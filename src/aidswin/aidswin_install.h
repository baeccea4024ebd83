// Installs the thinking aids' windows as the service the status window's
// advice calls, and fills the Idea menu's Checklists, Questions and
// Generator rows.
#pragma once

#include <memory>
#include <string>

namespace vp {

class CommandTable;
struct AidswinContext;

// The services stay installed while the answer lives.
std::shared_ptr<void> aidswin_install(AidswinContext& p, CommandTable& menu);

}  // namespace vp
