#include "compute/formula_eval.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <variant>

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

// ---- the evaluator's state

bool is_active(const EvalState& s, uint16_t id) { return s.active_count[id] != 0; }

// Once entered, makes obj the current object (and, for an object, one
// whose formula is being evaluated) for its lifetime; gives the previous one
// back on every way out, a run-time error included.
class CurrentObject {
public:
    CurrentObject() = default;
    void enter(EvalState& s, uint16_t obj) {
        s_ = &s;
        previous_ = s.curr_ref;
        pushed_ = obj != 0;
        s.curr_ref = obj;
        if (pushed_) {
            s.active.push_back(obj);
            ++s.active_count[obj];
        }
    }
    ~CurrentObject() {
        if (!s_) return;
        if (pushed_) {
            --s_->active_count[s_->active.back()];
            s_->active.pop_back();
        }
        s_->curr_ref = previous_;
    }
    CurrentObject(const CurrentObject&) = delete;
    CurrentObject& operator=(const CurrentObject&) = delete;

private:
    EvalState* s_ = nullptr;
    std::optional<uint16_t> previous_;
    bool pushed_ = false;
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

std::string id_text_of(const ComputeContext& p, uint16_t id) {
    return doc_get_object_text(p.doc, id).value_or(std::string());
}

// An error alternative: value after a report, nothing when the report fails.
Value reported(ComputeContext& p, std::string_view format, double value, std::string_view arg = "") {
    if (!eval_report_error(p, format, arg)) return std::nullopt;
    return value;
}

bool is_zero(double x) { return rt_comparable(x) == 0.0; }

// The kept values of referenced formulas, emptied when what they were
// computed from has changed since.
EvalState::References& reference_values(ComputeContext& p) {
    EvalState::References& r = p.eval.references;
    const uint64_t objects = p.doc.j.generation(), links = p.doc.b.generation(),
                   drawn = p.links.label_pt.generation();
    if (r.objects != objects || r.links != links || r.drawn != drawn || r.j != p.eval.current_j) {
        r.clear();
        r.objects = objects;
        r.links = links;
        r.drawn = drawn;
        r.j = p.eval.current_j;
    }
    return r;
}

uint64_t name_hash(std::string_view name) { return std::hash<std::string_view>{}(name); }

// Puts the object in the first free place from its hash on, unless an
// earlier object in list order has its ID text.
void add_name(EvalState::Names& n, const JRec& j) {
    const uint64_t hash = name_hash(j.id_text);
    const size_t mask = n.places.size() - 1;
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        EvalState::Names::Place& place = n.places[i];
        if (!place.object) {
            place = {hash, &j};
            return;
        }
        if (place.hash == hash && place.object->id_text == j.id_text) return;
    }
}

// The first object in list order whose ID text is name.
const JRec* object_named(ComputeContext& p, std::string_view name) {
    EvalState::Names& n = p.eval.names;
    if (!n.built || n.generation != p.doc.j.generation()) {
        // At most half the places taken, so that a search ends soon.
        size_t size = 16;
        while (size < 2 * p.doc.j.size()) size *= 2;
        n.places.assign(size, {});
        for (const JRec& j : p.doc.j.each()) add_name(n, j);
        n.generation = p.doc.j.generation();
        n.built = true;
    }
    const uint64_t hash = name_hash(name);
    const size_t mask = n.places.size() - 1;
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        const EvalState::Names::Place& place = n.places[i];
        if (!place.object) return nullptr;
        if (place.hash == hash && place.object->id_text == name) return place.object;
    }
}

// ---- the machine
//
// Formulas nest: a reference evaluates the referenced formula, an input's
// value may be computed on demand, a link's label may be a formula. The
// evaluation of one formula is therefore a tree of steps as deep as the
// longest chain of formulas (a running total of 65,535 rows), which the
// machine keeps on a stack of its own instead of the program's: each step
// (a frame) either answers a value or hands the machine a nested step whose
// value it waits for.

class Machine;

}  // namespace

