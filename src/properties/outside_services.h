// What the item dialogs open of other subsystems: the choosers of the icon
// library and of picture files (the appearance subsystem implements them;
// while it is not installed, "Icon..." keeps the current icon and pictures
// are chosen with the platform's file chooser), and the help topics (the
// help viewer).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace vp {

class IconBrowserService {
public:
    virtual ~IconBrowserService() = default;
    // Opens the Icon Browser over parent on its first page with current
    // shown as chosen; the icon number picked with OK, nothing otherwise.
    virtual std::optional<int32_t> icon_choose_dialog(QWidget* parent, int32_t current) = 0;
};

class PictureBrowserService {
public:
    virtual ~PictureBrowserService() = default;
    // Opens the Picture Browser over parent in the folder of file (the
    // process's current folder when file names none) with the file type
    // type_index selected (0 "*.bmp", 1 "*.wmf", 2 "*.ico"); the chosen
    // picture's full name, nothing when cancelled.
    virtual std::optional<std::string> picbrowse_choose_file(QWidget* parent, int32_t type_index,
                                                             const std::string& file) = 0;
    // The file a new picture object shows: the one inserted last in this
    // run, "cat.bmp" before the first.
    virtual std::string picbrowse_default_file() = 0;
};

class HelpTopicService {
public:
    virtual ~HelpTopicService() = default;
    // Opens the main help at the topic (its contents for topic 0).
    virtual void help_show_topic(int32_t topic) = 0;
};

}  // namespace vp
