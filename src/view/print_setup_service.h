// What the view asks of printing: the choices of the open Print dialog and
// the page of the printer, for the print-area frame and the printer mapping.
#pragma once

#include <cstdint>
#include <optional>

namespace vp {

struct PrintPageSetup {
    int32_t parts_position = 0;     // selected position of the "Parts" list
    bool white_background = false;  // "White Background" ticked
    int32_t page_width = 0;         // printer page in printer pixels
    int32_t page_height = 0;
};

class PrintSetupService {
public:
    virtual ~PrintSetupService() = default;
    // The choices of the Print dialog and the printer's page while the
    // dialog is open; nothing while it is closed.
    virtual std::optional<PrintPageSetup> print_page_setup() = 0;
};

}  // namespace vp