struct EvalFrame {
    virtual ~EvalFrame() = default;
    // Called first with nothing, then with each value the frame waited for.
    virtual void step(Machine& m, Value got) = 0;
    // The frame below on the stack of steps, and the frame's room in the
    // step memory.
    EvalFrame* below = nullptr;
    uint32_t room = 0;
};

namespace {

using Frame = EvalFrame;

// Ends a frame and gives its room back to the step memory.
struct FrameRelease {
    StepMemory* memory;
    void operator()(Frame* f) const {
        const uint32_t room = f->room;
        f->~Frame();
        memory->give_back(f, room);
    }
};
using FramePtr = std::unique_ptr<Frame, FrameRelease>;

// A frame made in the step memory: made last, it ends first.
template <class T, class... Args>
FramePtr make_frame(EvalState& s, Args&&... args) {
    static_assert(alignof(T) <= StepMemory::alignment);
    constexpr size_t room = StepMemory::room_for(sizeof(T));
    void* at = s.step_memory.take(room);
    T* f = nullptr;
    try {
        f = new (at) T(std::forward<Args>(args)...);
    } catch (...) {
        s.step_memory.give_back(at, room);
        throw;
    }
    assert(static_cast<void*>(static_cast<Frame*>(f)) == at);
    f->room = uint32_t(room);
    return FramePtr(f, FrameRelease{&s.step_memory});
}

// Runs frames on the evaluator's stack of steps, above those of the
// evaluations under way (an evaluation may start within another, from the
// events of a box).
class Machine {
public:
    explicit Machine(ComputeContext& p) : p(p), s_(p.eval), base_(p.eval.top_step) {}
    // On a run-time error the frames go innermost first, each giving back
    // what it took (the current object, the objects being evaluated).
    ~Machine() {
        next_.reset();
        while (s_.top_step != base_) pop();
    }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Runs the frame to its end; its answer.
    Value run(FramePtr first) {
        push(std::move(first));
        for (;;) {
            if (next_) {
                push(std::move(next_));
                continue;
            }
            // Every step calls a nested one or answers.
            if (!answered_) throw std::logic_error("a formula's step neither answered nor waited");
            answered_ = false;
            const Value v = answer_;
            pop();
            if (s_.top_step == base_) return v;
            s_.top_step->step(*this, v);
        }
    }
    // The frame's answer: it ends.
    void answer(Value v) {
        answered_ = true;
        answer_ = v;
    }
    // The frame waits for the value of f.
    void call(FramePtr f) { next_ = std::move(f); }
    // The frame taking its step ends, and a frame made of args takes its
    // place: the frame below waits for that one's value. The args are
    // copies, made before the frame ends; the frame's step returns at once.
    template <class T, class... Args>
    void become(Args... args) {
        pop();
        call(make<T>(std::move(args)...));
    }
    // A frame made for this machine.
    template <class T, class... Args>
    FramePtr make(Args&&... args) {
        return make_frame<T>(s_, std::forward<Args>(args)...);
    }

    ComputeContext& p;

private:
    // Puts the frame on the stack and takes its first step.
    void push(FramePtr f) {
        f->below = s_.top_step;
        s_.top_step = f.release();
        s_.top_step->step(*this, std::nullopt);
    }
    void pop() {
        Frame* f = s_.top_step;
        s_.top_step = f->below;
        FrameRelease{&s_.step_memory}(f);
    }

    EvalState& s_;
    EvalFrame* base_;
    FramePtr next_{nullptr, FrameRelease{&p.eval.step_memory}};
    bool answered_ = false;
    Value answer_;
};

// A step's answer now, or the nested step it waits for.
using Start = std::variant<Value, FramePtr>;

// eval_label for one formula: status_out (when given) receives its status.
// The text is read by the frame's first step, which comes before anything
// else runs.
class FormulaFrame final : public Frame {
public:
    FormulaFrame(std::string_view text, uint16_t obj, int* status_out = nullptr)
        : text_size_(uint32_t(text.size())), text_(text.data()), status_out_(status_out), obj_(obj) {}
    // The formula of an object that another formula names: within a pass
    // its value is kept when computing it counted no effects since effects_at.
    struct Reference {};
    FormulaFrame(Reference, std::string_view text, uint16_t obj, uint64_t effects_at)
        : text_size_(uint32_t(text.size())), text_(text.data()), effects_at_(effects_at), obj_(obj), reference_(true) {}

