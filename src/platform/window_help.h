// The help page of a window that is not a dialog: F1 in it opens that page
// (a dialog's page comes from the help's own table of dialogs). A text
// window opens the text windows' page, the help window the page about the
// help; a window without a page of its own, the main window, leaves F1 to
// its Help Topics.
#pragma once

#include <cstdint>

class QWidget;

namespace vp {

// Gives widget (a window, or a part of one such as the label box) its page.
void help_set_window_topic(QWidget* widget, int32_t topic);

// The page of widget or of the nearest widget around it in its window that
// has one; 0 when none has.
int32_t help_window_topic(const QWidget* widget);

}  // namespace vp
