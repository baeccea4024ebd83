// What the store asks of the sequence builder and the text exports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vp {

class SequenceService {
public:
    virtual ~SequenceService() = default;
    // Rebuilds the object sequence from the start object; false when the
    // sequence cannot be started.
    virtual bool seq_start() = 0;
    // The outline depth of an object in the sequence, plus acc.
    virtual int32_t export_outline_depth(uint16_t obj_id, int32_t acc) = 0;
    // The counters of the next outline line (both lists innermost first).
    virtual std::vector<int32_t> export_next_counters(int32_t prev_depth, int32_t depth,
                                                      const std::vector<int32_t>& prev_counters) = 0;
    // The counters (outermost first) rendered through the numbering format.
    virtual std::string export_format_number(const std::string& format, const std::vector<int32_t>& counters,
                                             const std::string& acc) = 0;
    // One line of the outline text in the given mode.
    virtual std::string export_outline_line(int32_t mode, const std::string& indent, const std::string& number,
                                            const std::string& label, const std::string& text) = 0;
};

}  // namespace vp
