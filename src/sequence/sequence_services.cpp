#include "sequence/sequence_services.h"

#include "files/export_service.h"
#include "interaction/cluster_layout_service.h"
#include "sequence/cluster_layout.h"
#include "sequence/context.h"
#include "sequence/numbering.h"
#include "sequence/outline_export.h"
#include "sequence/rich_export_service.h"
#include "sequence/sequence_builder.h"
#include "store/notifier.h"
#include "store/sequence_service.h"

namespace vp {

namespace {

class SequenceSubsystem final : public SequenceService, public ClusterLayoutService, public ExportService {
public:
    // A shown sequence follows every change of the objects' places and links.
    explicit SequenceSubsystem(SequenceContext& p)
        : p_(p), follow_(p.notifier, change_layout, [&p](uint32_t, int32_t) { vp::seq_refresh_if_shown(p); }) {}

    // SequenceService
    bool seq_start() override {
        vp::seq_start(p_);
        return true;
    }

    // ClusterLayoutService
    void seq_arrange_all_clusters() override { vp::seq_arrange_all_clusters(p_); }
    bool seq_arrange_cluster(uint16_t id, uint16_t start_child) override {
        return vp::seq_arrange_cluster(p_, id, start_child);
    }
    bool seq_arrange_parent_cluster(uint16_t id) override { return vp::seq_arrange_parent_cluster(p_, id); }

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
    p.services.sequence = services.get();
    p.services.cluster_layout = services.get();
    p.services.exports = services.get();
    return services;
}

}  // namespace vp
