// The About window: the program's name, its release, a picture and the
// makers' line on a fixed layout of coloured bars, with one button "O K"
// that closes it. It is an ordinary window, not a dialog: it blocks nothing
// and stays on top of the program's other windows.
#pragma once

#include <QWidget>

#include <cstdint>
#include <string>
#include <string_view>

class QPushButton;

namespace vp {

struct Program;

inline constexpr std::string_view about_title = "About";
// The release as the window shows it: the version the build gives the
// program (the project's version in CMakeLists.txt), the one --version prints.
inline constexpr std::string_view about_release = "Rel " VORNPAD_VERSION;
inline constexpr std::string_view about_maker = "The Vornpad developers";
inline constexpr std::string_view about_picture_file = "about.bmp";
inline constexpr std::string_view about_picture_error = "Cannot display %s";
// The program's own picture, shown when the program directory holds no
// "about.bmp" of its own that is a regular file.
inline constexpr const char* about_builtin_picture = ":/about/about.svg";
// The page F1 opens in the window (platform/window_help.h).
inline constexpr int32_t about_help_topic = 216;

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    AboutWindow(Program& p, QWidget* parent);
    QPushButton* ok_button() const { return ok_; }
    // Whether the last paint drew the picture.
    bool picture_drawn() const { return drawn_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::string picture_path_;
    QPushButton* ok_ = nullptr;
    bool reported_ = false;
    bool drawn_ = false;
};

// Opens a new About window over parent (every call a new one).
AboutWindow* app_show_about(Program& p, QWidget* parent);

}  // namespace vp
