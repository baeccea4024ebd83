// What the main-menu commands ask of the document files: the File
// Information and More Files dialogs.
#pragma once

class QWidget;

namespace vp {

class FileDialogsService {
public:
    virtual ~FileDialogsService() = default;
    // Runs the modal File Information dialog on the current document.
    virtual bool file_show_info_dialog(QWidget* parent) = 0;
    // Runs the modal More Files dialog; true when OK opened the one
    // document selected.
    virtual bool file_more_files_dialog(QWidget* parent) = 0;
};

}  // namespace vp
