// What the store asks of the text windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vp {

class RichTextService {
public:
    virtual ~RichTextService() = default;
    // The plain text of object obj_id's rich text (opened in a hidden rich
    // text window that is destroyed again); nothing when the rich text
    // cannot be opened.
    virtual std::optional<std::string> rich_plain_text(uint16_t obj_id) = 0;
};

}  // namespace vp
