// A stand-in for the cluster layout: records the layouts asked for, each
// with the parent's cluster code at the time, and places nothing. It
// answers as a layout does: true when the parent has a child.
//
// It follows the announcement that starts every layout (change_clusters)
// and, where the parent has a child, frees the parent's cluster (code 0),
// so that the layout then places nothing and answers true. The child
// objects' creation, which asks for the layouts of the tests that use it,
// gives the parent its code back afterwards.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "store/access.h"
#include "store/context.h"
#include "store/notifier.h"

namespace vp::test {

class RecordingClusterLayout {
public:
    explicit RecordingClusterLayout(StoreContext& p)
        : follow_(p.notifier, change_clusters, [this, &p](uint32_t, int32_t value) {
              const uint16_t parent = uint16_t(value);
              arranged.push_back({parent, doc_get_cluster(p.doc, parent)});
              if (p.doc.b.first([=](const BRec& b) { return b.from == parent; })) doc_set_cluster(p.doc, parent, 0);
          }) {}

    std::vector<std::pair<uint16_t, int32_t>> arranged;  // (parent, its cluster code then)

private:
    StoreSubscription follow_;
};

}  // namespace vp::test
