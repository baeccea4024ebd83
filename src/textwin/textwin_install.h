// Installs the text windows as the services the document files, the
// object actions and the view call, and fills the Text menu's Insert and
// Insert Date rows.
#pragma once

#include <memory>

namespace vp {

class CommandTable;
struct TextwinContext;

// The services stay installed while the answer lives.
std::shared_ptr<void> textwin_install(TextwinContext& p, CommandTable& menu);

}  // namespace vp
