/*
 * Connects printing and slide shows to the rest of the program through one object that answers
 * three service interfaces and owns the printing device. outputwin_install first fills the two
 * menu rows, then creates that object, which enters itself into the service slots and leaves them
 * again when destroyed. Its methods pass their calls on to free functions together with the stored
 * context.
 */
#include "outputwin/outputwin_install.h"

#include "formats/command_ids.h"
#include "outputwin/context.h"
#include "outputwin/print_device.h"
#include "outputwin/picture_browser.h"
#include "outputwin/print_dialog.h"
#include "outputwin/slideshow.h"
#include "platform/printing.h"
#include "properties/outside_services.h"
#include "store/slideshow_service.h"
#include "util/command_table.h"
#include "util/readers.h"
#include "view/print_setup_service.h"

namespace vp {

namespace {

class Output : public PrintSetupService, public SlideshowService, public PictureBrowserService {
public:
    explicit Output(OutputwinContext& p) : p_(p), device_(program_printer()) {
        auto& s = p_.services;
        // Only empty slots are filled, so a device or service put in place earlier stays in use.
        if (!s.print_device) s.print_device = &device_;
        if (!s.print_setup) s.print_setup = this;
        if (!s.slideshow) s.slideshow = this;
        if (!s.picture_browser) s.picture_browser = this;
    }
    ~Output() override {
        auto& s = p_.services;
        // Compared before clearing, so that a slot someone else has filled since keeps its
        // service.
        if (s.print_device == &device_) s.print_device = nullptr;
        if (s.print_setup == this) s.print_setup = nullptr;
        if (s.slideshow == this) s.slideshow = nullptr;
        if (s.picture_browser == this) s.picture_browser = nullptr;
    }

    std::optional<PrintPageSetup> print_page_setup() override {
        const PrintPreview& preview = p_.print_preview;
        if (!preview.open) return std::nullopt;
        PrintPageSetup setup;
        setup.parts_position = preview.layout;
        setup.white_background = preview.white_background;
        // Asks the slot rather than device_, so a device put in its place decides the page size;
        // the slot must be filled while the preview is open.
        const QSize page = p_.services.print_device->page_size();
        setup.page_width = page.width();
        setup.page_height = page.height();
        return setup;
    }

    // Inside the class the bare name finds the member itself; vp:: reaches the free function.
    void bg_closing_effect(int32_t code) override { vp::bg_closing_effect(p_, code); }
    void slideshow_opening_sound(const std::string& name) override { vp::slideshow_opening_sound(p_, name); }

    std::optional<std::string> picbrowse_choose_file(QWidget* parent, int32_t type_index,
                                                     const std::string& file) override {
        return vp::picbrowse_choose_file(p_, parent, type_index, file);
    }
    std::string picbrowse_default_file() override { return vp::picbrowse_default_file(p_); }

private:
    OutputwinContext& p_;
    QtPrintDevice device_;
};

}  // namespace

std::shared_ptr<void> outputwin_install(OutputwinContext& p, CommandTable& menu) {
    // The rows hold p by reference and are not emptied by ~Output, so p must outlive their use.
    // The main window is looked up when the command runs, not at installation.
    menu.fill("outputwin", mid_print,
              [&p](int32_t) { return outcome(print_dialog(p, util_main_window(p.registry))); });
    menu.fill("outputwin", mid_slideshow_settings,
              [&p](int32_t) { return outcome(slideshow_settings_dialog(p, util_main_window(p.registry))); });
    // The shared_ptr<void> still destroys an Output, so releasing the last copy clears the slots.
    return std::make_shared<Output>(p);
}

}  // namespace vp
