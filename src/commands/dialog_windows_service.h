// The dialogs and windows the Object, Link, Point, Idea, Option and Tools
// commands open, each served by the window half of its subsystem: the
// thinking aids, the analysis and spelling dialogs, the computation, the
// font dialog, the toolbar and toolbox, the status window's message
// preference and the About window. One interface per owning subsystem;
// every one is installed when the program is made.
#pragma once

#include <cstdint>

#include "compute/critical_path.h"

class QWidget;

namespace vp {

// The Analyzer of the text analysis.
class AnalyzerService {
public:
    virtual ~AnalyzerService() = default;
    // Opens the modal Analyzer and returns when it has closed.
    virtual void analyze_dialog(QWidget* parent) = 0;
};

// The spelling dialogs of the text analysis.
class AnalysisDialogsService {
public:
    virtual ~AnalysisDialogsService() = default;
    // Opens the modeless Spell Check dialog; false, opening nothing, while
    // one is open.
    virtual bool spell_check_dialog(QWidget* parent) = 0;
    // Opens the Random Words dialog.
    virtual void spell_random_words_dialog(QWidget* parent) = 0;
};

// Hints and thinking aids.
class ThinkingAidsService {
public:
    virtual ~ThinkingAidsService() = default;
    // The Checklist dialog, with the checklist index and topic filter of
    // the document.
    virtual void clist_open(QWidget* parent) = 0;
    // The Questions dialog on the document's subject.
    virtual void quest_open(QWidget* parent) = 0;
    // Resets the idea generator's defaults and opens Generate Ideas.
    virtual void gen_open(QWidget* parent) = 0;
};

// Computation: formula objects, the critical path and point plots.
class ComputeService {
public:
    virtual ~ComputeService() = default;
    // Runs the compute mode (0 clears the critical path, 1 evaluates the
    // formula objects, 2 the critical path); reports its own errors; does
    // nothing for any other mode, or when the user cancels it.
    virtual PertRun pert_compute(int32_t mode) = 0;
    // The modal Plot Points dialog; true when it plotted.
    virtual bool point_plot_dialog(QWidget* parent) = 0;
    // The modal Clear Points dialog; true after OK and after Cancel.
    virtual bool point_clear_dialog(QWidget* parent) = 0;
};

// The Point Properties dialog of the point context menu.
class PointDialogService {
public:
    virtual ~PointDialogService() = default;
    // The Point Properties dialog for the point at (x, y) of the current
    // level, owned by parent.
    virtual void point_properties_dialog(QWidget* parent, int32_t x, int32_t y) = 0;
};

// The Font dialog of the five font kinds (appearance and output).
class FontDialogService {
public:
    virtual ~FontDialogService() = default;
    // Opens the Font dialog; does nothing while the Insert Text dialog is open.
    virtual void font_dialog(QWidget* parent) = 0;
};

// The toolbar's commands of the Tools menu.
class ToolbarCommandsService {
public:
    virtual ~ToolbarCommandsService() = default;
    // Checks tag (10885 On Left, 10886 On Top, 10887 None) alone, stores the
    // orientation, fits the view and lays out the toolbar and status window.
    virtual void tbar_set_orientation(int32_t tag) = 0;
    // Opens the Toolbar Editor.
    virtual void tbar_open_editor(QWidget* parent) = 0;
};

// The floating toolbox.
class ToolboxService {
public:
    virtual ~ToolboxService() = default;
    // Creates the toolbox on the view window at its remembered place; false
    // when the "Toolbox" setting cannot be used.
    virtual bool toolbox_create(QWidget* view) = 0;
};

// The status window's Preference dialog.
class StatusPreferenceService {
public:
    virtual ~StatusPreferenceService() = default;
    virtual void status_open_preference(QWidget* parent) = 0;
};

// The About window of the application shell.
class AboutWindowService {
public:
    virtual ~AboutWindowService() = default;
    virtual void app_show_about(QWidget* parent) = 0;
};

}  // namespace vp
