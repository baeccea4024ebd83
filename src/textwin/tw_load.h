// Loading a text that may be long into a text window while the program
// keeps answering. The load takes turns with the program's events: after
// each stretch of its work (TextwinState::load_turn_ms) the events run:
// paints, timers and the window system's requests, but no key, click or
// drop reaches a window, and no window but the main window closes, so
// nothing changes the document while the text goes in. Once the load has
// run for a second (load_box_after_ms) a box shows how far it has come,
// "Loading <name>", with Cancel, and takes the keys and clicks. Esc or
// Cancel, or closing the box, stops the load: its window is then never
// shown and the file is not touched. A close of the main window (its close
// box, Alt+F4, Exit) stops the load in the same way (tw_stop_loads) and
// then goes on closing. Another program's requests wait until it is over.
// A long text's save (textwin/tw_save.h) takes its turns the same way, its
// box saying "Saving <name>".
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QProgressBar;
class QProgressDialog;
class QWidget;

namespace vp {

class HyperEditor;
struct TextwinContext;

class TextLoad {
public:
    // A load of what name names (a file's path, an object's ID text), whose
    // box would stand over parent; doing is what the box says is done.
    TextLoad(TextwinContext& p, QWidget* parent, const QString& name, const QString& doing = QStringLiteral("Loading"));
    ~TextLoad();
    TextLoad(const TextLoad&) = delete;
    TextLoad& operator=(const TextLoad&) = delete;

    // Asked between pieces of the work, done being how far the whole load
    // has come (0 to 1): lets the events run when the stretch is over.
    // False once the user has stopped the load.
    bool turn(double done);
    // The window the load fills, shown (without taking the keys) at the
    // first turn, while it holds little: its editor lays out the blocks it
    // holds when it first gets its width, and a long text laid out only as
    // it comes in and is seen costs a fraction of that.
    void show_at_first_turn(QWidget* window) { window_ = window; }
    // The load is over: its box (if shown) goes, so that the window loaded
    // can take the keys. Done by the destructor too.
    void done();
    // Stops the load as its Cancel does: its next turn answers false.
    void stop() { stopped_ = true; }

private:
    class InputGuard;
    friend bool tw_stop_loads(TextwinContext& p);

    void show_box();

    TextwinContext& p_;
    // The load that ran when this one began.
    TextLoad* outer_;
    std::unique_ptr<InputGuard> guard_;
    QWidget* parent_;
    QString name_;
    QString doing_;
    QElapsedTimer started_;
    QElapsedTimer stretch_;
    std::unique_ptr<QProgressDialog> box_;
    QProgressBar* bar_ = nullptr;
    QPointer<QWidget> window_;
    bool stopped_ = false;
};

// Stops every load that runs, as its Cancel does; false when none runs.
bool tw_stop_loads(TextwinContext& p);

// Puts the stored text into the editor in pieces, with load's turns between
// them; the fill counts for the part of the load from `from` to its end.
// Nothing when the user stopped it (the editor is then left half filled,
// for its window to be thrown away); else whether bytes had to be replaced,
// as HyperEditor::set_stored_text answers.
std::optional<bool> tw_fill_editor(HyperEditor& ed, std::string_view stored, TextLoad& load, double from);

// The whole file name (a text file's, read as file_read_text_file reads it)
// with load's turns between its blocks, which count for the part of the
// load up to `until`. Nothing when it could not be read (reported as
// "Loading %s") or the user stopped it.
std::optional<std::string> tw_read_file(const std::string& name, TextLoad& load, double until);

}  // namespace vp
