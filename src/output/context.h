// What the output core receives: the thinking aids' core context plus the
// state of printing and slide shows that the painters and the document
// loader read (the print preview, the slide-show effects).
#pragma once

#include "aids/context.h"
#include "output/print_preview.h"

namespace vp {

struct OutputServices : AidsServices {};

struct OutputContext : AidsContext {
    explicit OutputContext(OutputServices& s) : AidsContext(s), services(s) {}

    PrintPreview print_preview;
    OutputServices& services;
};

}  // namespace vp
