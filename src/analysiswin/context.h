// What the Analyzer's windows receive: the output windows' context
// (and through it every layer below, the analyses' core included) plus the
// Analyzer's state.
#pragma once

#include "outputwin/context.h"
#include "analysis/analyzer_state.h"

namespace vp {

class WordIndexService;  // analysis/word_index_service.h

struct AnalysiswinServices : OutputwinServices {
    WordIndexService* word_index = nullptr;
};

struct AnalysiswinContext : OutputwinContext {
    explicit AnalysiswinContext(AnalysiswinServices& s) : OutputwinContext(s), services(s) {}

    AnalyzerState analyzer;
    AnalysiswinServices& services;
};

}  // namespace vp
