// The document counts as changed exactly when the records a save would
// write differ from those it was opened with: after every main-menu command
// and every gesture of the view, in the whole program on a small document.
// Undo of the step a command or gesture recorded brings those records back
// in their order, and the Save button follows the flag.
#include "edit_sweep.h"

#include "store/convert.h"
#include "store/params.h"
#include "store/undo.h"

namespace vp::test::every_item {

// The records a save writes, as saved-fact lines. Objects, links, shapes,
// formula values and cluster codes keep their table order, the order the
// diagram is drawn and saved in; parameters and points are found by key
// and by place, so they are compared sorted. Left out are the records a
// save drops (sequence entries and links, the plain-text cache, zero
// cluster codes, the rubber band and group frames, the transient
// parameters, font faces at their defaults) and the parameters computed
// afresh from the records (format release, level range, counts).
struct SavedRecords {
    std::vector<std::string> in_order;
    std::vector<std::string> sorted;
    friend bool operator==(const SavedRecords&, const SavedRecords&) = default;
};

namespace {

bool computed_afresh(const PRec& r) {
    for (int32_t key : {param_format_release, param_lowest_level, param_highest_level, param_object_count,
                        param_link_count})
        if (r.key == key) return true;
    return false;
}

SavedRecords saved_records(const Document& d) {
    SavedRecords out;
    auto keep = [](std::vector<std::string>& to, const auto& table, auto written) {
        for (const auto& r : table.each())
            if (written(r)) to.push_back(fact_to_line(r));
    };
    const auto all = [](const auto&) { return true; };
    keep(out.in_order, d.j, all);
    keep(out.in_order, d.b, [](const BRec& r) { return !r.is_sequence_link(); });
    keep(out.in_order, d.s, [](const SRec& r) { return !shape_is_marking(r); });
    keep(out.in_order, d.f, all);
    keep(out.in_order, d.c, [](const CRec& r) { return r.code != 0; });
    keep(out.sorted, d.p, [](const PRec& r) { return !doc_param_removed_at_save(r) && !computed_afresh(r); });
    keep(out.sorted, d.q, [](const QRec& r) { return !doc_value_removed_at_save(r); });
    keep(out.sorted, d.x, all);
    keep(out.sorted, d.xy, all);
    std::sort(out.sorted.begin(), out.sorted.end());
    return out;
}

std::string lines_of(const SavedRecords& r) {
    std::string out;
    for (const auto* lines : {&r.in_order, &r.sorted})
        for (const std::string& l : *lines) out += l + "\n";
    return out;
}

}  // namespace

class ChangedFlagTest : public EditSweepTest {
protected:
    // The document as it was opened, and then as a command or gesture left
    // it: the flag must say whether the two differ, the Save button must
    // follow it, and Undo of a step the command recorded must bring back
    // what was opened.
    void fresh_document() override {
        EditSweepTest::fresh_document();
        opened_ = saved_records(prog().doc);
        ASSERT_FALSE(file_document_changed(prog()));
    }
    void take_as_saved() override {
        file_write_whole_text(path("small.vrn"), prog().doc.to_text());
        file_clear_document_changed(prog());
        opened_ = saved_records(prog().doc);
    }
    // The records of the document's file as it now stands on disk.
    SavedRecords in_file() {
        Document d;
        d.consult(current());
        doc_unpack_points(d);
        return saved_records(d);
    }
    void check(const std::string& what) {
        QCoreApplication::processEvents();
        const SavedRecords now = saved_records(prog().doc), file = in_file();
        const bool differs = now != file;
        EXPECT_EQ(file_document_changed(prog()), differs)
            << what << ":\nin the file\n" << lines_of(file) << "now\n" << lines_of(now);
        menu_refresh(prog());
        // A locked document is not offered for saving.
        const bool locked = doc_get_param(prog().doc, param_file_locked) != 0;
        EXPECT_EQ(menu_is_enabled(prog(), mid_save) != 0, differs && !locked) << what << ": the Save item";
        if (prog().undo.can_undo.empty()) return;
        app_send_menu_command(prog(), mid_undo);
        QCoreApplication::processEvents();
        const SavedRecords undone = saved_records(prog().doc);
        EXPECT_EQ(undone, opened_) << what << " and Undo:\nopened\n" << lines_of(opened_) << "undone\n" << lines_of(undone);
        EXPECT_FALSE(file_document_changed(prog())) << what << " and Undo";
    }

    SavedRecords opened_;
};

TEST_F(ChangedFlagTest, AfterEveryCommandTheDocumentCountsAsChangedExactlyWhenItsSavedRecordsDiffer) {
    EXPECT_GT(sweep_commands([&](int32_t id) { check(std::to_string(id)); }), 100);
}

TEST_F(ChangedFlagTest, AfterEveryGestureOfTheViewTheDocumentCountsAsChangedExactlyWhenItsSavedRecordsDiffer) {
    sweep_gestures([&](const char* what) { check(what); });
}

}  // namespace vp::test::every_item
