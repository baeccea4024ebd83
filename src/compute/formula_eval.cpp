#include "compute/formula_eval.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "compute/real_checks.h"
#include "links/label_boxes.h"
#include "store/access.h"
#include "store/lookups.h"
#include "util/errors.h"
#include "util/format.h"
#include "util/random.h"
#include "util/run_time_error.h"

namespace vp {
namespace {

using Value = std::optional<double>;

// Makes obj the current object (and, for an object, one whose formula is
// being evaluated) for its lifetime; gives the previous one back on every
// way out, a run-time error included.
class CurrentObject {
public:
    CurrentObject(EvalState& s, uint16_t obj) : s_(s), previous_(s.curr_ref), pushed_(obj != 0) {
        s_.curr_ref = obj;
        if (pushed_) s_.active.push_back(obj);
    }
    ~CurrentObject() {
        if (pushed_) s_.active.pop_back();
        s_.curr_ref = previous_;
    }
    CurrentObject(const CurrentObject&) = delete;
    CurrentObject& operator=(const CurrentObject&) = delete;

private:
    EvalState& s_;
    std::optional<uint16_t> previous_;
    bool pushed_;
};

// Counts a nesting level for its lifetime.
class Nested {
public:
    explicit Nested(int& counter) : c_(counter) { ++c_; }
    ~Nested() { --c_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

private:
    int& c_;
};

bool is_active(const EvalState& s, uint16_t id) {
    return std::find(s.active.begin(), s.active.end(), id) != s.active.end();
}

std::string id_text_of(const ComputeContext& p, uint16_t id) {
    return doc_get_object_text(p.doc, id).value_or(std::string());
}

// An error alternative: value after a report, nothing when the report fails.
Value reported(ComputeContext& p, std::string_view format, double value, std::string_view arg = "") {
    if (!eval_report_error(p, format, arg)) return std::nullopt;
    return value;
}

bool is_zero(double x) { return rt_comparable(x) == 0.0; }

// The value of an input object: its cached value, or its value computed now.
// An input whose formula is being evaluated (the formula reaches itself
// through its inputs) has no value, and the cycle is reported.
Value input_value(ComputeContext& p, uint16_t id) {
    if (!doc_first_formula(p.doc, id) && is_active(p.eval, id)) {
        eval_report_error(p, eval_msg_circular, id_text_of(p, id));
        return std::nullopt;
    }
    return doc_get_object_formula(p, id);
}

Value integer_division(ComputeContext& p, ExprKind kind, double a, double b) {
    const int64_t x = eval_to_integer(a);
    const int64_t y = eval_to_integer(b);
    if (y == 0) return reported(p, eval_msg_int_div_zero, 0.0);
    // The one quotient of two 32-bit numbers that is no 32-bit number.
    if (x == std::numeric_limits<int32_t>::min() && y == -1) throw RunTimeError(rt_err_conversion);
    return double(kind == ExprKind::div2 ? x / y : x % y);
}

// ---- aggregates over the inputs

Value aggregate(ComputeContext& p, ExprKind kind) {
    const std::vector<uint16_t> inputs = eval_input_objects(p);
    const uint16_t target = eval_current_object(p).value_or(0);
    auto sum = [&](bool squares) {
        double acc = 0;
        for (uint16_t id : inputs)
            if (Value v = input_value(p, id)) acc = rt_add(acc, squares ? rt_mul(*v, *v) : *v);
        return acc;
    };
    const double count = double(inputs.size());
    switch (kind) {
        case ExprKind::max:
        case ExprKind::min: {
            double acc = kind == ExprKind::max ? -1e300 : 1e300;
            for (uint16_t id : inputs) {
                const Value v = input_value(p, id);
                if (!v) continue;
                const double x = rt_comparable(*v);
                if (kind == ExprKind::max ? x > acc : x < acc) acc = x;
            }
            return acc;
        }
        case ExprKind::sum: return sum(false);
        case ExprKind::count: return count;
        case ExprKind::ave: {
            const double s = sum(false);
            // No inputs: 0 / 0, an invalid operation.
            if (count == 0.0) throw RunTimeError(rt_err_invalid);
            return rt_div(s, count);
        }
        case ExprKind::variance: {
            if (count == 0.0) return 0.0;
            const double ss = sum(true);
            const double s = sum(false);
            return rt_div(rt_sub(ss, rt_div(rt_mul(s, s), count)), count);
        }
        case ExprKind::wtsum:
        case ExprKind::sumwt: {
            double acc = 0;
            for (uint16_t id : inputs) {
                Value v;
                if (kind == ExprKind::wtsum) {
                    v = input_value(p, id);
                    if (!v) continue;
                }
                const std::optional<BRec> link = doc_get_link(p.doc, id, target);
                if (!link) return std::nullopt;  // the diagram changed since its last paint
                const Value w = eval_link_weight(p, link->label, kind == ExprKind::wtsum ? 1.0 : 0.0);
                if (!w) return std::nullopt;
                acc = rt_add(acc, kind == ExprKind::wtsum ? rt_mul(*w, *v) : *w);
            }
            return acc;
        }
        case ExprKind::and1:
            for (uint16_t id : inputs) {
                const Value v = input_value(p, id);
                if (!v || rt_comparable(*v) < 1.0) return 0.0;
            }
            return 1.0;
        case ExprKind::or1:
            for (uint16_t id : inputs) {
                const Value v = input_value(p, id);
                if (!v || !is_zero(*v)) return 1.0;
            }
            return 0.0;
        case ExprKind::inv: {
            if (inputs.size() == 1)
                if (const Value v = input_value(p, inputs.front())) return rt_sub(1.0, *v);
            return reported(p, eval_msg_one_input, 0.0);
        }
        default: return std::nullopt;
    }
}

// ---- named values

Value named_value(ComputeContext& p, const std::string& name) {
    if (name == "J") return double(point_current_j(p));
    if (name == "Xpos" || name == "Ypos" || name == "Size") {
        const std::optional<JRec> obj = doc_get_object(p.doc, eval_current_object(p).value_or(0));
        if (!obj) return std::nullopt;
        return double(name == "Xpos" ? obj->x : name == "Ypos" ? obj->y : obj->size);
    }
    if (name == "Pi") return 3.141592653589793;
    if (const std::optional<JRec> obj = doc_find_object_by_text(p.doc, name)) {
        const std::string& text = obj->ext;
        if (text.starts_with("=")) {
            const std::optional<LabelValue> v = eval_label(p, std::string_view(text).substr(1), obj->id);
            if (!v) return std::nullopt;
            return v->value;
        }
        if (text.empty()) return 0.0;
        if (const std::optional<double> v = eval_text_to_number(text)) return *v;
    }
    return reported(p, eval_msg_unknown, 0.0, name);
}

// ---- terms

Value term(ComputeContext& p, const ExprTree& tree, int32_t node);

Value one_argument(ComputeContext& p, const ExprTree& tree, const ExprNode& n) {
    const Value x = term(p, tree, n.left);
    switch (n.kind) {
        case ExprKind::sqrt:
            if (!x || rt_comparable(*x) < 0.0) return reported(p, eval_msg_sqrt, 0.0);
            return rt_call([](double v) { return std::sqrt(v); }, *x);
        case ExprKind::fact: {
            if (!x || rt_comparable(*x) != std::trunc(*x) || *x < 0.0 || *x > 170.0)
                return reported(p, eval_msg_fact, 0.0);
            double acc = 1.0;
            for (int k = int(*x); k > 0; --k) acc = rt_mul(acc, double(k));
            return acc;
        }
        case ExprKind::exp:
            if (!x || rt_comparable(*x) >= 700.0) return reported(p, eval_msg_exp, 1.0);
            return rt_call([](double v) { return std::exp(v); }, *x, true);
        default: break;
    }
    if (!x) return std::nullopt;
    const double v = *x;
    switch (n.kind) {
        case ExprKind::abs: return std::fabs(v);
        case ExprKind::int_: return std::trunc(v);
        case ExprKind::round: return std::floor(rt_add(v, 0.5));
        case ExprKind::random: {
            const double r = std::round(v);  // halves away from zero
            if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw RunTimeError(rt_err_conversion);
            return std::trunc(util_random_real() * r);
        }
        case ExprKind::ln: return rt_call([](double a) { return std::log(a); }, v);
        case ExprKind::log: return rt_call([](double a) { return std::log10(a); }, v);
        case ExprKind::cos: return rt_call([](double a) { return std::cos(a); }, v);
        case ExprKind::sin: return rt_call([](double a) { return std::sin(a); }, v);
        case ExprKind::tan: return rt_call([](double a) { return std::tan(a); }, v);
        case ExprKind::arctan: return rt_call([](double a) { return std::atan(a); }, v);
        case ExprKind::not_: return is_zero(v) ? 1.0 : 0.0;
        default: return std::nullopt;
    }
}

Value two_arguments(ComputeContext& p, const ExprTree& tree, const ExprNode& n) {
    const Value a = term(p, tree, n.left);
    const Value b = a ? term(p, tree, n.right) : std::nullopt;
    const bool both = a && b;
    switch (n.kind) {
        case ExprKind::plus: return both ? Value(rt_add(*a, *b)) : std::nullopt;
        case ExprKind::minus: return both ? Value(rt_sub(*a, *b)) : std::nullopt;
        case ExprKind::mult: return both ? Value(rt_mul(*a, *b)) : std::nullopt;
        case ExprKind::div:
            if (both && !is_zero(*b)) return rt_div(*a, *b);
            return reported(p, eval_msg_div_zero, 0.0);
        case ExprKind::div2:
            if (both) return integer_division(p, n.kind, *a, *b);
            return reported(p, eval_msg_int_div_zero, 0.0);
        case ExprKind::mod: return both ? integer_division(p, n.kind, *a, *b) : std::nullopt;
        case ExprKind::potens: {
            if (!both) return std::nullopt;
            const double l = rt_call([](double x) { return std::log(x); }, *a);
            return rt_call([](double x) { return std::exp(x); }, rt_mul(*b, l), true);
        }
        case ExprKind::greater: return both && rt_comparable(*a) > rt_comparable(*b) ? 1.0 : 0.0;
        case ExprKind::smaller: return both && rt_comparable(*a) < rt_comparable(*b) ? 1.0 : 0.0;
        case ExprKind::equal: return both && rt_comparable(*a) == rt_comparable(*b) ? 1.0 : 0.0;
        case ExprKind::notequal: return both && rt_comparable(*a) == rt_comparable(*b) ? 0.0 : 1.0;
        case ExprKind::and_: return both && is_zero(rt_mul(*a, *b)) ? 0.0 : 1.0;
        case ExprKind::or_: return both && is_zero(*a) && is_zero(*b) ? 0.0 : 1.0;
        default: return std::nullopt;
    }
}

Value term(ComputeContext& p, const ExprTree& tree, int32_t node) {
    if (node < 0 || size_t(node) >= tree.nodes.size()) return std::nullopt;
    Nested depth(p.eval.term_depth);
    if (p.eval.term_depth > eval_term_depth_cap) {
        eval_report_error(p, eval_msg_too_deep, "");
        return std::nullopt;
    }
    const ExprNode& n = tree.at(node);
    switch (n.kind) {
        case ExprKind::real: return n.number;
        case ExprKind::var: return named_value(p, n.name);
        case ExprKind::max:
        case ExprKind::min:
        case ExprKind::sum:
        case ExprKind::wtsum:
        case ExprKind::sumwt:
        case ExprKind::count:
        case ExprKind::ave:
        case ExprKind::variance:
        case ExprKind::and1:
        case ExprKind::or1:
        case ExprKind::inv: return aggregate(p, n.kind);
        default: break;
    }
    if (n.right >= 0) return two_arguments(p, tree, n);
    return one_argument(p, tree, n);
}

}  // namespace

std::optional<uint16_t> eval_current_object(const ComputeContext& p) { return p.eval.curr_ref; }

bool eval_is_suspended(const ComputeContext& p) { return p.eval.suspended; }

bool eval_report_error(ComputeContext& p, std::string_view format, std::string_view arg) {
    EvalState& s = p.eval;
    if (s.suspended) return true;
    s.suspended = true;
    if (!s.curr_ref) return true;
    std::string name;
    if (*s.curr_ref == 0) {
        // A link label's formula belongs to no object: it is named as a
        // link label, and its evaluation still fails.
        if (s.link_labels > 0) {
            const std::string message = util_format(format, {arg});
            dlgs_error("%s", util_format(eval_msg_variable, {eval_msg_link_label, message}), 0);
        }
        return false;
    }
    const std::optional<std::string> id_text = doc_get_object_text(p.doc, *s.curr_ref);
    if (!id_text) return false;
    const std::string message = util_format(format, {arg});
    dlgs_error("%s", util_format(eval_msg_variable, {*id_text, message}), 0);
    return true;
}

int32_t eval_to_integer(double x) {
    const double n = std::floor(x + 0.5);
    if (!(n >= -2147483648.0 && n <= 2147483647.0)) throw RunTimeError(rt_err_conversion);
    return int32_t(n);
}

std::optional<double> eval_link_weight(ComputeContext& p, const std::string& label, double default_weight) {
    if (label.empty()) return default_weight;
    if (const std::optional<double> v = eval_text_to_number(label)) return *v;
    if (label.starts_with("=")) {
        Nested in_label(p.eval.link_labels);
        const std::optional<LabelValue> v = eval_label(p, std::string_view(label).substr(1), 0);
        if (!v) return std::nullopt;
        return v->value;
    }
    dlgs_error(eval_msg_label, label, 0);
    return default_weight;
}

std::optional<double> eval_term(ComputeContext& p, const ExprTree& tree, int32_t node) { return term(p, tree, node); }

std::vector<uint16_t> eval_input_objects(ComputeContext& p) {
    const uint16_t target = eval_current_object(p).value_or(0);
    std::vector<uint16_t> inputs;
    for (const LabelPtRec& r : link_drawn_geometry(p))
        if (r.to == target && target != 0) inputs.push_back(r.from);
    if (inputs.empty()) dlgs_error(eval_msg_no_links, "", 0);
    return inputs;
}

std::optional<LabelValue> eval_label(ComputeContext& p, std::string_view text, uint16_t obj_id) {
    EvalState& s = p.eval;
    if (text == "Reset~" && obj_id == 0) {
        s.suspended = false;
        return LabelValue{0.0, 1};
    }
    if (s.suspended) return std::nullopt;
    // A formula that reaches itself again, directly or through others.
    if (obj_id != 0 && is_active(s, obj_id)) {
        eval_report_error(p, eval_msg_circular, id_text_of(p, obj_id));
        return std::nullopt;
    }
    if (s.active.size() + size_t(s.link_labels) >= eval_nesting_cap) {
        eval_report_error(p, eval_msg_too_deep, "");
        return std::nullopt;
    }
    while (text.starts_with("=")) text.remove_prefix(1);
    std::string_view line = text.substr(0, text.find('\n'));
    line = line.substr(0, line.find('\0'));

    CurrentObject current(s, obj_id);
    const TokenList tokens = eval_tokenize(line);
    const std::optional<ParseResult> parsed = eval_parse(tokens);
    if (!parsed) return std::nullopt;
    int status = 1;
    if (parsed->rest < tokens.size()) {
        status = 0;
        if (!eval_report_error(p, eval_msg_cannot_evaluate, line)) return std::nullopt;
    }
    const std::optional<double> value = term(p, parsed->tree, parsed->tree.root);
    if (!value) return std::nullopt;
    return LabelValue{*value, status};
}

int32_t point_current_j(const ComputeContext& p) { return p.eval.current_j; }

void point_set_current_j(ComputeContext& p, int32_t j) { p.eval.current_j = j; }

}  // namespace vp
