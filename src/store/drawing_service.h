// What the store asks of the diagram view's mapping (the view implements it).
#pragma once

#include <QPoint>

namespace vp {

class DrawingService {
public:
    virtual ~DrawingService() = default;
    // A diagram point in device coordinates of the view window, with the
    // current view position and zoom.
    virtual QPoint draw_point_to_device(QPoint diagram_point) = 0;
};

}  // namespace vp
