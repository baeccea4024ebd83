// What the Analyzer's windows receive: the thinking aids' windows' context
// (and through it every layer below, the analyses' core included) plus the
// Analyzer's state.
#pragma once

#include "aidswin/context.h"
#include "analysis/analyzer_state.h"

namespace vp {

class WordIndexService;  // analysis/word_index_service.h

struct AnalysiswinServices : AidswinServices {
    WordIndexService* word_index = nullptr;
};

struct AnalysiswinContext : AidswinContext {
    explicit AnalysiswinContext(AnalysiswinServices& s) : AidswinContext(s), services(s) {}

    AnalyzerState analyzer;
    AnalysiswinServices& services;
};

}  // namespace vp
