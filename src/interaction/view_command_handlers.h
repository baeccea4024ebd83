// The commands behind the view's own user events (item, structure, sequence,
// level-shift and fit commands) and its dropped files. (Child objects from
// text lines: interaction/child_objects.h.)
#pragma once

#include <QPoint>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "view/view_command_service.h"

namespace vp {

struct InteractionContext;

// Installs the view's commands as p.services.view_commands; they stay valid
// while the caller keeps the object answered.
std::shared_ptr<void> view_install_commands(InteractionContext& p);

// Runs the command of the user event (code, param); declined when the
// command does not take it (the property clause then runs).
ClauseOutcome view_run_command(InteractionContext& p, int32_t code, int32_t param, int32_t& answer);

// Gives the marked items the link default the item names, each property as
// its own undo step "Change" (the arrowheads as three); nothing for another
// id.
void link_change_to_default(InteractionContext& p, int32_t menu_id);

// One object per dropped file, from the client point `device`, with the
// action Open File*; files that cannot become objects are skipped.
// (The names are the system's, held as UTF-8: formats/codec.h.)
void view_drop_files(InteractionContext& p, const std::vector<std::string>& names, QPoint device);

// The label of a dropped file: its name without folders (a slash or a
// backslash ends one) and without its extension, the first character as it
// is and the rest in lower case; nothing when no character stands before
// the extension.
std::optional<std::string> mouse_drop_file_name(const std::string& path);

}  // namespace vp
