// What the sequence subsystem receives: the interaction's context (the
// document, the view, the object geometry of the last paint, the creation of
// objects and links) plus the services it calls in later subsystems: the
// rich-text export, which belongs with the rich text windows.
#pragma once

#include "interaction/context.h"

namespace vp {

class RichExportService;  // sequence/rich_export_service.h

struct SequenceServices : InteractionServices {
    RichExportService* rich_export = nullptr;
};

struct SequenceContext : InteractionContext {
    explicit SequenceContext(SequenceServices& s) : InteractionContext(s), services(s) {}

    SequenceServices& services;
};

}  // namespace vp
