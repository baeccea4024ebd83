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
    // A shown sequence follows every write of the objects and links, Undo's
    // among them.
    explicit SequenceSubsystem(SequenceContext& p)
        : p_(p), follow_(p.notifier, change_layout, [this](uint32_t, int32_t) { refresh(); }) {}

    // ExportService
    bool export_outline_file(const std::string& name) override { return vp::export_outline_file(p_, name); }
    bool export_rich_text_file(const std::string& name) override {
        return p_.services.rich_export->export_rich_text_file(name);
    }

private:
    // Builds the shown sequence anew, unless nothing but its own building
    // (its sequence links, the clusters it laid out) wrote the objects and
    // links since it was last built.
    void refresh() {
        const StoreNotifier& n = p_.notifier;
        const auto objects = n.objects_changed.since(objects_read_);
        const auto links = n.links_changed.since(links_read_);
        if (building_ || (objects && objects->empty() && links && links->empty())) return;
        building_ = true;
        vp::seq_refresh_if_shown(p_);
        building_ = false;
        objects_read_ = n.objects_changed.position();
        links_read_ = n.links_changed.position();
    }

    SequenceContext& p_;
    StoreSubscription follow_;
    uint64_t objects_read_ = 0, links_read_ = 0;
    bool building_ = false;
};

}  // namespace

std::shared_ptr<void> seq_install(SequenceContext& p) {
    auto services = std::make_shared<SequenceSubsystem>(p);
    p.services.exports = services.get();
    return services;
}

}  // namespace vp