    void step(Machine& m, Value got) override;

private:
    // Laid out to take little room: a running total of 65,535 rows keeps a
    // frame of each row at once.
    uint32_t text_size_;
    const char* text_;
    int* status_out_ = nullptr;
    uint64_t effects_at_ = 0;
    const ParsedFormula* formula_ = nullptr;
    CurrentObject current_;
    uint16_t obj_;
    int8_t status_ = 1;
    bool started_ = false;
    bool reference_ = false;
};

// The value of one term of a parsed formula; depth counts the terms from
// the formula's root.
class TermFrame final : public Frame {
public:
    TermFrame(const ParsedFormula* formula, int32_t node, int depth) : node_(node), formula_(formula), depth_(depth) {}
    void step(Machine& m, Value got) override;

private:
    void begin(Machine& m);
    const ParsedNode& node() const { return formula_->nodes()[size_t(node_)]; }
    Value two_arguments(ComputeContext& p, Value a, Value b);
    Value one_argument(ComputeContext& p, Value x);

    enum class Wait : uint8_t { nothing, aggregate, left, right, argument };
    int32_t node_;
    const ParsedFormula* formula_;
    int32_t depth_;
    Wait wait_ = Wait::nothing;
    bool has_left_ = false;
    double left_ = 0;
};

// The value of an input object whose formula is computed on demand, as the
// store computes it: kept among the objects being evaluated, then cached.
class InputFrame final : public Frame {
public:
    InputFrame(ComputeContext& p, uint16_t id, std::string_view text) : p_(p), id_(id), text_(text) {
        p_.access.evaluating.push_back(id_);
    }
    ~InputFrame() override { p_.access.evaluating.pop_back(); }
    void step(Machine& m, Value got) override {
        if (!started_) {
            started_ = true;
            m.call(m.make<FormulaFrame>(text_, id_));
            return;
        }
        if (got) {
            doc_cache_formula_value(p_, id_, *got);
            // The value answered now is the formula's own; every later use
            // reads the value as the cache keeps it, with six digits. A
            // formula that took this value would give another one when
            // computed again: it is not kept.
            if (doc_read_value_text(doc_format_value(*got)) != *got) ++p_.eval.effects;
        }
        m.answer(got);
    }

private:
    ComputeContext& p_;
    uint16_t id_;
    std::string_view text_;
    bool started_ = false;
};

// A link label's formula, evaluated for no object.
class LinkLabelFrame final : public Frame {
public:
    LinkLabelFrame(ComputeContext& p, std::string_view text) : in_label_(p.eval.link_labels), text_(text) {}
    void step(Machine& m, Value got) override {
        if (!started_) {
            started_ = true;
            m.call(m.make<FormulaFrame>(text_, 0));
            return;
        }
        m.answer(got);
    }

private:
    Nested in_label_;
    std::string_view text_;
    bool started_ = false;
};

// The value of an input object: its cached value, or its value computed
// now. An input whose formula is being evaluated (the formula reaches
// itself through its inputs) has no value, and the cycle is reported.
Start input_value(ComputeContext& p, uint16_t id) {
    if (const FRec* cached = doc_first_formula(p.doc, id)) return doc_read_value_text(cached->value);
    if (is_active(p.eval, id)) {
        eval_report_error(p, eval_msg_circular, id_text_of(p, id));
        return Value();
    }
    // (An object the store is evaluating is active here too.)
    const JRec* obj = doc_first_object(p.doc, id);
    if (obj && doc_is_value_action(obj->action) && obj->ext.starts_with("=")) {
        if (!p.services.evaluator) return Value();
        return make_frame<InputFrame>(p.eval, p, id, std::string_view(obj->ext));
    }
    // A plain number, which the store reads and caches.
    return doc_get_object_formula(p, id);
}

// The weight of a link from its label (see eval_link_weight).
Start link_weight(ComputeContext& p, const std::string& label, double default_weight) {
    if (label.empty()) return Value(default_weight);
    if (const std::optional<double> v = eval_text_to_number(label)) return Value(*v);
    if (label.starts_with("=")) return make_frame<LinkLabelFrame>(p.eval, p, std::string_view(label).substr(1));
    ++p.eval.effects;
    dlgs_error(eval_msg_label, label, 0);
    return Value(default_weight);
}

// An aggregate over the inputs of the current object: one or more walks
// over the input list, each waiting for the values (and weights) it needs.
class AggregateFrame final : public Frame {
public:
    explicit AggregateFrame(ExprKind kind) : kind_(kind) {}

