// Slideshow Settings and the closing transitions in the started program:
// the switch of all effects, what OK and Cancel store, and what leaving one
// document for another draws and plays.
#include <gtest/gtest.h>

#include "output_fixture.h"
#include "outputwin/context.h"
#include "outputwin/slideshow.h"
#include "platform/draw_context.h"
#include "formats/whole_file.h"

namespace vp::test {
namespace {

// Puts its own play_sound hook into the program, so a test can tell which sounds were requested
// and whether the view was already black at that moment. Each request adds one entry to both
// vectors, so equal indexes belong to the same request.
class SlideshowTest : public OutputTest {
protected:
    void SetUp() override {
        OutputTest::SetUp();
        prog().play_sound = [this](const std::string& name) {
            // What the view shows when the sound is asked for.
            sounds.push_back(name);
            black_when_played.push_back(all_black());
        };
    }
    bool run_dialog(std::function<void(Dialog&)> act) {
        return while_modal(act, [&] { return app_send_menu_command(prog(), mid_slideshow_settings); });
    }
    // Also false when the current view is not a ViewWidget, since the cast then gives null. One
    // pixel of another colour is enough to end the scan.
    bool all_black() {
        ViewWindow* v = view_get_view_inst(prog());
        auto* w = dynamic_cast<ViewWidget*>(v);
        if (!w) return false;
        const QImage& img = w->canvas().image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != qRgb(0, 0, 0)) return false;
        return true;
    }
    // Document B beside the current one, with its opening sound.
    std::string document_b(const std::string& sound) {
        const std::string name = path("b.vrn");
        // The sound goes between the quotes unescaped, so it must not contain a quote itself;
        // "b.wav" becomes the line q_(24,"b.wav").
        write_whole_file(name, util_format(new_document_template, {format_release_current}) + "\r\nq_(24,\"" +
                                   sound + "\")\r\n");
        return name;
    }
    // Leaves the current document, saved first, for name.
    void switch_to(const std::string& name) {
        send(mid_save);
        file_open_document(prog(), name);
        // A failed ASSERT returns from this helper only; the calling test still runs its remaining
        // checks.
        ASSERT_EQ(current(), name);
    }
    std::vector<std::string> sounds;
    std::vector<bool> black_when_played;
};

TEST_F(SlideshowTest, AfterStartEffectsAreOffAndASwitchDrawsAndPlaysNothing) {
    doc_set_param(prog(), param_closing_effect, 1);
    view();
    // Starts false, so the check below also fails if the dialog never ran the callback.
    bool ticked = false;
    run_dialog([&](Dialog& d) {
        ticked = d.is_checked(slideshow_disable_check);
        click(d, 2);
    });
    EXPECT_TRUE(ticked);
    switch_to(document_b("b.wav"));
    // Document B does name an opening sound, so an empty list shows that the switch suppressed the
    // request.
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(all_black());
}

TEST_F(SlideshowTest, UntickingTakesEffectAtOnceAndCancelKeepsIt) {
    doc_set_param(prog(), param_closing_effect, 4);
    run_dialog([&](Dialog& d) {
        click(d, slideshow_disable_check);
        choose(d, slideshow_effect_list, 0);
        click(d, 2);
    });
    EXPECT_TRUE(slideshow_effects_on(prog()));
    EXPECT_EQ(doc_get_param(prog().doc, param_closing_effect), 4) << "Cancel stores nothing";
    // Ticking it again turns the effects off at once.
    run_dialog([&](Dialog& d) {
        // The box is clear in a newly opened dialog, so the earlier change outlived the Cancel
        // that closed the first one.
        EXPECT_FALSE(d.is_checked(slideshow_disable_check));
        click(d, slideshow_disable_check);
        click(d, 2);
    });
    EXPECT_FALSE(slideshow_effects_on(prog()));
}

TEST_F(SlideshowTest, OkStoresTheEffectCodeAndTheSoundAsTyped) {
    struct Case {
        const char* effect;
        int32_t code;
        const char* sound;
    };
    // The cases share one document, so each must replace what the one before stored: the empty
    // sound has to overwrite "Fanfare.WAV". "None" comes last because the check after the loop
    // reads the text it leaves.
    for (const Case& c : {Case{"Random Select", 10, "Fanfare.WAV"}, Case{"Contract Horz", 6, ""},
                          Case{"None", 0, "x.mid"}}) {
        EXPECT_TRUE(run_dialog([&](Dialog& d) {
            choose_text(d, slideshow_effect_list, c.effect);
            erase_all(d, slideshow_sound_field);
            type(d, slideshow_sound_field, c.sound);
            click(d, 1);
        }));
        EXPECT_EQ(doc_get_param(prog().doc, param_closing_effect), c.code) << c.effect;
        EXPECT_EQ(doc_get_value(prog().doc, value_opening_sound), c.sound);
    }
    EXPECT_EQ(prog().doc.to_text().find("p_(61,"), std::string::npos) << "\"None\" leaves no key 61";
}

TEST_F(SlideshowTest, ADocumentWithAnUnknownEffectCodeOpensNoDialog) {
    doc_set_param(prog(), param_closing_effect, 12);
    EXPECT_FALSE(slideshow_settings_dialog(prog(), nullptr));
}

TEST_F(SlideshowTest, LeavingADocumentDrawsItsEffectThenRequestsTheNextOnesSound) {
    view();
    // Effects are off after start, so a single toggle turns them on.
    slideshow_toggle_effects(prog());
    doc_set_param(prog(), param_closing_effect, 1);  // Downwards
    switch_to(document_b("hello.wav"));
    // Fatal on purpose: with no sound recorded, front() below would read an empty vector.
    ASSERT_EQ(sounds, std::vector<std::string>{"hello.wav"});
    EXPECT_TRUE(black_when_played.front()) << "the view was black when the sound was asked for";
}

TEST_F(SlideshowTest, TransitionsOnACanvasBlackenItWhole) {
    // A canvas whose sides are multiples of 4.
    for (int32_t code = 1; code <= 10; ++code) {
        QImage img(96, 64, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            DrawContext dc(&img);
            int32_t n = 0;
            int32_t strips = 0;
            bg_draw_transition(dc, code, img.width(), img.height(),
                               [&](int32_t range) { return (n++ * 5 + 3) % range; },
                               [&](const Strip&) { ++strips; });
            EXPECT_GT(strips, 0);
            dc.end();
        }
        // The image began white, so any pixel a transition misses lowers the count below 96 * 64 =
        // 6144.
        EXPECT_EQ(dark(img), int64_t(img.width()) * img.height()) << "code " << code;
    }
}

}  // namespace
}  // namespace vp::test
