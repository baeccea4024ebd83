// What the object actions ask of subsystems that are built later: the
// checklists (the label box is view/label_box_service.h, the Point
// Properties dialog commands/later_parts_service.h). While a service is not
// installed, its command writes "not built yet: <command>" to the status
// window and changes nothing.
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
