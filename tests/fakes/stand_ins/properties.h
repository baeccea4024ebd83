// The stand-ins for the properties' slots: no help topic is shown and the
// icon browser that is not there chooses nothing.
#pragma once

#include <memory>
#include <optional>

#include "fakes/stand_ins/tag.h"
#include "properties/outside_services.h"

namespace vp::test {

class QuietHelp : public HelpTopicService {
public:
    void help_show_topic(int32_t) override {}
};

class NoIconBrowser : public IconBrowserService {
public:
    std::optional<int32_t> icon_choose_dialog(QWidget*, int32_t) override { return std::nullopt; }
};

VP_STAND_IN(HelpTopicService, QuietHelp)
VP_STAND_IN(IconBrowserService, NoIconBrowser)

}  // namespace vp::test
