// The print preview: while the Print dialog is open the view shows the page
// frame, a plain background (white while "White Background" is ticked) and
// the print scale as its zoom. The painters read this state; the document's
// own background colour and fill are never changed for the preview, so a
// save or a switch of documents during the preview keeps them.
#pragma once

#include <cstdint>
#include <optional>

namespace vp {

// What the Print dialog restores when it closes: the inversion and the zoom
// whatever closes it, and the view's place too when it is cancelled.
struct PreviewOrigin {
    bool inverted = false;     // the palette inversion at opening
    int32_t zoom = 0;          // the view's stored zoom at opening (hundredths of a percent)
    int32_t level = 0;         // the view's level at opening
    int32_t x = 0, y = 0;      // and its scroll offsets there
};

struct PrintPreview {
    bool open = false;
    bool white_background = true;  // "White Background" ticked
    int32_t layout = 0;            // selected position of the "Parts" list
    std::optional<PreviewOrigin> origin;
};

// Layouts of the "Parts" list, in its order.
inline constexpr int32_t print_layout_1x1 = 0;
inline constexpr int32_t print_layout_2x1 = 1;
inline constexpr int32_t print_layout_1x2 = 2;
inline constexpr int32_t print_layout_2x2 = 3;
inline constexpr int32_t print_layout_3x3 = 4;
inline constexpr int32_t print_layout_count = 5;

}  // namespace vp
