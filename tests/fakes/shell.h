// A stand-in for the application shell: records every menu command and
// object action it is asked for and answers as the test sets it. A test
// that needs a command to take effect gives it on_command.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/shell_service.h"

namespace vp::test {

class RecordingShell : public ShellService {
public:
    struct Action {
        int32_t code = 0;
        uint16_t object = 0;
        std::string argument;
        friend bool operator==(const Action&, const Action&) = default;
    };

    bool app_send_menu_command(int32_t id) override {
        commands.push_back(id);
        if (on_command) on_command(id);
        return true;
    }
    bool act_perform_object_action(int32_t code, uint16_t object, const std::string& argument) override {
        actions.push_back({code, object, argument});
        return action_answer;
    }

    std::vector<int32_t> commands;  // every menu command, in order
    std::vector<Action> actions;    // every object action, in order
    bool action_answer = true;      // what an object action answers
    std::function<void(int32_t)> on_command;
};

}  // namespace vp::test
