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
    VP_SLOTS_SEQUENCE(VP_DECLARE_SLOT)
    VP_EACH_SLOT(ViewServices::each_slot(f); VP_SLOTS_SEQUENCE(VP_VISIT_SLOT))
};

struct SequenceContext : virtual ViewContext {
    SequenceContext() : services(bind_services<SequenceServices>(UtilContext::services)) {}

    SequenceServices& services;
};

}  // namespace vp
