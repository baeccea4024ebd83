// The text exports of the current document.
#pragma once

#include <string>

namespace vp {

class ExportService {
public:
    virtual ~ExportService() = default;
    // Writes the outline text of the document to the file name and opens it
    // in a text window; false when it fails.
    virtual bool export_outline_file(const std::string& name) = 0;
    // Writes the rich-text export of the sequence to the file name and opens
    // it in a rich text window; false when there is no sequence entry.
    virtual bool export_rich_text_file(const std::string& name) = 0;
};

}  // namespace vp
