// The state of the diagram view: its position (pos_) and its window
// registration (view_inst_). The registry facts that the view tests and
// that the mouse handling, the text windows and the shell write are kept in
// the global registry (util/registry.h).
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "formats/command_ids.h"
#include "formats/fact_table.h"
#include "platform/owned_widget.h"

class QMainWindow;

namespace vp {

class ViewWindow;

// pos_: the view position. Zoom in hundredths of a percent.
struct PosRec {
    int32_t x = 0;
    int32_t y = 0;
    int32_t level = 1;
    int32_t zoom = 10000;
    friend bool operator==(const PosRec&, const PosRec&) = default;
};

// view_inst_: the view window.
struct ViewInstRec {
    ViewWindow* window = nullptr;
    friend bool operator==(const ViewInstRec&, const ViewInstRec&) = default;
};

// What the view has taken of the changes of the document's tables and the
// marks: the positions of their change logs it has read up to, and the
// objects, links and shapes whose new places the next paint finds.
struct TableFollow {
    uint64_t objects = 0, links = 0, shapes = 0, params = 0, values = 0, formulas = 0, points = 0, sequence = 0,
             clusters = 0, marked_objects = 0, marked_shapes = 0, marked_links = 0;
    std::vector<uint16_t> objects_to_show;
    std::vector<std::pair<uint16_t, uint16_t>> links_to_show;
    std::vector<uint16_t> shapes_to_show;
};

// The print preview of many items is drawn in turns of about turn_ms (or
// of steps_most steps, when not 0), from a document of records_least items
// on; timer continues the paint under way, which has drawn steps_drawn
// steps so far.
struct PaintTurns {
    int32_t turn_ms = 3;
    int64_t steps_most = 0;
    size_t records_least = 4096;
    int32_t timer = 0;
    int64_t steps_drawn = 0;
};

struct ViewFacts {
    FactTable<PosRec> pos{FactKind::single};
    FactTable<ViewInstRec> view_inst{FactKind::single};
    // The main window the view was created in, for re-creation.
    QMainWindow* main_window = nullptr;
    // The object behind the view's entries in the service table.
    std::shared_ptr<void> services_owner;
    std::shared_ptr<void> renderer_owner;
    // How many times the view window's diagram was painted: a paint wipes
    // the passing feedback drawn on its canvas.
    uint64_t paints = 0;
    // How many paints of the diagram are under way (DiagramPaintScope): a
    // paint on a printer lets events run while it draws, and the window's
    // paint waits for it.
    int32_t paints_running = 0;
    PaintTurns paint_turns;
    // A paint failed and was reported; the next paint that succeeds clears
    // it, so a failure that every paint meets is reported once.
    bool paint_failure_reported = false;
    TableFollow follow;
    // The drawing contexts a fit measures the reach of the drawing on
    // (view_drawn_extent), kept with the widths of the labels they measured.
    std::shared_ptr<void> measures;
    // How many measures of the reach were taken over the records at another
    // scale than theirs (ReachMeasure).
    uint64_t measures_taken = 0;
    // The view window's timer that lays out, in turns, the records a paint
    // at another scale left (view_events.cpp), and whether it still waits
    // for the view to be still.
    int32_t freshen_timer = 0;
    bool freshen_waiting = false;
    // The view window, owned here: view_destroy ends it at once, before its
    // parent, the main window's client area, would.
    OwnedWidget<QWidget> window;

    ViewFacts() { pos.append(PosRec{}); }
};

}  // namespace vp