    void step(Machine& m, Value got) override {
        switch (wait_) {
            case Wait::nothing: begin(m); break;
            case Wait::value:
                wait_ = Wait::nothing;
                if (!took_value(m, got)) return;
                break;
            case Wait::weight:
                wait_ = Wait::nothing;
                if (!took_weight(m, got)) return;
                break;
        }
        walk(m);
    }

private:
    // What each walk over the inputs does with an input.
    enum class Walk { extremes, sum, squares, weighted, weights, all, any, single };
    enum class Wait { nothing, value, weight };

    void begin(Machine& m) {
        ComputeContext& p = m.p;
        inputs_ = eval_input_objects(p);
        target_ = eval_current_object(p).value_or(0);
        count_ = double(inputs_.size());
        switch (kind_) {
            case ExprKind::max: acc_ = -1e300; walks_ = {Walk::extremes}; break;
            case ExprKind::min: acc_ = 1e300; walks_ = {Walk::extremes}; break;
            case ExprKind::sum:
            case ExprKind::ave: walks_ = {Walk::sum}; break;
            case ExprKind::count: walks_ = {}; break;
            case ExprKind::variance: walks_ = count_ == 0.0 ? std::vector<Walk>{} : std::vector<Walk>{Walk::squares, Walk::sum}; break;
            case ExprKind::wtsum: walks_ = {Walk::weighted}; break;
            case ExprKind::sumwt: walks_ = {Walk::weights}; break;
            case ExprKind::and1: acc_ = 1.0; walks_ = {Walk::all}; break;
            case ExprKind::or1: acc_ = 0.0; walks_ = {Walk::any}; break;
            case ExprKind::inv: walks_ = inputs_.size() == 1 ? std::vector<Walk>{Walk::single} : std::vector<Walk>{}; break;
            default: m.answer(std::nullopt); done_ = true; return;
        }
    }

    // Goes on over the inputs until a value must be waited for or the
    // aggregate has its answer.
    void walk(Machine& m) {
        if (done_) return;
        ComputeContext& p = m.p;
        while (w_ < walks_.size()) {
            if (i_ == inputs_.size()) {
                results_.push_back(acc_);
                ++w_;
                i_ = 0;
                acc_ = 0.0;
                continue;
            }
            const uint16_t id = inputs_[i_];
            if (walks_[w_] == Walk::weights) {
                if (!ask_weight(m, id, 0.0)) return;
                continue;
            }
            Start s = input_value(p, id);
            if (auto* f = std::get_if<FramePtr>(&s)) {
                wait_ = Wait::value;
                m.call(std::move(*f));
                return;
            }
            if (!took_value(m, std::get<Value>(s))) return;
        }
        finish(m);
    }

