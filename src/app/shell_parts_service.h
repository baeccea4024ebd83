// What the main window's handler asks of the upper parts of the application
// shell: the context-menu commands, help access, the training cards and
// the object actions.
#pragma once

#include <cstdint>
#include <string>

namespace vp {

class ShellPartsService {
public:
    virtual ~ShellPartsService() = default;
    // Runs context-menu command id (slide show, object, link, shape,
    // background and point menus); false when it is none of them.
    virtual bool app_context_command(int32_t id) = 0;
    // Shows the pop-up help of the dialog control a help request came from;
    // false when there is none.
    virtual bool help_context_popup(int64_t request) = 0;
    // Carries out a training card's request (its number).
    virtual void act_tcard_event(int64_t card) = 0;
    // Closes the help viewer.
    virtual void help_quit() = 0;
    // Performs object action code for object obj_id with argument arg.
    virtual bool act_perform_object_action(int32_t code, uint16_t obj_id, const std::string& arg) = 0;
};

}  // namespace vp
