// What the store asks of the application shell.
#pragma once

#include <cstdint>
#include <string>

namespace vp {

class ShellService {
public:
    virtual ~ShellService() = default;
    // Runs the main-menu command id synchronously, as if the user had chosen
    // it; false when there is no main window.
    virtual bool app_send_menu_command(int32_t id) = 0;
    // Performs object action code for object obj_id with argument arg (the
    // object's Ext); answers the action's result.
    virtual bool act_perform_object_action(int32_t code, uint16_t obj_id, const std::string& arg) = 0;
};

}  // namespace vp
