// Formulas as the evaluator reads them: each one parsed into a piece of
// memory of its own that holds its line, its terms and their names; and the
// parsed forms of the objects' formulas, kept from one compute pass to the
// next while their texts stay as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "compute/formula_syntax.h"
#include "formats/big_blocks.h"
#include "formats/fact_table.h"

namespace vp {

// A term of a parsed formula: its kind, its sub-terms (the one of a
// one-argument kind on the left), and its number (real) or where its name
// stands in the formula's text (var).
class ParsedNode {
public:
    ParsedNode(ExprKind kind, int32_t left, int32_t right) : left(left), right(right), kind(kind) {}
    double number() const {
        double v;
        std::memcpy(&v, value_, sizeof v);
        return v;
    }
    void set_number(double v) { std::memcpy(value_, &v, sizeof v); }
    uint32_t name_at() const { return value_[0]; }
    uint32_t name_size() const { return value_[1]; }
    void set_name(uint32_t at, uint32_t size) {
        value_[0] = at;
        value_[1] = size;
    }

    int32_t left;
    int32_t right;
    ExprKind kind;

private:
    uint32_t value_[2] = {0, 0};
};

// A formula's first line as parsed: whether it holds a term, the term's
// nodes and its root, how many tokens the line has and the first the term
// did not use. The nodes and the text (the line, then the names of the
// nodes) follow it in its piece of memory, which it can be copied with.
class ParsedFormula {
public:
    bool parses() const { return root_ >= 0; }
    int32_t root() const { return root_; }
    size_t rest() const { return rest_; }
    size_t tokens() const { return tokens_; }
    std::span<const ParsedNode> nodes() const { return {reinterpret_cast<const ParsedNode*>(this + 1), node_count_}; }
    std::string_view line() const { return {text(), line_size_}; }
    // The name of a var node.
    std::string_view name(const ParsedNode& n) const { return {text() + n.name_at(), n.name_size()}; }
    // The bytes of its piece of memory.
    size_t bytes() const { return bytes_; }

private:
    friend class FormulaForms;
    ParsedFormula() = default;
    const char* text() const { return reinterpret_cast<const char*>(nodes().data() + node_count_); }

    uint32_t node_count_ = 0, line_size_ = 0, bytes_ = 0;
    uint32_t rest_ = 0, tokens_ = 0;
    int32_t root_ = -1;
};

// The parsed forms the evaluator reads. The form of an object's formula is
// kept, by object, until the object table's change log names the object
// (an edit of the object, its removal, an Undo or Redo, a document read)
// and answers only for the line it was parsed from; any other form serves
// one evaluation. A form no longer kept is given back once no evaluation
// can read it.
//
// The forms stand one after another in big blocks, which the forms of the
// next pass use again; a form larger than a sixteenth of a block has memory
// of its own. When the forms given back take more room in the blocks than
// those kept, the kept ones move together into fresh blocks.
class FormulaForms {
public:
    FormulaForms() = default;
    ~FormulaForms();
    FormulaForms(const FormulaForms&) = delete;
    FormulaForms& operator=(const FormulaForms&) = delete;

    // The form of line, the first line of the formula of object obj (0: of
    // no object), the object table's changes followed in objects. A number
    // literal beyond the range of reals raises its run-time error at each
    // parse, and nothing is kept.
    const ParsedFormula* of(uint16_t obj, std::string_view line, const FactChangeLog& objects);
    // The form of a term already parsed, for one evaluation.
    const ParsedFormula* of_term(const ExprTree& tree);
    // Gives back the forms no longer kept: called when no evaluation is
    // under way.
    void give_back_dropped();

    // How many forms were parsed so far, and the bytes of the blocks held.
    size_t parsed_count() const { return parsed_count_; }
    size_t bytes_held() const { return blocks_.size() * big_block_bytes; }

private:
    struct Block {
        std::byte* bytes;
        size_t used;
    };
    ParsedFormula* make(std::string_view line, size_t tokens, const std::optional<ParseResult>& parsed);
    void* take(size_t bytes);
    void follow(const FactChangeLog& objects);
    void drop(ParsedFormula*& f);
    void move_kept_together();

    std::vector<Block> blocks_;
    size_t kept_bytes_ = 0, dropped_bytes_ = 0;  // of the forms in blocks
    std::vector<ParsedFormula*, LargeArrayAllocator<ParsedFormula*>> by_object_;
    std::vector<ParsedFormula*> dropped_;
    uint64_t followed_ = 0;  // the position in the change log read up to
    size_t parsed_count_ = 0;
};

}  // namespace vp
