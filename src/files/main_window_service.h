// What the document files ask of the main window: its caption and the
// texts of its menu items (the recent-file items), and which of them show.
// Both texts are UTF-8, as they name files (formats/codec.h).
#pragma once

#include <cstdint>
#include <string>

namespace vp {

class MainWindowService {
public:
    virtual ~MainWindowService() = default;
    // Sets the main window's caption.
    virtual void app_set_caption(const std::string& text) = 0;
    // Sets the text (mnemonic included) of the main-menu item id.
    virtual void app_set_menu_text(int32_t id, const std::string& text) = 0;
    // Shows or hides the main-menu item id.
    virtual void app_show_menu_item(int32_t id, bool shown) = 0;
};

}  // namespace vp
