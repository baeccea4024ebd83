// The rich-text branch of the outline export, which the rich text windows
// implement: the numbered headings and the objects' texts composed in a
// rich text window on the target file.
#pragma once

#include <string>

namespace vp {

class RichExportService {
public:
    virtual ~RichExportService() = default;
    // Composes the outline in a rich text window on the file name; false
    // when there is no numbered sequence entry.
    virtual bool export_rich_text_file(const std::string& name) = 0;
};

}  // namespace vp
