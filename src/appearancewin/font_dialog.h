// The Font dialog: the five font kinds of the document, each changed
// through the platform's font chooser and stored at OK.
#pragma once

class QWidget;

namespace vp {

struct AppearancewinContext;

// Does nothing and answers false while the Insert Text dialog is open.
// Otherwise runs the dialog; OK stores the changed kinds' parameters and
// fonts, marks the document changed (also without a change) and repaints
// the view; answers whether OK closed it.
bool font_dialog(AppearancewinContext& p, QWidget* parent);

}  // namespace vp
