// Help access: the program's one way into its help window. The main help
// opens at its contents, at a numbered topic or at a keyword; F1 in a
// dialog shows the pop-up text of the control that has the focus and opens
// the dialog's page, F1 in another window with a page of its own
// (platform/window_help.h: a text window, the help window, the label box)
// opens that page, and F1 in the main window is its Help Topics; the pages'
// training cards send their numbers back to the main window.
#pragma once

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "formats/help_data.h"
#include "app/help_viewer.h"
#include "platform/owned_widget.h"
#include "properties/outside_services.h"

class QDialog;

namespace vp {

class Dialog;
struct Program;

// The Help menu's topics.
inline constexpr int32_t help_topic_new = 54;
inline constexpr int32_t help_topic_tutorial = 85;
inline constexpr int32_t help_topic_how_to = 62;
inline constexpr int32_t help_topic_glossary = 38;
// The page F1 opens in the help window: the Help menu's, which tells how
// the help is used.
inline constexpr int32_t help_topic_help_window = 214;

// The pop-up context of a control id: the first run (idh_range_) that holds
// it, else its idh_ line, else 0.
int32_t help_context_of(const HelpData& data, int32_t control_id);
// A help request as the main window receives it: the dialog's resource
// number and the control id, packed into one number (dialog 0: a menu item).
constexpr int64_t help_request(int32_t dialog_id, int32_t control_id) {
    return int64_t(dialog_id) * 65536 + (control_id & 0xffff);
}

class HelpAccess : public QObject, public HelpTopicService {
    Q_OBJECT
public:
    explicit HelpAccess(Program& p);
    ~HelpAccess() override;

    // Topic 0: the contents; any other number: that topic. False when no
    // main window is recorded.
    void help_show_topic(int32_t topic) override;
    bool show_topic(int32_t topic);
    bool show_keyword(const std::string& keyword);
    // The pop-up help of a control and its dialog's page; false for a
    // request about a menu item.
    bool context_popup(int64_t request);
    void quit();
    // The help window, once opened.
    HelpViewer* viewer() const { return viewer_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HelpViewer* open_viewer(QWidget* over);
    // F1 in the dialog: the pop-up of its focus control and its page.
    void dialog_help(Dialog& dialog);
    const HelpData& data();

    Program& prog_;
    std::optional<HelpData> data_;
    // The help window, a top-level window owned here.
    OwnedWidget<HelpViewer> viewer_;
};

// Through the program's help access; nothing when it is not installed.
void help_show_topic(Program& p, int32_t topic);
void help_show_keyword(Program& p, const std::string& keyword);

}  // namespace vp
