// The pictures of the toolbar's and the toolbox's buttons, by their bitmap
// numbers: the SVG drawings listed in resources/toolbar/toolbar.txt and
// resources/toolbox/toolbox.txt, drawn at the screen's pixel ratio so that
// they stay sharp.
#pragma once

#include <QPixmap>

#include <cstdint>

namespace vp {

// The picture of the bitmap at size (25 x 22 for the toolbox, 28 x 28 for
// the toolbar) and pixel ratio; a null pixmap for an unknown number.
QPixmap button_picture(int32_t bitmap, QSize size, qreal ratio);

}  // namespace vp
