// What the store receives: the open document with the tables kept beside it
// (the view state, the undo and clipboard records, the changed flag, the
// parameters open dialogs hold, the menu checks, the current document's
// name, the defaults of new objects, the current drawing colour and tools),
// the marks of the global registry (util/context.h), the notifier that
// announces what changed, and the services the store calls.
#pragma once

#include "formats/fact_table.h"
#include "store/access_state.h"
#include "store/changed_flag.h"
#include "store/current_colour.h"
#include "store/current_tools.h"
#include "store/current_document.h"
#include "store/document.h"
#include "store/gui_events.h"
#include "store/held_params.h"
#include "store/level_range.h"
#include "store/menu_state.h"
#include "store/notifier.h"
#include "store/object_defaults.h"
#include "store/undo_state.h"
#include "store/view_state.h"
#include "util/context.h"

namespace vp {

class AppearanceService;        // store/appearance_service.h
class DrawingService;           // store/drawing_service.h
class LabelEvaluator;           // store/label_evaluator.h
class LevelPlaceService;        // store/level_place_service.h
class MenuBarService;           // platform/menu_bar_service.h
class DocumentDialogsService;   // store/document_dialogs_service.h
class RichCopyService;          // store/rich_copy_service.h
class SlideshowService;         // store/slideshow_service.h
class ShellService;             // store/shell_service.h
class ViewEditService;          // store/view_edit_service.h
class ViewService;              // store/view_service.h
class ViewWindowService;        // store/view_window_service.h

#define VP_SLOTS_STORE(X) \
    X(AppearanceService, appearance) \
    X(DrawingService, drawing) \
    X(LabelEvaluator, evaluator) \
    X(LevelPlaceService, level_place) \
    X(MenuBarService, menu_bar) \
    X(DocumentDialogsService, document_dialogs) \
    X(RichCopyService, rich_copy) \
    X(SlideshowService, slideshow) \
    X(ShellService, shell) \
    X(ViewEditService, view_edit) \
    X(ViewService, view) \
    X(ViewWindowService, view_window)

struct StoreServices : virtual UtilServices {
    VP_OWN_SLOTS(VP_SLOTS_STORE, UtilServices::each_slot(f);)
};

struct StoreContext : virtual UtilContext {
    StoreContext() : services(bind_services<StoreServices>(*this)) {
        doc.j.watch(&notifier.objects_changed);
        doc.b.watch(&notifier.links_changed);
        doc.s.watch(&notifier.shapes_changed);
        doc.p.watch(&notifier.params_changed);
        doc.q.watch(&notifier.values_changed);
        doc.f.watch(&notifier.formulas_changed);
        doc.x.watch(&notifier.points_changed);
        doc.xy.watch(&notifier.points_changed);
        doc.obj_seq.watch(&notifier.sequence_changed);
        doc.c.watch(&notifier.clusters_changed);
        registry.marked_obj.watch(&notifier.marked_objects_changed);
        registry.marked_shape.watch(&notifier.marked_shapes_changed);
        registry.marked_link.watch(&notifier.marked_links_changed);
        // Every write of a table is followed, once the event that wrote it
        // is over, by the comparison that sets the changed flag and by what
        // follows the tables: the view's repaint, the counts, the level
        // range, the sequence display (store/changed_flag.h).
        for (FactChangeLog* log : {&notifier.objects_changed, &notifier.links_changed, &notifier.shapes_changed,
                                   &notifier.params_changed, &notifier.values_changed, &notifier.formulas_changed,
                                   &notifier.points_changed, &notifier.sequence_changed, &notifier.clusters_changed,
                                   &notifier.marked_objects_changed, &notifier.marked_shapes_changed,
                                   &notifier.marked_links_changed})
            log->listen([](void* p) { doc_note_table_change(*static_cast<StoreContext*>(p)); }, this);
    }
    // The marks outlive the notifier (they are the registry's): they stop
    // noting their changes in it first.
    ~StoreContext() {
        registry.marked_obj.watch(nullptr);
        registry.marked_shape.watch(nullptr);
        registry.marked_link.watch(nullptr);
    }

    Document doc;
    ViewState view_state;
    UndoState undo;
    DocumentChangedFlag document_changed;
    // The parameters the open dialogs set live and hold until their OK.
    HeldParams held_params;
    AccessState access;
    MenuState menu;
    // The objects and shapes per level, for the level range.
    LevelTally levels;
    FactTable<CurrentDocRec> currentvrn{FactKind::single};
    FactTable<ObjDefaultsRec> obj_defaults{FactKind::single};
    // The current drawing colour (store/current_colour.h); none until it is
    // first read or set.
    std::optional<CurrentColour> current_colour;
    // The toolbox's current tools (store/current_tools.h); none until a
    // toolbox records them.
    std::optional<CurrentTools> current_tools;
    // Announces what changed to those who follow the store.
    StoreNotifier notifier;
    // Tells what happened in the windows around the document.
    GuiEvents gui;
    StoreServices& services;
};

}  // namespace vp
