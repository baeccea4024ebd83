#include "interaction/child_objects.h"

#include <QCoreApplication>

#include <deque>

#include "interaction/context.h"
#include "interaction/mark_operations.h"
#include "objects/object_cache.h"
#include "platform/draw_context.h"
#include "properties/object_settings.h"
#include "sequence/cluster_layout.h"
#include "store/access.h"
#include "store/lookups.h"
#include "store/object_defaults.h"
#include "view/view_events.h"
#include "view/view_window.h"

namespace vp {

namespace {

constexpr size_t body_line_length = 64;  // a line this long or longer is body text
constexpr size_t label_length = 30;
constexpr int32_t child_offset_x = 250;
constexpr int32_t child_pitch_y = 100;
constexpr int32_t pointer_offset_x = 15;
constexpr int32_t pointer_offset_y = -250;

void let_the_view_repaint() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// New objects open their hypertext: the defaults are stored with action 0.
void default_to_hypertext(InteractionContext& p) {
    ObjDefaultsRec defaults = obj_get_defaults(p);
    defaults.action = action_open_hypertext;
    obj_store_defaults(p, defaults);
}

// Lays out the parent's children by its own cluster code, or as a right
// tree when it has none, and gives it its code back.
bool arrange_children(InteractionContext& p, uint16_t parent) {
    const int32_t code = doc_get_cluster(p.doc, parent);
    const int32_t layout = (code == 0 || code == 8) ? 3 : code;
    doc_set_cluster(p.doc, parent, layout);
    const bool placed = obj_cluster_layout_step(p, parent, [&] { return seq_arrange_cluster(p, parent, 0); });
    let_the_view_repaint();
    doc_set_cluster(p.doc, parent, code);
    return placed;
}

}  // namespace

std::optional<std::vector<std::string>> view_objects_from_lines(InteractionContext& p, uint16_t parent,
                                                                std::string line, std::vector<std::string> rest,
                                                                int32_t count, std::string acc) {
    std::deque<std::string> queue(rest.begin(), rest.end());
    const auto remaining = [&] { return std::vector<std::string>(queue.begin(), queue.end()); };
    for (;;) {
        // A blank line between paragraphs.
        if (line.empty() && acc.empty()) return remaining();
        if (parent == 0) {
            ViewWindow* w = view_get_view_inst(p);
            if (!w) return std::nullopt;
            const QPoint at = w->pointer_position();
            const Pnt d = w->draw_context().mapping().to_logical(Pnt{at.x(), at.y()});
            mark_create_text_object_at(p, line, d.x + pointer_offset_x, d.y + pointer_offset_y, acc);
            return remaining();
        }
        if (line.empty()) {
            if (!queue.empty()) {
                line = queue.front();
                queue.pop_front();
                acc = "\n" + acc;
                continue;
            }
            // The text starts with an empty line and body lines follow it:
            // the body's first line stands in for the missing heading, so
            // that no text is lost.
            const size_t start = acc.find_first_not_of('\n');
            if (start == std::string::npos) return remaining();
            const size_t end = acc.find('\n', start);
            line = acc.substr(start, end == std::string::npos ? std::string::npos : end - start);
            acc = end == std::string::npos ? "" : acc.substr(end + 1);
            continue;
        }
        if (line.size() >= body_line_length && !queue.empty()) {
            acc = line + "\n" + acc;
            line = queue.front();
            queue.pop_front();
            continue;
        }
        const std::optional<Rct> r = obj_get_rect(p, parent);
        if (!r) return std::nullopt;
        const std::string label = line.substr(0, label_length);
        const std::string text = (line.size() > label_length ? line.substr(label_length) : "") + acc;
        const uint16_t id = mark_create_text_object_at(p, label, r->right + child_offset_x,
                                                       r->bottom - child_pitch_y * count, text);
        if (id == 0) return std::nullopt;
        let_the_view_repaint();
        mark_create_link(p, parent, id, 0);
        return remaining();
    }
}

bool seq_create_children(InteractionContext& p, uint16_t parent, std::vector<std::string> lines) {
    for (;;) {
        default_to_hypertext(p);
        if (parent == 0 && lines.size() == 1)
            return view_objects_from_lines(p, 0, lines.front(), {}, 1, "").has_value();
        if (lines.empty()) {
            // Objects made without a parent have no cluster to lay out.
            if (parent == 0) return true;
            return arrange_children(p, parent);
        }
        const std::string head = lines.front();
        std::vector<std::string> tail(lines.begin() + 1, lines.end());
        const int32_t count = int32_t(tail.size());
        std::optional<std::vector<std::string>> rest = view_objects_from_lines(p, parent, head, tail, count, "");
        if (!rest) return false;
        // Each round consumes at least its first line, so the loop ends.
        if (rest->size() >= lines.size()) rest->resize(lines.size() - 1);
        lines = std::move(*rest);
    }
}

bool seq_object_is_linked(InteractionContext& p, uint16_t id) {
    return doc_first_link_from(p.doc, id) || doc_first_link_to(p.doc, id);
}

}  // namespace vp
