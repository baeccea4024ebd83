// The context menu of the toolbar and the toolbox ("Whats this?").
#pragma once

#include <QPoint>

#include <cstdint>

class QWidget;

namespace vp {

// Shows context menu menu_id owned by owner with its top left corner at a
// screen point; answers the command chosen, 0 when none was.
int32_t furniture_popup(int32_t menu_id, QWidget* owner, QPoint screen_point);

}  // namespace vp
