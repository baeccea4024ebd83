// The stand-in for the sequence's slot: with no text windows, no rich text
// file is written.
#pragma once

#include <memory>
#include <string>

#include "fakes/stand_ins/tag.h"
#include "sequence/rich_export_service.h"

namespace vp::test {

class NoRichExport : public RichExportService {
public:
    bool export_rich_text_file(const std::string&) override { return false; }
};

VP_STAND_IN(RichExportService, NoRichExport)

}  // namespace vp::test
