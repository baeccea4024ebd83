// The stand-ins for the files library's slots: no window of the program
// above answers. No document is switched to, nothing is exported, no status
// text, caption, cursor or dictionary changes, no text window opens.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "fakes/stand_ins/tag.h"
#include "files/document_switch_service.h"
#include "files/export_service.h"
#include "files/furniture_service.h"
#include "files/main_window_service.h"
#include "files/mouse_service.h"
#include "files/spelling_service.h"
#include "files/text_file_window_service.h"

namespace vp::test {

class QuietDocumentSwitch : public DocumentSwitchService {
public:
    void file_switch_document(const std::string&) override {}
};

// Nothing is written: an export reports failure.
class QuietExports : public ExportService {
public:
    bool export_outline_file(const std::string&) override { return false; }
    bool export_rich_text_file(const std::string&) override { return false; }
};

class QuietFurniture : public FurnitureService {
public:
    void status_show_text(const std::string&) override {}
    void toolbox_select(int32_t, int32_t) override {}
    void tbar_take_document_colour() override {}
    void textbox_take_text() override {}
    std::optional<std::string> textbox_pending_text() override { return std::nullopt; }
};

class QuietMainWindow : public MainWindowService {
public:
    void app_set_caption(const std::string&) override {}
    void app_set_menu_text(int32_t, const std::string&) override {}
    void app_show_menu_item(int32_t, bool) override {}
};

// A mouse with nothing under it: every point is the bare background, and a
// move or a release there is taken with nothing to do.
class QuietMouse : public MouseService {
public:
    void mouse_set_cursor(int32_t, int32_t) override {}
    std::optional<MouseHit> mouse_locate(QPoint) override { return MouseHit{}; }
    bool mouse_move(int32_t, int32_t, int32_t, int32_t, int32_t) override { return true; }
    void mouse_show_tip(int32_t, int32_t) override {}
    void mouse_show_position(int32_t, int32_t, int32_t, int32_t) override {}
    void mouse_down(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    bool mouse_up(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return true; }
    bool mouse_double_click(const MouseHit&, int32_t, int32_t) override { return false; }
    void mouse_release_lost() override {}
    void mouse_xor_end() override {}
    bool mouse_hit_test_prepared() override { return true; }
    bool mouse_prepare_hit_test(uint32_t) override { return true; }
};

class QuietSpelling : public SpellingService {
public:
    void spell_dictionary(int32_t) override {}
};

// No text window opens, so none is ever asked to close.
class QuietTextFileWindows : public TextFileWindowService {
public:
    void tw_open(uint16_t, const std::string&, int32_t) override {}
    bool tw_caret_to_end(QWidget*) override { return false; }
    void rich_open(uint16_t, const std::string&, int32_t) override {}
    TwCloseAnswer tw_close_question(QWidget*) override { return TwCloseAnswer::nothing_to_ask; }
    TwCloseWrite tw_close_write(QWidget*) override { return TwCloseWrite::failed; }
    void tw_close_discard(QWidget*) override {}
};

VP_STAND_IN(DocumentSwitchService, QuietDocumentSwitch)
VP_STAND_IN(ExportService, QuietExports)
VP_STAND_IN(FurnitureService, QuietFurniture)
VP_STAND_IN(MainWindowService, QuietMainWindow)
VP_STAND_IN(MouseService, QuietMouse)
VP_STAND_IN(SpellingService, QuietSpelling)
VP_STAND_IN(TextFileWindowService, QuietTextFileWindows)

}  // namespace vp::test
