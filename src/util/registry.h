// The global registry: facts about the running program that many
// subsystems read, such as what the user has marked, which text windows
// are open, the screen, the main and status windows and the last command.
//
// Every kind is an in-memory fact table, empty when the program starts. A
// kind that holds one record is written by replacing its record; its
// reader fails (answers nothing) while it is empty. The registry also keeps
// the facts beside the diagram view: the toolbar and toolbox windows, the
// label box, the open context menu, the pending picks and the Gosub returns;
// the view's own position and window are the view's state
// (view/view_facts.h). view/window_readers.h reads them all.
#pragma once

#include <QPointer>

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/fact_table.h"

class QScreen;
class QWidget;

namespace vp {

// The window a record names. It reads as null once the window is destroyed,
// so a record that outlives its window never hands out a dangling pointer.
// (The guard is a QObject pointer and the window is kept beside it, so that
// the QtCore-only layers can hold and compare records without the widget
// headers; making one from a window needs its complete type.)
class WindowRef {
public:
    WindowRef() = default;
    WindowRef(std::nullptr_t) {}
    template <class W>
    WindowRef(W* window) : guard_(window), window_(window) {}

    QWidget* get() const { return guard_ ? window_ : nullptr; }
    operator QWidget*() const { return get(); }
    QWidget* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const WindowRef& a, const WindowRef& b) { return a.get() == b.get(); }
    template <class W>
    friend bool operator==(const WindowRef& a, W* b) {
        return a.get() == b;
    }
    friend bool operator==(const WindowRef& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    QPointer<QObject> guard_;
    QWidget* window_ = nullptr;
};

// marked_obj_, marked_shape_: a marked object or shape.
struct MarkedIdRec {
    uint16_t id = 0;
    friend bool operator==(const MarkedIdRec&, const MarkedIdRec&) = default;
};

// marked_link_: a marked link.
struct MarkedLinkRec {
    uint16_t from = 0, to = 0;
    friend bool operator==(const MarkedLinkRec&, const MarkedLinkRec&) = default;
};

// marked_para_: the integer parameter whose change an undo step records.
struct MarkedParaRec {
    int32_t key = 0;
    friend bool operator==(const MarkedParaRec&, const MarkedParaRec&) = default;
};

// tw_inst_: an open text window, the object it shows and its kind.
struct TextWindowRec {
    WindowRef window;
    uint16_t object_id = 0;
    int32_t kind = 0;
    friend bool operator==(const TextWindowRec&, const TextWindowRec&) = default;
};

// main_inst_: the main frame window; no record while there is none.
struct MainInstRec {
    WindowRef window;
    friend bool operator==(const MainInstRec&, const MainInstRec&) = default;
};

// create_obj_later_: the text of a paste waiting for its click in the view.
struct CreateObjLaterRec {
    std::string text;
    friend bool operator==(const CreateObjLaterRec&, const CreateObjLaterRec&) = default;
};

// modelessdlg_inst_, modaldlg_inst_: an open dialog and its resource number.
struct DialogInstRec {
    WindowRef window;
    int32_t dlg_id = 0;
    friend bool operator==(const DialogInstRec&, const DialogInstRec&) = default;
};

// scr_inst_: the screen the main window was placed on.
struct ScreenInstRec {
    QScreen* screen = nullptr;
    friend bool operator==(const ScreenInstRec&, const ScreenInstRec&) = default;
};

// status_inst_: the status window.
struct StatusInstRec {
    WindowRef window;
    friend bool operator==(const StatusInstRec&, const StatusInstRec&) = default;
};

// prev_cmd_: the last command, which Edit > Repeat runs again.
struct PrevCmdRec {
    int32_t id = 0;
    friend bool operator==(const PrevCmdRec&, const PrevCmdRec&) = default;
};

// A flag fact: present or absent.
struct ViewFlagRec {
    friend bool operator==(const ViewFlagRec&, const ViewFlagRec&) = default;
};

// popup_menu_inst_: a context menu opened by the mouse handling.
struct PopupMenuRec {
    uint16_t a = 0, b = 0;
    friend bool operator==(const PopupMenuRec&, const PopupMenuRec&) = default;
};

// textbox_inst_: the open in-place label box.
struct TextboxInstRec {
    WindowRef window;
    int32_t value = 0;
    uint16_t id1 = 0, id2 = 0;
    // The box gives the first label of an object it has just created; a box
    // that renames an existing object leaves it false.
    bool new_object = false;
    friend bool operator==(const TextboxInstRec&, const TextboxInstRec&) = default;
};

// same_as_: a pending same-as pick.
struct SameAsRec {
    int32_t kind = 0, variant = 0;
    friend bool operator==(const SameAsRec&, const SameAsRec&) = default;
};

// gosub_: a pending Gosub return, newest first.
struct GosubRec {
    uint16_t id = 0;
    std::string label;
    int32_t depth = 0;
    std::string document;
    int32_t x = 0, y = 0;
    friend bool operator==(const GosubRec&, const GosubRec&) = default;
};

// tbar_inst_, toolbox_inst_: a furniture window.
struct WindowRec {
    WindowRef window;
    friend bool operator==(const WindowRec&, const WindowRec&) = default;
};

// focused_tw_: the text window that has the focus and its editor kind.
struct FocusedTwRec {
    WindowRef window;
    int32_t kind = 0;
    friend bool operator==(const FocusedTwRec&, const FocusedTwRec&) = default;
};

// The editor kind of a rich text window.
inline constexpr int32_t tw_kind_rich_text = 7;

struct Registry {
    FactTable<ScreenInstRec> scr_inst{FactKind::single};
    FactTable<MainInstRec> main_inst{FactKind::single};
    FactTable<StatusInstRec> status_inst{FactKind::single};
    FactTable<PrevCmdRec> prev_cmd{FactKind::single};
    FactTable<MarkedIdRec> marked_obj{FactKind::many, [](const MarkedIdRec& r) { return uint64_t(r.id); }};
    FactTable<MarkedIdRec> marked_shape{FactKind::many, [](const MarkedIdRec& r) { return uint64_t(r.id); }};
    FactTable<MarkedLinkRec> marked_link{FactKind::many,
                                         [](const MarkedLinkRec& r) { return (uint64_t(r.from) << 16) | r.to; }};
    FactTable<MarkedParaRec> marked_para;
    FactTable<TextWindowRec> tw_inst;
    FactTable<DialogInstRec> modelessdlg_inst;  // newest first
    FactTable<DialogInstRec> modaldlg_inst;     // newest last
    FactTable<CreateObjLaterRec> create_obj_later{FactKind::single};
    // The facts beside the diagram view.
    FactTable<ViewFlagRec> suspend_consult{FactKind::single};
    FactTable<PopupMenuRec> popup_menu_inst;
    FactTable<ViewFlagRec> block_new_obj;
    FactTable<TextboxInstRec> textbox_inst;
    FactTable<SameAsRec> same_as;
    FactTable<GosubRec> gosub;
    FactTable<WindowRec> tbar_inst{FactKind::single};
    FactTable<WindowRec> toolbox_inst{FactKind::single};
    FactTable<FocusedTwRec> focused_tw;
    FactTable<ViewFlagRec> slideshow_effects{FactKind::single};
};

}  // namespace vp
