// What the sequence subsystem receives: the view's context (the document,
// the view's position, the object geometry of the last paint) plus the
// services it calls in later subsystems: the rich-text export, which belongs
// with the rich text windows.
#pragma once

#include "view/context.h"

namespace vp {

class RichExportService;  // sequence/rich_export_service.h

#define VP_SLOTS_SEQUENCE(X) X(RichExportService, rich_export)

struct SequenceServices : virtual ViewServices {
    VP_OWN_SLOTS(VP_SLOTS_SEQUENCE, ViewServices::each_slot(f);)
};

struct SequenceContext : virtual ViewContext {
    VP_BOUND_SERVICES(SequenceContext, SequenceServices)
};

}  // namespace vp
