// What the main-menu commands ask of printing and slide shows: the Print
// and Slideshow Settings dialogs.
#pragma once

class QWidget;

namespace vp {

class OutputDialogsService {
public:
    virtual ~OutputDialogsService() = default;
    // Ends a running slide show first, then opens the modeless Print dialog;
    // false, opening nothing, while it or the Zoom dialog is open.
    virtual bool print_dialog(QWidget* parent) = 0;
    // Runs the modal Slideshow Settings dialog; true when OK stored it.
    virtual bool slideshow_settings_dialog(QWidget* parent) = 0;
};

}  // namespace vp
