// Making a document the current one, as the view's creation asks.
#pragma once

#include <string>

namespace vp {

class DocumentSwitchService {
public:
    virtual ~DocumentSwitchService() = default;
    // Closes the text windows, forgets the missing-file memory, destroys an
    // open label box, loads the document, records it as current and sets the
    // main window's caption.
    virtual void file_switch_document(const std::string& name) = 0;
};

}  // namespace vp
