// What the store's export entry points ask of the text windows: an object's
// whole rich text with its formatting, for transfer inside the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vp {

class RichCopyService {
public:
    virtual ~RichCopyService() = default;
    // The whole rich text of object id with its formatting (RTF), read
    // through a rich text window made for this call alone and destroyed
    // again; nothing when that window cannot be opened.
    virtual std::optional<std::string> rich_copy_text(uint16_t id) = 0;
};

}  // namespace vp
