// The stand-in for the furniture's advice: an engine that takes no step,
// posts nothing and has no question to ask.
#pragma once

#include <string>

#include "fakes/stand_ins/tag.h"
#include "furniture/advice_service.h"

namespace vp::test {

class QuietAdvice : public AdviceService {
public:
    void hint_step() override {}
    bool hint_respond(int32_t) override { return false; }
    void hint_open_answers(QWidget*) override {}
    std::string quest_random_question() override { return std::string(); }
};

VP_STAND_IN(AdviceService, QuietAdvice)

}  // namespace vp::test
