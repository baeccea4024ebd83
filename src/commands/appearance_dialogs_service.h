// What the main-menu commands ask of the appearance and output: the Print,
// Slideshow Settings and Background dialogs.
#pragma once

class QWidget;

namespace vp {

class AppearanceDialogsService {
public:
    virtual ~AppearanceDialogsService() = default;
    // Ends a running slide show first, then opens the modeless Print dialog;
    // false, opening nothing, while it or the Zoom dialog is open.
    virtual bool print_dialog(QWidget* parent) = 0;
    // Runs the modal Slideshow Settings dialog; true when OK stored it.
    virtual bool slideshow_settings_dialog(QWidget* parent) = 0;
    // Opens the modeless Background dialog; false while one is open.
    virtual bool bg_dialog(QWidget* parent) = 0;
};

}  // namespace vp
