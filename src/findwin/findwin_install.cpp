#include "findwin/findwin_install.h"

#include "commands/context.h"
#include "commands/find_dialogs_service.h"
#include "findwin/find_dialogs.h"

namespace vp {

namespace {

class FindDialogs : public FindDialogsService {
public:
    explicit FindDialogs(CommandsContext& p) : p_(p) {}
    ~FindDialogs() override {
        if (p_.services.find_dialogs == this) p_.services.find_dialogs = nullptr;
    }

    bool findobj_dialog(QWidget* parent) override { return vp::findobj_dialog(p_, objects_, parent); }
    bool findlink_dialog(QWidget* parent) override { return vp::findlink_dialog(p_, parent); }

private:
    CommandsContext& p_;
    FindObjectsState objects_;
};

}  // namespace

std::shared_ptr<void> findwin_install(CommandsContext& p) {
    auto installed = std::make_shared<FindDialogs>(p);
    if (!p.services.find_dialogs) p.services.find_dialogs = installed.get();
    return installed;
}

}  // namespace vp
