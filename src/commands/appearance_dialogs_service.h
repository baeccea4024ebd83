// What the main-menu commands ask of the appearance: the Background dialog.
#pragma once

class QWidget;

namespace vp {

class AppearanceDialogsService {
public:
    virtual ~AppearanceDialogsService() = default;
    // Opens the modeless Background dialog; false while one is open.
    virtual bool bg_dialog(QWidget* parent) = 0;
};

}  // namespace vp
