// Colour values as Qt colours. The values and the program's colour table
// are in formats/colour_values.h.
#pragma once

#include <QColor>

#include <algorithm>
#include <array>
#include <cmath>

#include "formats/colour_values.h"

namespace vp {

inline QColor to_qcolor(ColourValue c) { return QColor(colour_red(c), colour_green(c), colour_blue(c)); }
inline ColourValue from_qcolor(const QColor& c) { return rgb_value(c.red(), c.green(), c.blue()); }

// One component (0..255) as light: the share of full light it gives.
inline double linear_light(int component) {
    static const std::array<double, 256> light = [] {
        std::array<double, 256> t{};
        for (size_t i = 0; i < t.size(); ++i) {
            const double v = double(i) / 255.0;
            t[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return light[size_t(std::clamp(component, 0, 255))];
}

// How light a colour looks, from 0 (black) to 1 (white): its relative
// luminance, the light of its components weighted as the eye weighs them.
inline double colour_luminance(QRgb c) {
    return 0.2126 * linear_light(qRed(c)) + 0.7152 * linear_light(qGreen(c)) + 0.0722 * linear_light(qBlue(c));
}

// How well two luminances stand apart, from 1 (the same) to 21 (black on
// white): the lighter one over the darker one, each with a little ambient
// light. Text and lines read at 3 and more.
inline double luminance_contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// How well two colours stand apart, as their luminances do.
inline double colour_contrast(QRgb a, QRgb b) { return luminance_contrast(colour_luminance(a), colour_luminance(b)); }

}  // namespace vp
