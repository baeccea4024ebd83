// What the view's commands and the mouse gestures ask of the cluster layout
// and the sequence builder (sequence/cluster_layout.h,
// sequence/sequence_builder.h).
#pragma once

#include <cstdint>

namespace vp {

class ClusterLayoutService {
public:
    virtual ~ClusterLayoutService() = default;
    // Re-arranges every object's cluster, in object-table order.
    virtual void seq_arrange_all_clusters() = 0;
    // Places the children of the object by its cluster code from the start
    // child (0: the layout chooses it); false when the layout refuses.
    virtual bool seq_arrange_cluster(uint16_t id, uint16_t start_child) = 0;
    // Lays out the cluster of the object's parent, starting from the object.
    virtual bool seq_arrange_parent_cluster(uint16_t id) = 0;
};

}  // namespace vp
