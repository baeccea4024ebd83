#include "aidswin/aidswin_install.h"

#include "aids/hint_engine.h"
#include "aids/questions.h"
#include "aidswin/advice_dialogs.h"
#include "aidswin/checklist_dialogs.h"
#include "aidswin/context.h"
#include "commands/command_clauses.h"
#include "commands/dialog_windows_service.h"
#include "furniture/advice_service.h"

namespace vp {

namespace {

class ThinkingAids : public ThinkingAidsService {
public:
    explicit ThinkingAids(AidswinContext& p) : p_(p) {}
    ~ThinkingAids() override {
        if (p_.services.thinking_aids == this) p_.services.thinking_aids = nullptr;
    }

    void clist_open(QWidget* parent) override { vp::clist_open(p_, parent); }
    void quest_open(QWidget* parent) override { vp::quest_open(p_, parent); }
    void gen_open(QWidget* parent) override { vp::gen_open(p_, parent); }

private:
    AidswinContext& p_;
};

// The advice engine as the status window's ticker and context menu reach it.
class Advice : public AdviceService {
public:
    explicit Advice(AidswinContext& p) : p_(p) {
        AidswinContext* ctx = &p;
        p.hints->open_checklist = [ctx](const std::string& file) { vp::clist_open_file(*ctx, file); };
        p.hints->open_answers = [ctx] { vp::hint_open_answers(*ctx, cmd_main_window(*ctx)); };
    }
    ~Advice() override {
        if (p_.services.advice == this) p_.services.advice = nullptr;
        p_.hints->open_checklist = nullptr;
        p_.hints->open_answers = nullptr;
    }

    void hint_step() override { vp::hint_step(p_); }
    bool hint_respond(int32_t rule_no) override {
        vp::hint_respond(p_, rule_no);
        return true;
    }
    void hint_open_answers(QWidget* parent) override { vp::hint_open_answers(p_, parent); }
    std::string quest_random_question() override { return vp::quest_random_question(p_); }

private:
    AidswinContext& p_;
};

struct Installed {
    std::shared_ptr<ThinkingAids> aids;
    std::shared_ptr<Advice> advice;
};

}  // namespace

std::shared_ptr<void> aidswin_install(AidswinContext& p) {
    auto installed = std::make_shared<Installed>();
    installed->aids = std::make_shared<ThinkingAids>(p);
    if (!p.services.thinking_aids) p.services.thinking_aids = installed->aids.get();
    installed->advice = std::make_shared<Advice>(p);
    if (!p.services.advice) p.services.advice = installed->advice.get();
    return installed;
}

}  // namespace vp
