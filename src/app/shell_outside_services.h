// What the context-menu commands and the object actions ask of subsystems
// that are built later: the Point Properties dialog and the checklists (the
// label box is view/label_box_service.h). While a service is not installed,
// its command writes "not built yet: <command>" to the status window and
// changes nothing.
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace vp {

class PointDialogService {
public:
    virtual ~PointDialogService() = default;
    // The Point Properties dialog for the point at (x, y) of the current
    // level, owned by parent.
    virtual void point_properties_dialog(QWidget* parent, int32_t x, int32_t y) = 0;
};

class ChecklistService {
public:
    virtual ~ChecklistService() = default;
    // Opens the checklist file name.
    virtual void clist_open_file(const std::string& name) = 0;
};

}  // namespace vp
