// The document files as the service the view asks for when it is created:
// installed at start-up in the Program's document_switch pointer.
#pragma once

#include <string>

#include "files/document_switch_service.h"

namespace vp {

struct Program;

class FileServices final : public DocumentSwitchService {
public:
    explicit FileServices(Program& p) : p_(p) {}
    void file_switch_document(const std::string& name) override;

private:
    Program& p_;
};

}  // namespace vp
