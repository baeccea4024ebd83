// The dialog services' own store: where each dialog was last left, the
// values the live dialogs put back on Cancel, and the file and printer
// choosers in use. Kept for the run only, never saved.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/choosers.h"
#include "formats/fact_table.h"

namespace vp {

// dlg_rect_: the client area of a dialog, in screen coordinates, as it was
// when the dialog last closed. At most one record per dialog number.
struct DlgRectRec {
    int32_t dlg_id = 0, kind = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const DlgRectRec&, const DlgRectRec&) = default;
};

// restore_para_: the zoom in percent when the Zoom dialog opened.
struct RestoreParaRec {
    int32_t zoom_percent = 0;
    friend bool operator==(const RestoreParaRec&, const RestoreParaRec&) = default;
};

// reset_lev_para_: the Level dialog's values when it opened: current level,
// display-from level, lower-level count, reduction, X and Y offset.
struct ResetLevParaRec {
    std::vector<int32_t> values;
    friend bool operator==(const ResetLevParaRec&, const ResetLevParaRec&) = default;
};

// shift10_init_: the Shift dialog's step as its two lists last showed it
// when a button was pressed (tens position, units position); 50 at start.
struct ShiftInitRec {
    int32_t tens_index = 5, units_index = 0;
    friend bool operator==(const ShiftInitRec&, const ShiftInitRec&) = default;
};

struct DialogState {
    FactTable<DlgRectRec> dlg_rect;
    FactTable<RestoreParaRec> restore_para;
    FactTable<ResetLevParaRec> reset_lev_para;
    ShiftInitRec shift10_init;
};

}  // namespace vp
