#include "sequence/sequence_services.h"

#include "files/export_service.h"
#include "sequence/context.h"
#include "sequence/numbering.h"
#include "sequence/outline_export.h"
#include "sequence/rich_export_service.h"
#include "sequence/sequence_builder.h"
#include "store/notifier.h"

namespace vp {

namespace {

class SequenceSubsystem final : public ExportService {
public:
    // A shown sequence follows every change of the objects' places and links.
    explicit SequenceSubsystem(SequenceContext& p)
        : p_(p), follow_(p.notifier, change_layout, [&p](uint32_t, int32_t) { vp::seq_refresh_if_shown(p); }) {}

    // ExportService
    bool export_outline_file(const std::string& name) override { return vp::export_outline_file(p_, name); }
    bool export_rich_text_file(const std::string& name) override {
        return p_.services.rich_export->export_rich_text_file(name);
    }

private:
    SequenceContext& p_;
    StoreSubscription follow_;
};

}  // namespace

std::shared_ptr<void> seq_install(SequenceContext& p) {
    auto services = std::make_shared<SequenceSubsystem>(p);
    p.services.exports = services.get();
    return services;
}

}  // namespace vp
