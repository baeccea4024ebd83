// The two small input boxes: a line of text to type (title, prompt and a
// default text; OK answers the text, at most 500 characters, Cancel
// nothing) and a choice from a drop-down list (title, items and the item
// shown first; OK answers the chosen position, Cancel nothing).
//
// Like the message boxes they go through one replaceable service, so that
// tests put a recorder in their place; while none is installed they are
// real Qt dialogs, and without a running QApplication they answer Cancel.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vp {

inline constexpr size_t input_box_max_length = 500;

class InputBoxes {
public:
    virtual ~InputBoxes() = default;
    virtual std::optional<std::string> input_string(const std::string& title, const std::string& prompt,
                                                    const std::string& text) = 0;
    virtual std::optional<int32_t> choose(const std::string& title, const std::vector<std::string>& items,
                                          int32_t position) = 0;
};

// Records every box and answers from queues given in advance; with a queue
// empty it answers Cancel.
class RecordingInputBoxes final : public InputBoxes {
public:
    std::optional<std::string> input_string(const std::string& title, const std::string& prompt,
                                            const std::string& text) override;
    std::optional<int32_t> choose(const std::string& title, const std::vector<std::string>& items,
                                  int32_t position) override;

    struct Shown {
        std::string title;
        std::string prompt;  // the prompt of a text box
        std::string text;    // its default text
        std::vector<std::string> items;  // the items of a choice
        int32_t position = -1;
    };
    std::vector<Shown> shown;
    std::deque<std::optional<std::string>> typed;
    std::deque<std::optional<int32_t>> chosen;
};

// Puts a recorder in place of the boxes and returns it.
RecordingInputBoxes& install_recording_input_boxes();
// Back to the Qt boxes.
void remove_input_boxes_presenter();

std::optional<std::string> input_box_string(const std::string& title, const std::string& prompt,
                                            const std::string& text);
std::optional<int32_t> input_box_choice(const std::string& title, const std::vector<std::string>& items,
                                        int32_t position);

}  // namespace vp
