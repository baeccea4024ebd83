// What the sequence subsystem receives: the interaction's context (the
// document, the view, the object geometry of the last paint, the creation of
// objects and links) plus the services it calls in later subsystems: the
// rich-text export, which belongs with the rich text windows.
#pragma once

#include "interaction/context.h"

namespace vp {

class RichExportService;  // sequence/rich_export_service.h

#define VP_SLOTS_SEQUENCE(X) X(RichExportService, rich_export)

struct SequenceServices : virtual InteractionServices {
    VP_SLOTS_SEQUENCE(VP_DECLARE_SLOT)
    VP_EACH_SLOT(InteractionServices::each_slot(f); VP_SLOTS_SEQUENCE(VP_VISIT_SLOT))
};

struct SequenceContext : virtual InteractionContext {
    SequenceContext() : services(bind_services<SequenceServices>(UtilContext::services)) {}

    SequenceServices& services;
};

}  // namespace vp
