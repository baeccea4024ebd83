// The state of the diagram view: its position (pos_), its window
// registration (view_inst_) and the registry facts that the view tests and
// that the mouse handling, the text windows and the shell write.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/fact_table.h"

class QWidget;
class QMainWindow;

namespace vp {

class ViewWindow;

// pos_: the view position. Zoom in hundredths of a percent.
struct PosRec {
    int32_t x = 0;
    int32_t y = 0;
    int32_t level = 1;
    int32_t zoom = 10000;
    friend bool operator==(const PosRec&, const PosRec&) = default;
};

// view_inst_: the view window.
struct ViewInstRec {
    ViewWindow* window = nullptr;
    friend bool operator==(const ViewInstRec&, const ViewInstRec&) = default;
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
    QWidget* window = nullptr;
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
    QWidget* window = nullptr;
    friend bool operator==(const WindowRec&, const WindowRec&) = default;
};

// focused_tw_: the text window that has the focus and its editor kind.
struct FocusedTwRec {
    QWidget* window = nullptr;
    int32_t kind = 0;
    friend bool operator==(const FocusedTwRec&, const FocusedTwRec&) = default;
};

// The editor kind of a rich text window.
inline constexpr int32_t tw_kind_rich_text = 7;

struct ViewFacts {
    FactTable<PosRec> pos{FactKind::single};
    FactTable<ViewInstRec> view_inst{FactKind::single};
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
    // The main window the view was created in, for re-creation.
    QMainWindow* main_window = nullptr;
    // The object behind the view's entries in the service table.
    std::shared_ptr<void> services_owner;
    std::shared_ptr<void> renderer_owner;

    ViewFacts() { pos.append(PosRec{}); }
};

// Main-menu items whose check marks the view reads.
inline constexpr int32_t view_menu_slideshow = 10777;
inline constexpr int32_t view_menu_mouse_position = 10880;
inline constexpr int32_t view_menu_toolbar_left = 10885;
inline constexpr int32_t view_menu_toolbar_top = 10886;
inline constexpr int32_t view_menu_toolbox = 10893;
inline constexpr int32_t view_menu_statusbar = 10894;
inline constexpr int32_t view_menu_scrollbars = 10895;

// Main-menu commands the view sends.
inline constexpr int32_t view_cmd_delete = 10764;
inline constexpr int32_t view_cmd_zoom_100 = 10784;
inline constexpr int32_t view_cmd_close_windows = 10796;

// The Print dialog, whose being open changes scrolling, zoom keys and paint.
inline constexpr int32_t dlg_print = 10307;

}  // namespace vp
