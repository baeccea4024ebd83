// Colour values as Qt colours. The values and the program's colour table
// are in formats/colour_values.h.
#pragma once

#include <QColor>

#include "formats/colour_values.h"

namespace vp {

inline QColor to_qcolor(ColourValue c) { return QColor(colour_red(c), colour_green(c), colour_blue(c)); }
inline ColourValue from_qcolor(const QColor& c) { return rgb_value(c.red(), c.green(), c.blue()); }

}  // namespace vp
