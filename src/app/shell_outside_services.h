// What the object actions ask of the thinking aids' windows: the
// checklists (the label box is view/label_box_service.h).
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace vp {

class ChecklistService {
public:
    virtual ~ChecklistService() = default;
    // Opens the checklist file name.
    virtual void clist_open_file(const std::string& name) = 0;
};

}  // namespace vp
