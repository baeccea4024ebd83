// What the document files ask of the text windows: opening a text file in a
// plain or a rich text window.
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace vp {

class TextFileWindowService {
public:
    virtual ~TextFileWindowService() = default;
    // Opens (or raises) a plain text window: with object 0 on the file
    // file_name, kind 3 a text file, 6 a program file.
    virtual void tw_open(uint16_t obj_id, const std::string& file_name, int32_t kind) = 0;
    // Moves the caret of the plain text window to the end of its text and
    // scrolls it into view; false when window is no plain text window.
    virtual bool tw_caret_to_end(QWidget* window) = 0;
    // Opens (or raises) a rich text window; with object 0 it edits the ".rtf"
    // file source. Mode 0 is an ordinary visible window.
    virtual void rich_open(uint16_t obj_id, const std::string& source, int32_t mode) = 0;
};

}  // namespace vp
