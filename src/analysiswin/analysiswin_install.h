// Installs the Analyzer as the service the Idea menu's Analyzer command and
// the object action "Analyze" call.
#pragma once

#include <memory>

namespace vp {

struct AnalysiswinContext;

// The service stays installed while the answer lives.
std::shared_ptr<void> analysiswin_install(AnalysiswinContext& p);

}  // namespace vp
