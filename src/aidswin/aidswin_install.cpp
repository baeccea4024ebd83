/*
 * Connects the thinking aids to the rest of the program: an Advice object forwards the service
 * calls and the hint engine's two open requests to the aids' functions, and three menu rows open
 * the dialogs. The object, its callbacks and the menu handlers refer to the context without owning
 * it, so the context must outlive them.
 */
#include "aidswin/aidswin_install.h"

#include "aids/hint_engine.h"
#include "aids/questions.h"
#include "aidswin/advice_dialogs.h"
#include "aidswin/checklist_dialogs.h"
#include "aidswin/context.h"
#include "formats/command_ids.h"
#include "furniture/advice_service.h"
#include "util/command_table.h"
#include "util/readers.h"

namespace vp {

namespace {

// The advice engine as the status window's ticker and context menu reach it.
class Advice : public AdviceService {
public:
    explicit Advice(AidswinContext& p) : p_(p) {
        AidswinContext* ctx = &p;
        p.hints->open_checklist = [ctx](const std::string& file) { vp::clist_open_file(*ctx, file); };
        p.hints->open_answers = [ctx] { vp::hint_open_answers(*ctx, util_main_window(ctx->registry)); };
    }
    ~Advice() override {
        // Another service may be the installed one, because aidswin_install leaves an existing
        // service in place; only this object's own pointer is taken back.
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

}  // namespace

std::shared_ptr<void> aidswin_install(AidswinContext& p, CommandTable& menu) {
    auto advice = std::make_shared<Advice>(p);
    if (!p.services.advice) p.services.advice = advice.get();
    // The Idea menu's thinking aids.
    menu.fill("aidswin", mid_checklists, [&p](int32_t) {
        clist_open(p, util_main_window(p.registry));
        return ClauseOutcome::handled;
    });
    menu.fill("aidswin", mid_questions, [&p](int32_t) {
        quest_open(p, util_main_window(p.registry));
        return ClauseOutcome::handled;
    });
    menu.fill("aidswin", mid_generator, [&p](int32_t) {
        gen_open(p, util_main_window(p.registry));
        return ClauseOutcome::handled;
    });
    // services.advice can be a raw pointer to this object, so the caller must hold the answer;
    // when its last copy goes, the destructor clears the pointer.
    return advice;
}

}  // namespace vp
