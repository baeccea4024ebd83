// The mouse handling as the view calls it (the mouse service of
// files/mouse_service.h), and the Qt ports it uses in the running program.
#pragma once

#include <QPoint>

#include <memory>

#include "interaction/item_dialogs_service.h"
#include "interaction/mouse_ports.h"

namespace vp {

struct InteractionContext;

// Installs the mouse handling as p.services.mouse, and the Qt clock, popup
// menus and item dialogs where no port is installed yet. They stay installed while the
// context lives.
void mouse_install(InteractionContext& p);

// The clock of the running program: a steady millisecond count, a real wait
// and the Qt event loop's pending events.
class QtMouseClock final : public MouseClock {
public:
    QtMouseClock();
    int64_t now_ms() override;
    void wait_centiseconds(int32_t n) override;
    void process_events() override;

private:
    int64_t start_ns_ = 0;
};

// The popup menus of the running program: the menu resource built into a
// QMenu owned by the main window and shown at the view's point.
class QtMenuPresenter final : public MenuPresenter {
public:
    explicit QtMenuPresenter(InteractionContext& p) : p_(p) {}
    int32_t popup_menu(int32_t menu_id, QPoint view_point) override;

private:
    InteractionContext& p_;
};

// The list-selection dialog of the running program, over the main window.
class QtListPrompter final : public ListPrompter {
public:
    explicit QtListPrompter(InteractionContext& p) : p_(p) {}
    std::optional<int32_t> choose_from_list(const std::string& title, const std::vector<std::string>& items,
                                            int32_t selected) override;

private:
    InteractionContext& p_;
};

// The property dialogs of the running program, over the main window. A
// double click of the left button on an object, a link or its label, or a
// shape opens that item's dialog; the first click has marked the item.
class QtItemDialogs final : public ItemDialogsService {
public:
    explicit QtItemDialogs(InteractionContext& p) : p_(p) {}
    void obj_open_properties() override;
    void link_open_properties() override;
    void shape_open_properties() override;
    bool view_double_click(const MouseHit& hit, int32_t keys, int32_t button) override;

private:
    InteractionContext& p_;
};

}  // namespace vp
