// A stand-in for the window furniture: records every call that changes it,
// in order. (The current tools a toolbox would record are the store's: see
// fakes/current_tools.h.)
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fakes/status_follower.h"
#include "files/furniture_service.h"
#include "store/context.h"

namespace vp::test {

class RecordingFurniture : public FurnitureService {
public:
    // What calls records: {0, button, value} a status refresh, {1, group,
    // value} a toolbox selection, {2, 0, 0} the toolbar taking the
    // document's colour, {3, 0, 0} the label box asked to take its text.
    using Call = std::array<int32_t, 3>;

    // Records the status repaints of the store's announcements from now on.
    void follow(StoreContext& p) {
        follow_.follow(p, [this](int32_t button, int32_t v) {
            calls.push_back({0, button, v});
            status.emplace_back(button, v);
        });
    }
    void toolbox_select(int32_t group, int32_t value) override { calls.push_back({1, group, value}); }
    void tbar_take_document_colour() override { calls.push_back({2, 0, 0}); }
    void textbox_take_text() override { calls.push_back({3, 0, 0}); }
    std::optional<std::string> textbox_pending_text() override { return std::nullopt; }
    void status_show_text(const std::string& text) override { descriptions.push_back(text); }

    std::vector<Call> calls;
    std::vector<std::pair<int32_t, int32_t>> status;  // (button, value) of every status refresh
    std::vector<std::string> descriptions;            // every text shown as the status description

private:
    StatusFollower follow_;
};

// The furniture, recording also every line posted to the message ticker.
class TickerFurniture : public RecordingFurniture {
public:
    struct Post {
        int32_t kind;
        ColourValue colour;
        std::string text;
        int32_t ref;
    };
    bool status_post_message(int32_t kind, ColourValue colour, const std::string& text, int32_t ref) override {
        posts.push_back({kind, colour, text, ref});
        return true;
    }
    // The kind and text of every post.
    std::vector<std::pair<int32_t, std::string>> kinds_and_texts() const {
        std::vector<std::pair<int32_t, std::string>> out;
        for (const Post& p : posts) out.emplace_back(p.kind, p.text);
        return out;
    }
    std::vector<Post> posts;
};

}  // namespace vp::test
