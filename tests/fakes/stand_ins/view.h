// The stand-ins for the view's slots: no label box opens, no print preview
// is shown, no text window is raised.
#pragma once

#include <memory>
#include <optional>

#include "fakes/stand_ins/tag.h"
#include "view/label_box_service.h"
#include "view/print_setup_service.h"
#include "view/text_window_service.h"

namespace vp::test {

class QuietLabelBox : public LabelBoxService {
public:
    bool textbox_open(QWidget*, int32_t, uint16_t, uint16_t, bool) override { return false; }
    void textbox_finish() override {}
    void textbox_hold() override {}
};

class NoPrintPreview : public PrintSetupService {
public:
    std::optional<PrintPageSetup> print_page_setup() override { return std::nullopt; }
};

class QuietTextWindows : public TextWindowService {
public:
    void view_raise_text_windows() override {}
};

VP_STAND_IN(LabelBoxService, QuietLabelBox)
VP_STAND_IN(PrintSetupService, NoPrintPreview)
VP_STAND_IN(TextWindowService, QuietTextWindows)

}  // namespace vp::test
