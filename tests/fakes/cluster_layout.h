// A stand-in for the cluster layout: records the layouts asked for, each
// with the parent's cluster code at the time, and places nothing. It
// answers as a layout does: true when the parent has a child.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "interaction/cluster_layout_service.h"
#include "store/access.h"
#include "store/document.h"

namespace vp::test {

class RecordingClusterLayout : public ClusterLayoutService {
public:
    explicit RecordingClusterLayout(const Document& doc) : doc_(doc) {}
    void seq_arrange_all_clusters() override {}
    bool seq_arrange_cluster(uint16_t id, uint16_t) override {
        arranged.push_back({id, doc_get_cluster(doc_, id)});
        return doc_.b.first([=](const BRec& b) { return b.from == id; }) != nullptr;
    }
    bool seq_arrange_parent_cluster(uint16_t) override { return true; }

    std::vector<std::pair<uint16_t, int32_t>> arranged;  // (parent, its cluster code then)

private:
    const Document& doc_;
};

}  // namespace vp::test
