// What the Analyzer's windows receive: the text windows' context, the
// thinking aids' (the checklists they analyse), the words' core (the
// spelling checker) plus the Analyzer's state.
#pragma once

#include "aids/context.h"
#include "analysis/analyzer_state.h"
#include "textwin/context.h"
#include "words/context.h"

namespace vp {

class WordIndexService;  // analysis/word_index_service.h

#define VP_SLOTS_ANALYSISWIN(X) X(WordIndexService, word_index)

struct AnalysiswinServices : virtual TextwinServices, virtual AidsServices, virtual WordsServices {
    VP_OWN_SLOTS(VP_SLOTS_ANALYSISWIN,
                 TextwinServices::each_slot(f); AidsServices::each_slot(f); WordsServices::each_slot(f);)
};

struct AnalysiswinContext : virtual TextwinContext, virtual AidsContext, virtual WordsContext {
    VP_BOUND_SERVICES(AnalysiswinContext, AnalysiswinServices)

    AnalyzerState analyzer;
};

}  // namespace vp
