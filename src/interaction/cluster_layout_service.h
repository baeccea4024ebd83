// What the view's commands ask of the cluster layout and the sequence
// builder beyond the sequence itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vp {

class ClusterLayoutService {
public:
    virtual ~ClusterLayoutService() = default;
    // Re-arranges every object's cluster, in object-table order.
    virtual void seq_arrange_all_clusters() = 0;
    // Places the children of the object by its cluster code; false when the
    // layout refuses.
    virtual bool seq_arrange_cluster(uint16_t id, int32_t flag) = 0;
    // Rebuilds the sequence when its display is on.
    virtual void seq_refresh_if_shown() = 0;
    // Creates one object from head (taking lines of tail that belong to it
    // as its text), linked from parent when parent is not 0, near the mouse
    // pointer without one; answers the lines of tail not consumed, nothing
    // when the object cannot be created.
    virtual std::optional<std::vector<std::string>> view_objects_from_lines(uint16_t parent, const std::string& head,
                                                                           const std::vector<std::string>& tail,
                                                                           int32_t count, const std::string& prefix) = 0;
};

}  // namespace vp
