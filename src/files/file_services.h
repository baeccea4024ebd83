// The document files as the service the view asks for when it is created:
// installed at start-up in the program's document_switch pointer.
#pragma once

#include <string>

#include "files/document_switch_service.h"

namespace vp {

struct FilesContext;

class FileServices final : public DocumentSwitchService {
public:
    explicit FileServices(FilesContext& p) : p_(p) {}
    void file_switch_document(const std::string& name) override;

private:
    FilesContext& p_;
};

}  // namespace vp
