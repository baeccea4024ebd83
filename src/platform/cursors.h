// The mouse cursors by number: 1 to 11 the platform's standard pointers
// (1 arrow, 2 cross, 3 text beam, 4 icon, 5 four-way size, 6 diagonal size
// up-right to down-left, 7 vertical size, 8 diagonal size up-left to
// down-right, 9 horizontal size, 10 up arrow, 11 hourglass; any other
// number below 12 the arrow), 12 and up the program's own cursors, drawn in
// resources/cursors/ and listed with their hot spots in cursors.txt.
#pragma once

#include <QCursor>

#include <cstdint>
#include <vector>

class QWidget;

namespace vp {

// The cursor of the number; the arrow for a number without a picture.
QCursor platform_cursor(int32_t number);

// The numbers of the program's own cursors, as cursors.txt lists them.
std::vector<int32_t> platform_cursor_numbers();

// The widget shows the cursor of the number and keeps the number in its
// dynamic property "vornpad_cursor", where tests and the program read it.
void platform_set_cursor(QWidget* widget, int32_t number);
int32_t platform_cursor_of(const QWidget* widget);

}  // namespace vp
