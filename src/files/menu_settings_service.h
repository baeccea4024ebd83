// What the settings file asks of the toolbar and the tool tips: the toolbar
// style and the five tool-tip and preference settings, which the settings
// file keeps between runs.
#pragma once

#include <array>
#include <cstdint>

namespace vp {

// In this order: tool tips on, text window opened automatically, seconds
// before the label box closes, link label always created, index of the ID
// separator. The program starts with (1, 0, 3, 0, 0).
using TipSettings = std::array<int32_t, 5>;

class MenuSettingsService {
public:
    virtual ~MenuSettingsService() = default;
    // The current toolbar style number; the program starts with 1.
    virtual int32_t tbar_get_style() = 0;
    virtual void tbar_set_style(int32_t style) = 0;
    virtual TipSettings tip_get_settings() = 0;
    virtual void tip_set_settings(const TipSettings& settings) = 0;
};

}  // namespace vp
