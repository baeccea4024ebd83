// What the status window asks of the advice engine and the question lists
// of the thinking aids: one step of the engine while no message is queued,
// the response to a message, the Previous Answers dialog and a random
// question for the standing file "question.kba".
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace vp {

class AdviceService {
public:
    virtual ~AdviceService() = default;
    // One step of the advice engine; it may post messages.
    virtual void hint_step() = 0;
    // Responds to the message of rule rule_no; a number of no rule does
    // nothing. False when the response failed.
    virtual bool hint_respond(int32_t rule_no) = 0;
    // Opens the Previous Answers dialog over parent.
    virtual void hint_open_answers(QWidget* parent) = 0;
    // A random question of the question list with its blank filled.
    virtual std::string quest_random_question() = 0;
};

}  // namespace vp
