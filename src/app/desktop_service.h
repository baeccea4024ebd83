// What the object actions ask of the desktop: opening files and web or mail
// addresses with the program the desktop chooses, running a program and
// waiting for its end, and playing sounds. Tests install a recording
// stand-in; the program uses the Qt one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_open.h"

class QWidget;

namespace vp {

class DesktopService {
public:
    virtual ~DesktopService() = default;
    // The names, addresses, programs and arguments below are held as UTF-8,
    // as the program holds the names of files (formats/codec.h).
    // Opens an existing file (an absolute name) or a web or mail address
    // ("http:", "https:", "mailto:"); false when the desktop cannot at once.
    // When the desktop takes it but its program fails later, failed runs
    // then (platform/desktop_open.h).
    virtual bool desktop_open(const std::string& target, DesktopFailure failed) = 0;
    // Runs program with its arguments (no shell) and waits until it ends;
    // false when it could not be started.
    virtual bool desktop_run(const std::string& program, const std::vector<std::string>& arguments) = 0;
    // Plays a sound name as util_play_sound does.
    virtual void desktop_play(const std::string& name) = 0;
    // The list-selection box: an editable drop-down list of items (the
    // first preselected) with OK and Cancel; the text left in its edit field
    // on OK, nothing on Cancel.
    virtual std::optional<std::string> desktop_choose(QWidget* parent, const std::string& title,
                                                      const std::vector<std::string>& items) = 0;
};

// The desktop through QDesktopServices, QProcess and Qt Multimedia.
class QtDesktop final : public DesktopService {
public:
    bool desktop_open(const std::string& target, DesktopFailure failed) override;
    bool desktop_run(const std::string& program, const std::vector<std::string>& arguments) override;
    void desktop_play(const std::string& name) override;
    std::optional<std::string> desktop_choose(QWidget* parent, const std::string& title,
                                              const std::vector<std::string>& items) override;
};

}  // namespace vp
