// The stand-ins for the store's slots: the program's parts above the store
// that are not there. Each does nothing visible and claims nothing done: no
// menu command runs, no window is redrawn, no dialog opens, no text is
// copied. The view that is not there shows the document where it stands.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "fakes/stand_ins/tag.h"
#include "platform/menu_bar_service.h"
#include "store/appearance_service.h"
#include "store/context.h"
#include "store/document_dialogs_service.h"
#include "store/level_place_service.h"
#include "store/params.h"
#include "store/rich_copy_service.h"
#include "store/shell_service.h"
#include "store/slideshow_service.h"
#include "store/view_edit_service.h"
#include "store/view_service.h"
#include "store/view_window_service.h"

namespace vp::test {

class QuietAppearance : public AppearanceService {
public:
    void font_create_all() override {}
};

class QuietLevelPlace : public LevelPlaceService {
public:
    void view_remember_level_place(int32_t) override {}
};

class QuietMenuBar : public MenuBarService {
public:
    void menu_show_check(int32_t, bool) override {}
    void menu_enable(int32_t, bool) override {}
};

class QuietDocumentDialogs : public DocumentDialogsService {
public:
    void dlgs_update_modeless() override {}
    void dlgs_cancel_document_dialogs() override {}
    void dlgs_store_ticked_dialogs() override {}
};

class QuietRichCopy : public RichCopyService {
public:
    std::optional<std::string> rich_copy_text(uint16_t) override { return std::nullopt; }
};

class QuietSlideshow : public SlideshowService {
public:
    void bg_closing_effect(int32_t) override {}
    void slideshow_opening_sound(const std::string&) override {}
};

// No menu command and no object action is taken.
class QuietShell : public ShellService {
public:
    bool app_send_menu_command(int32_t) override { return false; }
    bool act_perform_object_action(int32_t, uint16_t, const std::string&) override { return false; }
};

class QuietViewEdit : public ViewEditService {
public:
    int32_t view_send(int32_t, int32_t) override { return 0; }
    bool view_capture_with_cursor(int32_t) override { return false; }
};

// A view that never moved: it shows the document at its stored zoom and
// takes no focus.
class QuietView : public ViewService {
public:
    explicit QuietView(const StoreContext& p) : p_(p) {}
    ViewPosition view_get_position() override {
        ViewPosition at;
        at.zoom_percent = doc_get_param(p_.doc, param_zoom_percent);
        return at;
    }
    void view_set_position(int32_t, int32_t, int32_t) override {}
    void view_scroll_command(int32_t, int32_t, int32_t) override {}
    bool view_set_focus() override { return false; }

private:
    const StoreContext& p_;
};

class QuietViewWindow : public ViewWindowService {
public:
    bool view_has_slideshow_effects() override { return false; }
    int32_t view_start_timer(int32_t) override { return 0; }
    void view_kill_timer(int32_t) override {}
};

VP_STAND_IN(AppearanceService, QuietAppearance)
VP_STAND_IN(LevelPlaceService, QuietLevelPlace)
VP_STAND_IN(MenuBarService, QuietMenuBar)
VP_STAND_IN(DocumentDialogsService, QuietDocumentDialogs)
VP_STAND_IN(RichCopyService, QuietRichCopy)
VP_STAND_IN(SlideshowService, QuietSlideshow)
VP_STAND_IN(ShellService, QuietShell)
VP_STAND_IN(ViewEditService, QuietViewEdit)
inline std::shared_ptr<ViewService> make_stand_in(StandInTag<ViewService>, const StoreContext& p) {
    return std::make_shared<QuietView>(p);
}
VP_STAND_IN(ViewWindowService, QuietViewWindow)

}  // namespace vp::test
