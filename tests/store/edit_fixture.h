// Shared set-up of the edit, undo and paste tests: small documents built
// record by record, marks, and a look at the clipboard's private block.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "store/access.h"
#include "store/clipboard.h"
#include "store/context.h"
#include "store/edit.h"
#include "store/lookups.h"
#include "object_builder.h"
#include "test_support.h"

namespace vp::test {

inline JRec make_object(uint16_t id, int32_t x, int32_t y, int32_t level = 0, std::string label = {}) {
    return object(id).label(label.empty() ? "obj" + std::to_string(id) : label).level(level).at(x, y).colour(3)
        .action(12, "text of " + std::to_string(id)).shape(161).size(2).flags(1);
}

inline BRec make_link(uint16_t from, uint16_t to, std::string label = {}) {
    BRec b;
    b.from = from;
    b.to = to;
    b.flags = 1;
    b.route_style = 2;
    b.colour_label_pos = 5;
    b.label = std::move(label);
    return b;
}

inline SRec make_shape(uint16_t id, int32_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       int32_t level = 0) {
    SRec s;
    s.id = id;
    s.kind = kind;
    s.level = level;
    s.curve_colour = 4;
    s.fill_pen = 0x0101;
    s.left = left;
    s.top = top;
    s.right = right;
    s.bottom = bottom;
    return s;
}

class EditTest : public ContextTest<StoreContext> {
protected:
    Document& doc() { return prog().doc; }
    UndoState& undo() { return prog().undo; }
    Registry& marks() { return prog().registry; }
    void mark_object(uint16_t id) { marks().marked_obj.append(MarkedIdRec{id}); }
    void mark_shape(uint16_t id) { marks().marked_shape.append(MarkedIdRec{id}); }
    void mark_link(uint16_t from, uint16_t to) { marks().marked_link.append(MarkedLinkRec{from, to}); }
    bool edit(int32_t code) { return doc_edit_op(prog(), code); }

    std::vector<DocRecord> before() { return undo().before.to_vector(); }
    std::vector<DocRecord> after() { return undo().after.to_vector(); }
    std::string last_step() {
        const LastDoRec* r = undo().last_do.first();
        return r ? std::to_string(r->code) + " " + r->name : "";
    }
    // The records in the private block on the clipboard; fails the test
    // when there is none or it does not decode.
    std::vector<DocRecord> clipboard_records() {
        std::optional<std::string> block = clip_get_private_data();
        EXPECT_TRUE(block.has_value());
        if (!block) return {};
        ClipBlockResult r = doc_decode_clipboard_block(*block);
        EXPECT_TRUE(r.ok());
        return r.records;
    }
    // The document as saved text, with each table sorted, for comparisons
    // that do not care about list order.
    std::vector<std::string> sorted_lines() {
        std::string text = doc().to_text();
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

}  // namespace vp::test
