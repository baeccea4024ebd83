// What the store asks of the window furniture: the status window, the
// toolbox, the toolbar's palette and the in-place label box. (The main menu's refresh is the
// commands' menu_refresh, commands/menu_refresh.h; what the status window
// shows of the document follows the store's announcements.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/colours.h"

namespace vp {

class FurnitureService {
public:
    virtual ~FurnitureService() = default;
    // Shows text as the status window's description, such as the pointer's
    // place.
    virtual void status_show_text(const std::string& text) = 0;
    // Shows text as the description on behalf of window (a text window's
    // caret place): the text is that window's, and goes when the window
    // takes it back.
    virtual void status_show_window_text(const void* window, const std::string& text) { (void)window, status_show_text(text); }
    // Takes back what window showed, when it is still the description (the
    // window closes): the description is left blank.
    virtual void status_take_back_text(const void* window) { (void)window; }
    // Puts a line into the status window's message ticker: kind 0 a message
    // in colour with the poster's reference ref (an advice rule's number,
    // else 0); kind -2 makes text the file the ticker draws lines from; kind
    // -1 only adds text to the message history. False when it was refused.
    virtual bool status_post_message(int32_t kind, ColourValue colour, const std::string& text, int32_t ref) {
        (void)kind, (void)colour, (void)text, (void)ref;
        return false;
    }
    // Depresses the toolbox button of group whose value is value (the
    // current tools it gives are the store's, store/current_tools.h).
    virtual void toolbox_select(int32_t group, int32_t value) = 0;
    // The toolbar takes the document's current colour index as its drawing
    // colour and repaints its palette.
    virtual void tbar_take_document_colour() = 0;
    // The open label box takes its text as Enter makes it do (its object or
    // link gets the label, a new object left with the default label goes);
    // nothing when no box is open. The box's record is gone once it has
    // taken the text.
    virtual void textbox_take_text() = 0;
    // The text of an open label box when it holds a change of the document
    // that only it keeps: it differs from the ID text of its object or the
    // label of its link. Nothing when no box is open or it holds no change.
    virtual std::optional<std::string> textbox_pending_text() = 0;
};

}  // namespace vp
