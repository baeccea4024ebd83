// What the output core receives: the appearance core's context plus the
// state of printing and slide shows that the painters and the document
// loader read (the print preview, the slide-show effects).
#pragma once

#include "appearance/context.h"
#include "output/print_preview.h"

namespace vp {

struct OutputServices : AppearanceServices {};

struct OutputContext : AppearanceContext {
    explicit OutputContext(OutputServices& s) : AppearanceContext(s), services(s) {}

    PrintPreview print_preview;
    OutputServices& services;
};

}  // namespace vp
