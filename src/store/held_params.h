// The document's parameters that an open dialog sets live and that stay the
// dialog's until its OK: the zoom of the Zoom dialog and of the print
// preview, the inverted colours the Print dialog shows, the background the
// Background dialog tries, the lower levels the Level dialog shows. A
// dialog holds its keys from its opening to its end, keeping the values it
// found, which its Cancel gives back (doc_put_back_params); OK lets them go
// (doc_release_params), and from then on the values set are the
// document's.
//
// While a dialog holds a key, the document's file is what the Cancels of
// the open dialogs would leave: the changed flag compares, and every save
// writes, the parameters as they would put them back
// (doc_params_as_put_back). So what a dialog shows live is never counted as
// a change of the document nor saved, and the dialog can stay open through
// a save, or a close that is cancelled, with nothing lost.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/fact_table.h"
#include "store/records.h"

namespace vp {

struct StoreContext;

struct HeldParam {
    int32_t holder = 0;  // the holding dialog's resource id
    int32_t key = 0;
    int32_t value = 0;  // as the dialog found it: the key's stored value, else its default
    // The key of the record after the key's own: a record given back goes
    // before it, where it stood.
    std::optional<int32_t> next_key;
};

// The holds of the open dialogs, in the order the dialogs took them, each
// dialog's in the order its records stand.
struct HeldParams {
    std::vector<HeldParam> holds;
};

// The dialog holder takes the keys.
void doc_hold_params(StoreContext& p, int32_t holder, std::span<const int32_t> keys);
// Cancel: stores the values holder found back into the document as
// doc_set_param does, each record where it stood (one the change removed
// comes back there), and lets them go.
void doc_put_back_params(StoreContext& p, int32_t holder);
// OK, or the end of the dialog: the holder's keys are no longer held.
void doc_release_params(StoreContext& p, int32_t holder);
// Fills params, an empty table keyed as the document's (param_key), with
// the document's parameters as the open dialogs' Cancels would leave them:
// the newest dialog first, as they are cancelled, so that a key two of them
// hold comes back as the first found it.
void doc_params_as_put_back(const StoreContext& p, FactTable<PRec>& params);

}  // namespace vp
