// A computation context with the formula evaluator installed, a small
// document built object by object, and links that count as drawn by the
// last paint.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "compute/context.h"
#include "compute/formula_eval.h"
#include "compute/formula_evaluator.h"
#include "store/lookups.h"
#include "store/records.h"
#include "util/run_time_error.h"
#include "object_builder.h"
#include "test_support.h"

namespace vp::test {

class ComputeTest : public ContextTest<ComputeContext> {
protected:
    ComputeTest() : keep_(compute_install(prog())) {}

    // Adds an object (action 0) with an ID text and a text; its id.
    uint16_t object(const std::string& id_text, const std::string& text, int32_t x = 0, int32_t y = 0) {
        return test::object(++last_id_).label(id_text).at(x, y).size(7).text(text).add_to(prog().doc);
    }
    // A link from -> to with a label; drawn unless told otherwise.
    void link(uint16_t from, uint16_t to, const std::string& label = "", bool drawn = true) {
        BRec b;
        b.from = from;
        b.to = to;
        b.label = label;
        prog().doc.b.append(b);
        if (drawn) {
            LabelPtRec d;
            d.from = from;
            d.to = to;
            prog().links.label_pt.append(d);
        }
    }
    // A fresh pass, then the value of formula text for object obj.
    std::optional<double> value(const std::string& text, uint16_t obj = 0) {
        eval_label(prog(), "Reset~", 0);
        const auto v = eval_label(prog(), text, obj);
        if (!v) return std::nullopt;
        return v->value;
    }
    // The number of the run-time error text raises, 0 when none.
    int run_time_error(const std::string& text, uint16_t obj = 0) {
        try {
            value(text, obj);
        } catch (const RunTimeError& e) {
            return e.number();
        }
        return 0;
    }
    std::vector<std::string> texts() { return boxes().texts(); }

private:
    std::shared_ptr<void> keep_;
    uint16_t last_id_ = 0;
};

}  // namespace vp::test
