// What the context-menu commands and the object actions ask of subsystems
// that are built later: the in-place label box, the Point Properties dialog
// and the checklists. While a service is not installed, its command writes
// "not built yet: <command>" to the status window and changes nothing.
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace vp {

class LabelBoxService {
public:
    virtual ~LabelBoxService() = default;
    // Opens the in-place label box owned by parent: kind 1 on the ID text of
    // object id1, kind 2 on the label of the link id1 -> id2. False when it
    // cannot open.
    virtual bool textbox_open(QWidget* parent, int32_t kind, uint16_t id1, uint16_t id2) = 0;
};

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