    // An input's value arrived: folds it in, or asks for its weight. False
    // when the frame must wait or has answered.
    bool took_value(Machine& m, Value v) {
        ComputeContext& p = m.p;
        const Walk walk = walks_[w_];
        switch (walk) {
            case Walk::extremes:
                if (v) {
                    const double x = rt_comparable(*v);
                    if (kind_ == ExprKind::max ? x > acc_ : x < acc_) acc_ = x;
                }
                break;
            case Walk::sum:
                if (v) acc_ = rt_add(acc_, *v);
                break;
            case Walk::squares:
                if (v) acc_ = rt_add(acc_, rt_mul(*v, *v));
                break;
            case Walk::weighted:
                if (!v) break;
                value_ = *v;
                return ask_weight(m, inputs_[i_], 1.0);
            case Walk::all:
                if (!v || rt_comparable(*v) < 1.0) return answer(m, 0.0);
                break;
            case Walk::any:
                if (!v || !is_zero(*v)) return answer(m, 1.0);
                break;
            case Walk::single:
                if (v) return answer(m, rt_sub(1.0, *v));
                return answer(m, reported(p, eval_msg_one_input, 0.0));
            case Walk::weights: break;
        }
        ++i_;
        return true;
    }

    // Reads the link from id to the target and asks for its weight. False
    // when the frame must wait or has answered.
    bool ask_weight(Machine& m, uint16_t id, double default_weight) {
        ComputeContext& p = m.p;
        const BRec* link = doc_first_link(p.doc, id, target_);
        if (!link) return answer(m, std::nullopt);  // the diagram changed since its last paint
        Start s = link_weight(p, link->label, default_weight);
        if (auto* f = std::get_if<FramePtr>(&s)) {
            wait_ = Wait::weight;
            m.call(std::move(*f));
            return false;
        }
        return took_weight(m, std::get<Value>(s));
    }

    bool took_weight(Machine& m, Value w) {
        if (!w) return answer(m, std::nullopt);
        acc_ = rt_add(acc_, walks_[w_] == Walk::weighted ? rt_mul(*w, value_) : *w);
        ++i_;
        return true;
    }

    bool answer(Machine& m, Value v) {
        done_ = true;
        m.answer(v);
        return false;
    }

    void finish(Machine& m) {
        ComputeContext& p = m.p;
        switch (kind_) {
            case ExprKind::count: answer(m, count_); return;
            case ExprKind::ave:
                // No inputs: 0 / 0, an invalid operation.
                if (count_ == 0.0) throw RunTimeError(rt_err_invalid);
                answer(m, rt_div(results_[0], count_));
                return;
            case ExprKind::variance: {
                if (count_ == 0.0) {
                    answer(m, 0.0);
                    return;
                }
                const double ss = results_[0], s = results_[1];
                answer(m, rt_div(rt_sub(ss, rt_div(rt_mul(s, s), count_)), count_));
                return;
            }
            case ExprKind::inv: answer(m, reported(p, eval_msg_one_input, 0.0)); return;
            default: answer(m, results_.empty() ? acc_ : results_[0]); return;
        }
    }

