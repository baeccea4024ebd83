// What the document files ask of the text windows: opening a text file in a
// plain or a rich text window, and the steps of the close sequence
// (files/close_sequence.h) for one open text window.
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace vp {

// A text window's answer to its close question.
enum class TwCloseAnswer {
    nothing_to_ask,  // unchanged, or an object's window whose text goes back into the object
    yes,             // write the file, then close
    no,              // close without writing
    cancel,          // stay open: the whole close stops
};

// The write of a window answered Yes.
enum class TwCloseWrite {
    failed,          // reported, or stopped by the user; the window keeps its text and stays open
    written,
    wrote_document,  // the window held the document's own file: the document in memory is now older
};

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

    // Asks the question the window asks when it closes holding changes of
    // its file ("Save textfile ... ?", "File ... has been changed, save
    // it?"); asks nothing of other windows. Nothing is written or closed.
    virtual TwCloseAnswer tw_close_question(QWidget* window) = 0;
    // Writes the file of a window answered Yes; the window then holds no
    // changes, so that its close asks nothing.
    virtual TwCloseWrite tw_close_write(QWidget* window) = 0;
    // Forgets the changes of a window answered No, so that its close asks
    // nothing and writes nothing.
    virtual void tw_close_discard(QWidget* window) = 0;
};

}  // namespace vp
