// What the main-menu commands ask of the text windows: the Insert Text
// dialog and inserting into the focused text window.
#pragma once

#include <string>

class QWidget;

namespace vp {

class TextCommandsService {
public:
    virtual ~TextCommandsService() = default;
    // Opens the modeless Insert Text dialog under parent; false while one
    // is open or when its lists cannot be read (the error is shown).
    virtual bool tw_open_insert_dialog(QWidget* parent) = 0;
    // Inserts text into the focused text window, or shows the note "No
    // Textwindow selected" when none is.
    virtual void tw_insert_text(const std::string& text) = 0;
};

}  // namespace vp
