/*
 * Sends each request for a typed line or a list choice to the installed presenter or, while none
 * is installed, to a modal Qt dialog. Both entry functions look at the same static pointer on each
 * call, so installing or removing a recorder switches both at once. Either way Cancel comes back
 * as nullopt, and typed text is cut to input_box_max_length.
 */
#include "platform/input_boxes.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

#include "formats/codec.h"
#include "platform/cp1252_input.h"

namespace vp {

namespace {

std::unique_ptr<InputBoxes>& presenter() {
    static std::unique_ptr<InputBoxes> p;
    return p;
}

QWidget* owner() { return QApplication::activeWindow(); }

std::optional<std::string> qt_input_string(const std::string& title, const std::string& prompt,
                                           const std::string& text) {
    // The cast also fails for a plain QCoreApplication, under which no widget may be created.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;
    QInputDialog d(owner());
    d.setWindowTitle(to_qstring(title));
    d.setLabelText(to_qstring(prompt));
    d.setTextValue(to_qstring(text));
    d.setInputMode(QInputDialog::TextInput);
    if (QLineEdit* edit = d.findChild<QLineEdit*>()) {
        edit->setMaxLength(int(input_box_max_length));
        cp1252_guard(edit);
    }
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    std::string typed = from_qstring(d.textValue());
    // The edit's limit counts QChars, this one the chars of the converted string; it also holds
    // when no line edit was found above.
    if (typed.size() > input_box_max_length) typed.resize(input_box_max_length);
    return typed;
}

std::optional<int32_t> qt_choose(const std::string& title, const std::vector<std::string>& items, int32_t position) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || items.empty()) return std::nullopt;
    QStringList list;
    for (const std::string& s : items) list << to_qstring(s);
    QInputDialog d(owner());
    d.setWindowTitle(to_qstring(title));
    d.setLabelText(QString());
    d.setComboBoxItems(list);
    d.setComboBoxEditable(false);
    // The range check keeps list[position] in bounds; any other position leaves the dialog's own
    // first selection.
    if (position >= 0 && position < int32_t(items.size())) d.setTextValue(list[position]);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    // The dialog gives back a text, not an index, so of equal items the first is answered: with A,
    // B, A, choosing the last gives 0.
    const int at = list.indexOf(d.textValue());
    if (at < 0) return std::nullopt;
    return at;
}

}  // namespace

std::optional<std::string> RecordingInputBoxes::input_string(const std::string& title, const std::string& prompt,
                                                             const std::string& text) {
    // Recorded before the queue is looked at, so a box answered with Cancel is listed too.
    shown.push_back(Shown{title, prompt, text, {}, -1});
    if (typed.empty()) return std::nullopt;
    std::optional<std::string> answer = typed.front();
    typed.pop_front();
    if (answer && answer->size() > input_box_max_length) answer->resize(input_box_max_length);
    return answer;
}

std::optional<int32_t> RecordingInputBoxes::choose(const std::string& title, const std::vector<std::string>& items,
                                                   int32_t position) {
    shown.push_back(Shown{title, {}, {}, items, position});
    if (chosen.empty()) return std::nullopt;
    const std::optional<int32_t> answer = chosen.front();
    chosen.pop_front();
    return answer;
}

RecordingInputBoxes& install_recording_input_boxes() {
    auto rec = std::make_unique<RecordingInputBoxes>();
    // Moving the unique_ptr leaves the object where it is, so r stays valid until the presenter is
    // removed or replaced.
    RecordingInputBoxes& r = *rec;
    presenter() = std::move(rec);
    return r;
}

void remove_input_boxes_presenter() { presenter().reset(); }

std::optional<std::string> input_box_string(const std::string& title, const std::string& prompt,
                                            const std::string& text) {
    if (presenter()) return presenter()->input_string(title, prompt, text);
    return qt_input_string(title, prompt, text);
}

std::optional<int32_t> input_box_choice(const std::string& title, const std::vector<std::string>& items,
                                        int32_t position) {
    if (presenter()) return presenter()->choose(title, items, position);
    return qt_choose(title, items, position);
}

}  // namespace vp
