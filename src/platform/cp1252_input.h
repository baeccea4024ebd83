// Text the program keeps as Windows-1252 (documents with their IDs and
// labels, settings, Windows-1252 text files) takes no character that code
// page lacks: such a character is refused where it enters (typed, composed
// by an input method, pasted or dropped), with a note that names it, and is
// never replaced by '?'.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QString;
class QWidget;

namespace vp {

// The note, filled with the character as "U+XXXX".
inline constexpr std::string_view cp1252_refusal_note =
    "This text holds Windows-1252 characters only: %s cannot be typed into it.";
std::string cp1252_refusal_text(const std::string& missing);

// Whether text can be kept as Windows-1252; otherwise beeps, shows the note
// naming its first character the code page lacks and answers false.
bool cp1252_accepts(const QString& text);

// Makes a line editor (QLineEdit) or a text editor (QPlainTextEdit,
// QTextEdit) refuse, with the note, every entry of a character the code page
// lacks: keys, the input method's composed text, pastes by key, by its
// context menu and by the middle button, and drops. A refused entry changes
// nothing. Text the program sets is not checked. The guard lives as long as
// the editor. refused, when given, runs at each refusal before the note
// shows (the note waits for the user, and the owner may have to know that
// the user is at work).
void cp1252_guard(QWidget* editor, std::function<void()> refused = {});

}  // namespace vp
