// The renderer the view paints with: it hands each pass of the paint
// pipeline to the subsystem that draws those items. Objects are drawn by
// the object drawing (objects/object_render.h); links, free shapes, points
// and Gosub frames by the link drawing (links/link_render.h); the
// background and the level overlays by the appearance (appearance/
// background.h).
//
// It keeps what a paint can take over from the one before: the records of
// the items drawn, which a paint after an edit brings up to date with what
// the edit changed; and, while levels behind the current one are shown,
// the records of the deepest levels that no change touched and no new
// mapping moved, with a picture of the background and those levels (one
// after the levels that stand still when the view scrolls, one after every
// level but the base level), which the paint puts back instead of drawing
// them: the frame after an edit of the current level or a scroll step lays
// out and draws only what it could have changed.
#pragma once

#include <array>
#include <optional>
#include <set>
#include <vector>

#include "appearance/background.h"
#include "view/level_renderer.h"

namespace vp {

struct ViewContext;

class DiagramRenderer : public LevelRenderer {
public:
    explicit DiagramRenderer(ViewContext& p) : p_(p) {}

    void clear_caches() override;
    PaintReuse reuse(const PaintKey& key, const PaintPlan& plan) override;
    bool put_back_picture(DrawContext& dc, size_t levels) override;
    void begin_level(DrawContext& dc, size_t index) override;
    void end_level(DrawContext& dc, size_t index) override;
    void paint_done(const PaintKey& key) override;
    std::optional<KeptRecords> records_for(const PaintKey& key) const override;
    void draw_background(DrawContext& dc, int32_t pattern, int32_t kind) override;
    void draw_overlay(DrawContext& dc, int32_t pattern) override;
    void select_diagram_font(DrawContext& dc) override;
    void draw_links_and_objects(DrawContext& dc, int32_t level, int32_t kind) override;
    void draw_shapes(DrawContext& dc, int32_t level) override;
    void draw_points(DrawContext& dc, int32_t level) override;
    void draw_frames(DrawContext& dc) override;
    DrawnReach drawn_object_reach(uint16_t id) const override;
    DrawnReach drawn_link_reach(uint16_t from, uint16_t to) const override;
    DrawnReach drawn_shape_reach(uint16_t id) const override;

    // How many levels the last paint put back as a picture (for tests).
    size_t levels_put_back() const { return put_back_; }

private:
    // The palette's colours, for the background painter.
    PaletteColour palette();
    // The generations of the record tables as a paint left them.
    struct Generations {
        uint64_t rects = 0, centres = 0, links = 0;
        friend bool operator==(const Generations&, const Generations&) = default;
    };
    Generations generations() const;
    // The generation of every table of the document.
    std::array<uint64_t, 11> table_generations() const;
    // Whether the records of the last paint can be brought up to date by
    // laying out again only the objects and links changed since (then sets
    // the patches the paint applies); false when the diagram must be laid
    // out whole.
    bool make_patch(const PaintKey& key);
    // Notes in StaleLayout how the paint on target draws its levels.
    void note_stale_layout(const DrawContext& target);
    // The records of the paint on target stand at another scale: they are
    // laid out again where it draws them or a reader reads them.
    void rescale_records(const DrawContext& target);
    // A paint of one level: the records of the last paint stand when its key
    // is equal, brought up to date with a patch after an edit where one can.
    PaintReuse reuse_one_level(const PaintKey& key);
    // A paint of many levels: the records of the deepest levels that neither
    // the changes since the last paint touched nor a new mapping moved stand,
    // and a picture of the deepest levels, when one is kept of just those.
    PaintReuse reuse_levels(const PaintKey& key, const PaintPlan& plan);
    // After which levels a paint of many levels takes pictures, when it puts
    // back those of the first `put_back` levels.
    void plan_pictures(const PaintKey& key, const PaintPlan& plan, size_t put_back);

    // The levels whose records, and those whose pixels, the changes to the
    // document since the last paint may alter; nothing when that cannot be
    // told.
    struct ChangedLevels {
        std::set<int32_t> records, pixels;
        bool every_level_pixels = false;  // the pixels of every level
    };
    std::optional<ChangedLevels> changed_levels() const;

    // Everything besides the levels and their items that the pixels of a
    // picture of levels depend on.
    struct PictureKey {
        PaintKey paint;  // without the document, the levels and the origin
        QSize device;
        int32_t fill = 0;
        std::optional<Mapping> background;  // for a fill that follows the mapping
        std::vector<int64_t> palette;
        bool antialiased = true, cut_far = true;
        bool points_hidden = false, sequence_shown = false;
        int32_t gosub_depth = -1;
        FontDesc drop_font;
        friend bool operator==(const PictureKey&, const PictureKey&) = default;
    };
    PictureKey picture_key(const PaintKey& key, const PaintPlan& plan) const;
    // No picture stands for its levels any longer; their memory is kept for
    // the next ones.
    void drop_pictures();
    // The marked items drawn on the first `levels` levels of the plan.
    std::vector<uint64_t> marks_on(const std::vector<PaintLevel>& plan, size_t levels) const;
    // A picture of the background and the first `levels` levels of a plan,
    // taken after the last of them was drawn.
    struct Picture {
        bool valid = false;  // an invalid one keeps its memory for the next
        size_t levels = 0;
        PictureKey key;
        std::vector<PaintLevel> drawn;
        std::vector<uint64_t> marks;
        DrawContext::Snapshot shot;
    };

    ViewContext& p_;
    std::optional<PaintKey> last_;  // the last window paint's key
    Generations recorded_;
    std::array<uint64_t, 11> tables_{};  // as the last window paint left them
    uint64_t objects_read_ = 0, links_read_ = 0, params_read_ = 0;  // the notifier's change logs, read up to
    uint64_t shapes_read_ = 0, points_read_ = 0, formulas_read_ = 0;

    // The paint under way: its plan, how many of its levels keep their
    // records and were put back as a picture, and after how many levels it
    // takes a picture.
    PaintPlan plan_;
    size_t records_ = 0, put_back_ = 0;
    std::vector<size_t> take_;
    PictureKey picture_key_;
    // Where each level of a paint of many levels began its records in the
    // record tables (the object rectangles, the device centres, the link
    // boxes): the levels' records stand in the order of the plan, so the
    // records of the levels laid out again are those from the first of them
    // on. The last window paint's, and the paint under way's.
    struct Starts {
        uint32_t rects = 0, centres = 0, links = 0;
    };
    std::vector<Starts> starts_, next_starts_;
    std::vector<PaintLevel> last_plan_;  // the levels of the last window paint
    // At most two pictures: after the levels that stand still when the view
    // scrolls, and after every level but the base level.
    std::vector<Picture> pictures_;
};

}  // namespace vp
