// The documents shipped beside the program: each reads through the
// program's own load path without a message and holds objects, and every
// training card of the help opens its sample document as the current one.
#include <QDir>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "app/help_access.h"
#include "app/object_actions.h"
#include "app/program_dir.h"
#include "commands/commands_fixture.h"
#include "app/help_viewer.h"
#include "formats/colour_values.h"
#include "sequence/outline_export.h"
#include "files/open.h"
#include "formats/whole_file.h"
#include "store/document.h"
#include "store/params.h"
#include "util/format.h"

namespace vp {
// A card as a failed test names it: its number and its document.
void PrintTo(const CardDocument& d, std::ostream* os) { *os << "card " << d.card << " " << d.file; }
}  // namespace vp

namespace vp::test {
namespace {

namespace fs = std::filesystem;

const std::string data_dir = VORNPAD_DATA_DIR;

std::vector<std::string> shipped_documents() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(data_dir))
        if (e.is_regular_file() && e.path().extension() == ".vrn") out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A first start: the program directory holds copies of the shipped
// documents, and the other shipped files are read where they lie.
class ShippedDocuments : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        prog().shipped_dir = data_dir;
        app_seed_folder(data_dir, prog().program_dir, {"*.vrn"});
        boxes().shown.clear();
    }
    HelpViewer* viewer() { return prog().services.help_access->viewer(); }
};

TEST_F(ShippedDocuments, EachReadsWithoutAMessageAndHoldsObjects) {
    // Copies of every shipped document, the home document among them.
    app_seed_folder(data_dir, path("shipped"), {"*.vrn"});
    const std::vector<std::string> files = shipped_documents();
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        const std::string copy = path("shipped/" + f);
        EXPECT_EQ(file_open_document(prog(), copy), OpenResult::opened);
        EXPECT_EQ(current(), copy);
        EXPECT_EQ(boxes().texts(), std::vector<std::string>{});
        EXPECT_FALSE(prog().doc.j.empty());
        EXPECT_FALSE(file_document_changed(prog()));
        boxes().shown.clear();
    }
}

// How far apart two palette colours stand in lightness: the ratio of their
// relative luminances, each lifted by 0.05 (1 for the same colour, 21 for
// black on white).
constexpr int32_t palette_white = 15;

double contrast(int32_t a, int32_t b) {
    const auto luminance = [](int32_t index) {
        const ColourValue c = *default_palette_colour(index);
        const auto linear = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(int(c & 0xFF)) + 0.7152 * linear(int((c >> 8) & 0xFF)) +
               0.0722 * linear(int((c >> 16) & 0xFF));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(ShippedDocuments, TheWritingPlanExportsAsAnOutlineOfThreeLevels) {
    ASSERT_EQ(file_open_document(prog(), path("writing0.vrn")), OpenResult::opened);
    const std::optional<std::string> contents = export_write_outline(prog(), 2);
    ASSERT_TRUE(contents);
    EXPECT_EQ(*contents,
              "1 A bike path for our town\n"
              "    1.1 Introduction\n"
              "        1.1.1 The traffic today\n"
              "    1.2 Safety\n"
              "        1.2.1 Children to school\n"
              "        1.2.2 Fewer accidents\n"
              "    1.3 Health and money\n"
              "        1.3.1 Exercise every day\n"
              "        1.3.2 Cheaper than a car\n"
              "    1.4 Conclusion\n"
              "        1.4.1 The cost worry\n"
              "        1.4.2 Call to action\n");
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{});
}

// The colour new objects and links take (the current colour each document
// keeps) stands out on the document's background and on the white page of
// a print, in every shipped document and in a new one.
TEST(ShippedDocumentColours, NewObjectsAndLinksStandOutOnTheSheet) {
    std::vector<std::pair<std::string, std::string>> documents;
    for (const std::string& f : shipped_documents())
        documents.emplace_back(f, read_whole_file(data_dir + "/" + f));
    documents.emplace_back("a new document", util_format(new_document_template, {format_release_current}));
    for (const auto& [name, text] : documents) {
        SCOPED_TRACE(name);
        Document doc;
        doc.read_text(text);
        const int32_t colour = doc_get_param(doc, param_current_colour);
        EXPECT_GE(contrast(colour, doc_get_param(doc, param_background_colour)), 3.0);
        EXPECT_GE(contrast(colour, palette_white), 3.0);
    }
}

class CardSample : public ShippedDocuments, public ::testing::WithParamInterface<CardDocument> {};

TEST_P(CardSample, TheHelpWindowsCardOpensItAsTheCurrentDocumentWithoutAMessage) {
    const CardDocument d = GetParam();
    const std::string file(d.file);
    ASSERT_TRUE(fs::is_regular_file(fs::path(data_dir) / file)) << file << " is not shipped";
    send(mid_help_topics);
    ASSERT_NE(viewer(), nullptr);
    viewer()->follow(QUrl(QString("card:%1").arg(d.card)));
    EXPECT_EQ(current(), path(file));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{});
    EXPECT_FALSE(prog().doc.j.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryCard, CardSample, ::testing::ValuesIn(act_card_documents().begin(), act_card_documents().end()),
                         [](const ::testing::TestParamInfo<CardDocument>& info) {
                             std::string name(info.param.file.substr(0, info.param.file.find('.')));
                             return std::to_string(info.param.card) + "_" + name;
                         });

}  // namespace
}  // namespace vp::test
