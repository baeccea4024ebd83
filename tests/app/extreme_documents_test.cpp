// Documents with extreme values in their numeric fields load and paint in
// the running program: no abort, no hang, a picture of the view's size. The
// documents are written with the program's own writer, one per record kind
// and field, each field set to the ends of its range and to values near
// them, beside ordinary objects, links, shapes and points on three levels
// with the lower levels shown.
#include <gtest/gtest.h>

#include <QPixmap>

#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "files/load.h"
#include "shell_fixture.h"
#include "store/params.h"
#include "view/view_events.h"
#include "view/view_widget.h"

namespace vp {
namespace {

using test::ShellTest;

// The values a numeric field of type T is set to.
template <class T>
std::vector<T> extremes() {
    using L = std::numeric_limits<T>;
    std::vector<T> v{L::min(), L::max(), T(L::max() - 1), T(L::max() / 2 + 1), T(1), T(0)};
    if constexpr (std::is_signed_v<T>) {
        v.push_back(T(L::min() + 1));
        v.push_back(T(L::min() / 2));
        v.push_back(T(-1));
    }
    return v;
}

// An ordinary document: objects on levels -1, 0 and 1 linked in a ring,
// shapes of every kind up to 30, points, stored point runs, a sequence and
// clusters; the lower levels are shown.
void add_base(Document& d) {
    d.append(PRec{param_format_release, format_release_current});
    d.append(PRec{param_lower_levels_count, 2});
    for (uint16_t i = 1; i <= 9; ++i) {
        JRec j;
        j.id = i;
        j.id_text = "object " + std::to_string(i);
        j.level = int32_t(i % 3) - 1;
        j.x = int32_t(i) * 120 - 600;
        j.y = int32_t(i % 4) * 90 - 150;
        j.shape = int32_t(i % 8);
        j.size = 15;
        d.append(j);
        d.append(BRec{i, uint16_t(i % 9 + 1), 0, int32_t(i % 4) * 256, i, 0, "link " + std::to_string(i)});
        d.append(ObjSeqRec{i, int32_t(i), " " + std::to_string(i) + " "});
        d.append(CRec{i, int32_t(i % 5) + 1});
    }
    for (int32_t kind = 1; kind <= 30; ++kind)
        d.append(SRec{uint16_t(kind), kind, kind % 3 - 1, uint16_t(kind % 16), kind * 256 + 1, -kind * 10, 200, kind * 10,
                      -100});
    for (int32_t i = 0; i < 6; ++i) d.append(XYRec{i % 4, i % 3 - 1, i * 40, -i * 30, 0x0000FF});
    d.append(XRec{1, 0, 2, 0, {10, 20, 30, 40}});
}

// Each document by what it tries, as the program's writer writes it.
using Documents = std::vector<std::pair<std::string, std::string>>;

// One document per numeric field of R: the base document and, for each of
// the field's extreme values, a copy of sample with the field set to it.
// Object and shape ids of the copies stay apart from each other.
template <class R>
void documents_per_field(const R& sample, Documents& out) {
    constexpr size_t n = std::tuple_size_v<decltype(std::declval<R&>().fields())>;
    [&]<size_t... I>(std::index_sequence<I...>) {
        auto one = [&]<size_t F>(std::integral_constant<size_t, F>) {
            using T = std::remove_cvref_t<std::tuple_element_t<F, decltype(std::declval<R&>().fields())>>;
            if constexpr (std::is_integral_v<T>) {
                Document d;
                add_base(d);
                uint16_t next_id = 100;
                for (T v : extremes<T>()) {
                    R rec = sample;
                    if constexpr (requires { rec.id; }) rec.id = next_id++;
                    std::get<F>(rec.fields()) = v;
                    d.append(rec);
                }
                out.emplace_back(std::string(R::fact_name) + " field " + std::to_string(F), d.to_text());
            } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
                Document d;
                add_base(d);
                for (int32_t v : extremes<int32_t>()) {
                    R rec = sample;
                    std::get<F>(rec.fields()) = {v, v, 0, v, v, 0};
                    d.append(rec);
                }
                out.emplace_back(std::string(R::fact_name) + " list " + std::to_string(F), d.to_text());
            }
        };
        (one(std::integral_constant<size_t, I>{}), ...);
    }(std::make_index_sequence<n>{});
}

Documents extreme_documents() {
    Documents docs;
    JRec j{1, "extreme", 1};
    j.size = 15;
    documents_per_field(j, docs);
    documents_per_field(BRec{1, 2, 0, 256, 3, 0, "extreme"}, docs);
    documents_per_field(SRec{1, 9, 1, 0x0301, 0x0101, -50, 50, 50, -50}, docs);
    documents_per_field(XRec{1, 1, 3, 0, {5, 5}}, docs);
    documents_per_field(XYRec{1, 1, 5, 5, 0x00FF00}, docs);
    documents_per_field(ObjSeqRec{1, 1, " 1 "}, docs);
    documents_per_field(CRec{1, 1}, docs);
    // Every integer parameter up to the format release at each extreme,
    // with the lower levels shown.
    for (int32_t v : extremes<int32_t>()) {
        Document d;
        add_base(d);
        for (int32_t key = 1; key < param_format_release; ++key)
            if (key != param_lower_levels_count) d.append(PRec{key, v});
        docs.emplace_back("p_ all at " + std::to_string(v), d.to_text());
    }
    // The lower levels at their largest reduction and count.
    for (int32_t v : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 1 << 30}) {
        Document d;
        d.append(PRec{param_lower_levels_reduce, v});
        d.append(PRec{param_lower_levels_count, 1});
        add_base(d);
        docs.emplace_back("lower levels reduced by " + std::to_string(v), d.to_text());
        Document many;
        many.append(PRec{param_lower_levels_count, v});
        add_base(many);
        docs.emplace_back("lower levels counted " + std::to_string(v), many.to_text());
    }
    return docs;
}

TEST_F(ShellTest, DocumentsWithExtremeValuesInEveryNumericFieldLoadAndPaint) {
    auto w = start();
    ViewWidget* view = dynamic_cast<ViewWidget*>(view_get_view_inst(prog()));
    ASSERT_NE(view, nullptr);
    w->resize(640, 480);
    const Documents docs = extreme_documents();
    ASSERT_GT(docs.size(), 40u);
    for (size_t i = 0; i < docs.size(); ++i) {
        const auto& [what, text] = docs[i];
        SCOPED_TRACE(what);
        const std::string file = path("extreme" + std::to_string(i) + ".vrn");
        file_write_whole_text(file, text);
        ASSERT_EQ(doc_open_document(prog(), file), DocOpenResult::loaded);
        const QPixmap shown = view->client()->grab();
        EXPECT_EQ(shown.size(), view->client_size());
        EXPECT_FALSE(prog().view.paint_failure_reported);  // the paint ran to its end
    }
}

}  // namespace
}  // namespace vp
