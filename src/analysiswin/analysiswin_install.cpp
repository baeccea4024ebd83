#include "analysiswin/analysiswin_install.h"

#include "analysiswin/analyzer_dialog.h"
#include "analysiswin/context.h"
#include "commands/later_parts_service.h"

namespace vp {

namespace {

class Analyzer : public AnalyzerService {
public:
    explicit Analyzer(AnalysiswinContext& p) : p_(p) {}
    ~Analyzer() override {
        if (p_.services.analyzer == this) p_.services.analyzer = nullptr;
    }

    void analyze_dialog(QWidget* parent) override { vp::analyze_dialog(p_, parent); }

private:
    AnalysiswinContext& p_;
};

}  // namespace

std::shared_ptr<void> analysiswin_install(AnalysiswinContext& p) {
    auto installed = std::make_shared<Analyzer>(p);
    if (!p.services.analyzer) p.services.analyzer = installed.get();
    return installed;
}

}  // namespace vp