    ExprKind kind_;
    std::vector<uint16_t> inputs_;
    uint16_t target_ = 0;
    double count_ = 0;
    std::vector<Walk> walks_;
    std::vector<double> results_;
    size_t w_ = 0, i_ = 0;
    double acc_ = 0.0, value_ = 0.0;
    Wait wait_ = Wait::nothing;
    bool done_ = false;
};

Value integer_division(ComputeContext& p, ExprKind kind, double a, double b) {
    const int64_t x = eval_to_integer(a);
    const int64_t y = eval_to_integer(b);
    if (y == 0) return reported(p, eval_msg_int_div_zero, 0.0);
    // The one quotient of two 32-bit numbers that is no 32-bit number.
    if (x == std::numeric_limits<int32_t>::min() && y == -1) throw RunTimeError(rt_err_conversion);
    return double(kind == ExprKind::div2 ? x / y : x % y);
}

void FormulaFrame::step(Machine& m, Value got) {
    ComputeContext& p = m.p;
    EvalState& s = p.eval;
    if (started_) {
        if (got && status_out_) *status_out_ = status_;
        if (got && reference_ && s.effects == effects_at_) reference_values(p).keep(obj_, *got);
        m.answer(got);
        return;
    }
    started_ = true;
    if (s.suspended) return m.answer(std::nullopt);
    // A formula that reaches itself again, directly or through others.
    if (obj_ != 0 && is_active(s, obj_)) {
        eval_report_error(p, eval_msg_circular, id_text_of(p, obj_));
        return m.answer(std::nullopt);
    }
    std::string_view text(text_, text_size_);
    while (text.starts_with("=")) text.remove_prefix(1);
    std::string_view line = text.substr(0, text.find('\n'));
    line = line.substr(0, line.find('\0'));

    current_.enter(s, obj_);
    formula_ = s.parsed.of(obj_, line, p.notifier.objects_changed);
    text_ = nullptr;
    text_size_ = 0;
    if (!formula_->parses()) return m.answer(std::nullopt);
    if (formula_->rest() < formula_->tokens()) {
        status_ = 0;
        if (!eval_report_error(p, eval_msg_cannot_evaluate, line)) return m.answer(std::nullopt);
    }
    m.call(m.make<TermFrame>(formula_, formula_->root(), 1));
}

// A term: a number, a name (a built-in one, else the first object with that
// ID text, whose formula is evaluated), an aggregate, or a function or
// operator whose operands come first.
void TermFrame::begin(Machine& m) {
    ComputeContext& p = m.p;
    if (node_ < 0 || size_t(node_) >= formula_->nodes().size()) return m.answer(std::nullopt);
    if (depth_ > eval_term_depth_cap) {
        eval_report_error(p, eval_msg_too_deep, "");
        return m.answer(std::nullopt);
    }
    const ParsedNode& n = node();
    switch (n.kind) {
        case ExprKind::real: return m.answer(n.number());
        case ExprKind::var: break;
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
        case ExprKind::inv:
            wait_ = Wait::aggregate;
            return m.call(m.make<AggregateFrame>(n.kind));
        default:
            wait_ = n.right >= 0 ? Wait::left : Wait::argument;
            return m.call(m.make<TermFrame>(formula_, n.left, depth_ + 1));
    }
    // A name.
    const std::string_view name = formula_->name(n);
    if (name == "J") return m.answer(double(point_current_j(p)));
    if (name == "Xpos" || name == "Ypos" || name == "Size") {
        const std::optional<JRec> obj = doc_get_object(p.doc, eval_current_object(p).value_or(0));
        if (!obj) return m.answer(std::nullopt);
        return m.answer(double(name == "Xpos" ? obj->x : name == "Ypos" ? obj->y : obj->size));
    }
    if (name == "Pi") return m.answer(3.141592653589793);
    if (const JRec* obj = object_named(p, name)) {
        const std::string& text = obj->ext;
        if (text.starts_with("=")) {
            // Within a pass the formula is computed once and its value kept,
            // unless computing it did anything a second time would do again.
            const EvalState& s = p.eval;
            if (!s.suspended && !is_active(s, obj->id))
                if (const double* kept = reference_values(p).find(obj->id)) return m.answer(*kept);
            // The formula answers for this term.
            return m.become<FormulaFrame>(FormulaFrame::Reference{}, std::string_view(text).substr(1), obj->id,
                                          s.effects);
        }
        if (text.empty()) return m.answer(0.0);
        if (const std::optional<double> v = eval_text_to_number(text)) return m.answer(*v);
    }
    m.answer(reported(p, eval_msg_unknown, 0.0, name));
}

void TermFrame::step(Machine& m, Value got) {
    ComputeContext& p = m.p;
    switch (wait_) {
        case Wait::nothing: return begin(m);
        case Wait::aggregate: return m.answer(got);
        case Wait::left:
            if (!got) return m.answer(two_arguments(p, std::nullopt, std::nullopt));
            has_left_ = true;
            left_ = *got;
            wait_ = Wait::right;
            return m.call(m.make<TermFrame>(formula_, node().right, depth_ + 1));
        case Wait::right: return m.answer(two_arguments(p, has_left_ ? Value(left_) : std::nullopt, got));
        case Wait::argument: return m.answer(one_argument(p, got));
    }
}

Value TermFrame::one_argument(ComputeContext& p, Value x) {
    const ParsedNode& n = node();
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
            // Each use draws anew: a formula that draws is never kept.
            ++p.eval.effects;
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

Value TermFrame::two_arguments(ComputeContext& p, Value a, Value b) {
    const ParsedNode& n = node();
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

// One evaluation under way, outermost or within another (a box's events):
// outside a compute pass, the values of referenced formulas are kept for
// the outermost evaluation only.
class Run {
public:
    explicit Run(EvalState& s) : s_(s) {
        if (s_.runs++ != 0) return;
        if (s_.passes == 0) s_.references.clear();
        // No frame reads a parsed form now.
        if (!s_.top_step) s_.parsed.give_back_dropped();
    }
    ~Run() {
        if (--s_.runs == 0 && s_.passes == 0) s_.references.clear();
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

private:
    EvalState& s_;
};

}  // namespace

EvalPass::EvalPass(ComputeContext& p) : s_(p.eval) {
    ++s_.passes;
    s_.references.clear();
}

EvalPass::~EvalPass() {
    --s_.passes;
    s_.references.clear();
}

std::optional<uint16_t> eval_current_object(const ComputeContext& p) { return p.eval.curr_ref; }

bool eval_is_suspended(const ComputeContext& p) { return p.eval.suspended; }

bool eval_report_error(ComputeContext& p, std::string_view format, std::string_view arg) {
    EvalState& s = p.eval;
    if (s.suspended) return true;
    s.suspended = true;
    ++s.effects;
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
    Start s = link_weight(p, label, default_weight);
    if (auto* v = std::get_if<Value>(&s)) return *v;
    Run run(p.eval);
    Machine m(p);
    return m.run(std::move(std::get<FramePtr>(s)));
}

std::optional<double> eval_term(ComputeContext& p, const ExprTree& tree, int32_t node) {
    Run run(p.eval);
    Machine m(p);
    return m.run(m.make<TermFrame>(p.eval.parsed.of_term(tree), node, 1));
}

std::vector<uint16_t> eval_input_objects(ComputeContext& p) {
    const uint16_t target = eval_current_object(p).value_or(0);
    EvalState::Inputs& x = p.eval.inputs;
    const auto& drawn = p.links.label_pt;
    if (!x.built || x.generation != drawn.generation()) {
        // Counted by target, then placed in drawing order.
        x.start.assign(65537, 0);
        for (const LabelPtRec& r : drawn.each()) ++x.start[size_t(r.to) + 1];
        for (size_t t = 1; t < x.start.size(); ++t) x.start[t] += x.start[t - 1];
        x.from.assign(x.start.back(), 0);
        std::vector<uint32_t> at(x.start.begin(), x.start.end() - 1);
        for (const LabelPtRec& r : drawn.each()) x.from[at[r.to]++] = r.from;
        x.generation = drawn.generation();
        x.built = true;
    }
    std::vector<uint16_t> inputs;
    if (target != 0) inputs.assign(x.from.begin() + x.start[target], x.from.begin() + x.start[size_t(target) + 1]);
    if (inputs.empty()) {
        ++p.eval.effects;
        dlgs_error(eval_msg_no_links, "", 0);
    }
    return inputs;
}

std::optional<LabelValue> eval_label(ComputeContext& p, std::string_view text, uint16_t obj_id) {
    EvalState& s = p.eval;
    if (text == "Reset~" && obj_id == 0) {
        s.suspended = false;
        return LabelValue{0.0, 1};
    }
    Run run(s);
    Machine m(p);
    int status = 1;
    const Value v = m.run(m.make<FormulaFrame>(text, obj_id, &status));
    if (!v) return std::nullopt;
    return LabelValue{*v, status};
}

int32_t point_current_j(const ComputeContext& p) { return p.eval.current_j; }

void point_set_current_j(ComputeContext& p, int32_t j) { p.eval.current_j = j; }

}  // namespace vp
