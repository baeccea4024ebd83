#include "aidswin/aidswin_install.h"

#include "aidswin/checklist_dialogs.h"
#include "aidswin/context.h"
#include "commands/later_parts_service.h"
#include "commands/not_built.h"
#include "platform/command_ids.h"

namespace vp {

namespace {

// The checklists are built; the Questions dialog and the idea generator
// still answer with the not-built line of their command.
class ThinkingAids : public ThinkingAidsService {
public:
    explicit ThinkingAids(AidswinContext& p) : p_(p) {}
    ~ThinkingAids() override {
        if (p_.services.thinking_aids == this) p_.services.thinking_aids = nullptr;
    }

    void clist_open(QWidget* parent) override { vp::clist_open(p_, parent); }
    void quest_open(QWidget*) override { cmd_not_built_yet(p_, mid_questions); }
    void gen_open(QWidget*) override { cmd_not_built_yet(p_, mid_generator); }

private:
    AidswinContext& p_;
};

}  // namespace

std::shared_ptr<void> aidswin_install(AidswinContext& p) {
    auto installed = std::make_shared<ThinkingAids>(p);
    if (!p.services.thinking_aids) p.services.thinking_aids = installed.get();
    return installed;
}

}  // namespace vp
