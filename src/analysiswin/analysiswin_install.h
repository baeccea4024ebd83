// Installs the Analyzer's word lists as the analysis' word index service,
// and fills the Idea menu's Analyzer row (which the object action "Analyze"
// sends too) with the Analyzer.
#pragma once

#include <memory>

namespace vp {

class CommandTable;
struct AnalysiswinContext;

// The service stays installed while the answer lives.
std::shared_ptr<void> analysiswin_install(AnalysiswinContext& p, CommandTable& menu);

}  // namespace vp
