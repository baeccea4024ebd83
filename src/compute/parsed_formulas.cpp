/*
 * Packs a parsed formula into one contiguous piece of memory and keeps it by object number. A
 * lookup first reads the change log and drops the forms of changed objects, then answers with the
 * kept form if its line still matches, or parses the line and builds a new form. Dropping just
 * queues a form, so pointers handed out stay readable until give_back_dropped, which frees large
 * forms and may move the kept ones. A pointer from an earlier lookup must not be used after that
 * call.
 */
#include "compute/parsed_formulas.h"

#include <new>

namespace vp {
namespace {

constexpr size_t form_align = alignof(ParsedFormula);
// A form larger than this has memory of its own.
constexpr size_t largest_in_blocks = big_block_bytes / 16;

// Rounding up lets the next form in a block start aligned. The line "ab+1" with three nodes needs
// 24 + 3 * 20 + 6 = 90 bytes and takes 92.
size_t rounded(size_t bytes) { return (bytes + form_align - 1) / form_align * form_align; }

bool in_blocks(const ParsedFormula* f) { return f->bytes() <= largest_in_blocks; }

}  // namespace

FormulaForms::~FormulaForms() {
    // The kept forms and those waiting to go, each once.
    for (ParsedFormula* f : dropped_)
        if (!in_blocks(f)) large_array_free(f, f->bytes());
    for (ParsedFormula* f : by_object_)
        if (f && !in_blocks(f)) large_array_free(f, f->bytes());
    for (const Block& b : blocks_) big_block_free(b.bytes);
}

void* FormulaForms::take(size_t bytes) {
    if (bytes > largest_in_blocks) return large_array_allocate(bytes);
    if (blocks_.empty() || blocks_.back().used + bytes > big_block_bytes) {
        // Room in the vector comes first, so that push_back cannot throw and lose the block just
        // allocated.
        blocks_.reserve(blocks_.size() + 1);
        blocks_.push_back(Block{static_cast<std::byte*>(big_block_allocate()), 0});
    }
    Block& b = blocks_.back();
    void* at = b.bytes + b.used;
    b.used += bytes;
    kept_bytes_ += bytes;
    return at;
}

ParsedFormula* FormulaForms::make(std::string_view line, size_t tokens, const std::optional<ParseResult>& parsed) {
    static_assert(sizeof(ParsedFormula) % alignof(ParsedNode) == 0);
    static const std::vector<ExprNode> none;
    const std::vector<ExprNode>& nodes = parsed ? parsed->tree.nodes : none;
    size_t text_size = line.size();
    for (const ExprNode& n : nodes)
        if (n.kind == ExprKind::var) text_size += n.name.size();
    const size_t bytes = rounded(sizeof(ParsedFormula) + nodes.size() * sizeof(ParsedNode) + text_size);
    auto* f = new (take(bytes)) ParsedFormula;
    f->node_count_ = uint32_t(nodes.size());
    f->line_size_ = uint32_t(line.size());
    f->bytes_ = uint32_t(bytes);
    f->tokens_ = uint32_t(tokens);
    // Without a parse root_ stays -1, but the form is built all the same, so an object's line that
    // does not parse is remembered too.
    if (parsed) {
        f->root_ = parsed->tree.root;
        f->rest_ = uint32_t(parsed->rest);
    }
    auto* out = reinterpret_cast<ParsedNode*>(f + 1);
    // text() counts from node_count_, which must therefore be set by now.
    char* text = const_cast<char*>(f->text());
    std::memcpy(text, line.data(), line.size());
    size_t at = line.size();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const ExprNode& n = nodes[i];
        ParsedNode& o = *new (out + i) ParsedNode(n.kind, n.left, n.right);
        if (n.kind == ExprKind::var) {
            std::memcpy(text + at, n.name.data(), n.name.size());
            o.set_name(uint32_t(at), uint32_t(n.name.size()));
            at += n.name.size();
        } else {
            o.set_number(n.number);
        }
    }
    return f;
}

void FormulaForms::drop(ParsedFormula*& f) {
    if (!f) return;
    if (in_blocks(f)) {
        kept_bytes_ -= f->bytes();
        dropped_bytes_ += f->bytes();
    }
    dropped_.push_back(f);
    f = nullptr;
}

void FormulaForms::follow(const FactChangeLog& objects) {
    if (followed_ == objects.position()) return;
    if (const auto changed = objects.since(followed_)) {
        if (!by_object_.empty())
            for (uint64_t id : *changed)
                if (id < by_object_.size()) drop(by_object_[size_t(id)]);
    } else {
        // With no list of changes to go by, any object may have changed, so all forms go.
        for (ParsedFormula*& f : by_object_) drop(f);
    }
    followed_ = objects.position();
}

const ParsedFormula* FormulaForms::of(uint16_t obj, std::string_view line, const FactChangeLog& objects) {
    follow(objects);
    if (obj != 0 && obj < by_object_.size())
        if (const ParsedFormula* k = by_object_[obj]; k && k->line() == line) return k;
    const TokenList tokens = eval_tokenize(line);
    ParsedFormula* made = make(line, tokens.size(), eval_parse(tokens));
    ++parsed_count_;
    if (obj == 0) {
        const ParsedFormula* once = made;
        // Queued for release at once, yet readable until the next give_back_dropped.
        drop(made);
        return once;
    }
    // One slot for each uint16_t value, so obj can index without a check.
    if (by_object_.empty()) by_object_.resize(65536);
    drop(by_object_[obj]);
    by_object_[obj] = made;
    return made;
}

const ParsedFormula* FormulaForms::of_term(const ExprTree& tree) {
    ParsedFormula* made = make("", 0, ParseResult{tree, 0});
    const ParsedFormula* once = made;
    drop(made);
    return once;
}

void FormulaForms::give_back_dropped() {
    for (ParsedFormula* f : dropped_)
        if (!in_blocks(f)) large_array_free(f, f->bytes());
    dropped_.clear();
    // dropped_bytes_ carries over from call to call, because the room of a dropped form inside a
    // block is not filled again until the kept forms move.
    if (dropped_bytes_ > kept_bytes_ && dropped_bytes_ >= big_block_bytes) move_kept_together();
}

void FormulaForms::move_kept_together() {
    const std::vector<Block> old = std::move(blocks_);
    blocks_.clear();
    kept_bytes_ = dropped_bytes_ = 0;
    for (ParsedFormula*& f : by_object_) {
        if (!f || !in_blocks(f)) continue;
        void* to = take(f->bytes());
        // A byte copy is enough: names are offsets into the text, and nodes and text are found
        // from the form's own address.
        std::memcpy(to, static_cast<const void*>(f), f->bytes());
        f = static_cast<ParsedFormula*>(to);
    }
    for (const Block& b : old) big_block_free(b.bytes);
}

}  // namespace vp
