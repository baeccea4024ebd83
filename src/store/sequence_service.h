// What the view's sequence command asks of the sequence builder, which lies
// above it.
#pragma once

namespace vp {

class SequenceService {
public:
    virtual ~SequenceService() = default;
    // Rebuilds the object sequence from the start object; false when the
    // sequence cannot be started.
    virtual bool seq_start() = 0;
};

}  // namespace vp
