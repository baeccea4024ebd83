#include "store/params.h"

#include <algorithm>

#include "store/context.h"
#include "store/lookups.h"

namespace vp {
namespace {

// Removes every record of the key, through the key index.
template <class R>
void remove_key(FactTable<R>& table, int32_t key) {
    while (const R* r = table.first_with_key(uint32_t(key))) table.remove_this(r);
}

}  // namespace

std::optional<int32_t> doc_find_default_param(int32_t key) {
    for (const auto& r : default_para_table)
        if (r.key == key) return r.value;
    return std::nullopt;
}

bool doc_is_default_param(int32_t key, int32_t value) {
    return std::any_of(default_para_table.begin(), default_para_table.end(),
                       [=](const DefaultParam& r) { return r.key == key && r.value == value; });
}

std::optional<std::string_view> doc_find_default_value(int32_t key) {
    for (const auto& r : default_value_table)
        if (r.key == key) return r.text;
    return std::nullopt;
}

bool doc_param_removed_at_save(const PRec& rec) {
    return std::find(save_removed_params.begin(), save_removed_params.end(), rec.key) != save_removed_params.end();
}

bool doc_value_removed_at_save(const QRec& rec) {
    if (std::find(save_removed_default_faces.begin(), save_removed_default_faces.end(), rec.key) ==
        save_removed_default_faces.end())
        return false;
    auto def = doc_find_default_value(rec.key);
    return def && *def == rec.text;
}

int32_t doc_param_in_range(int32_t key, int32_t value) {
    if (key == param_display_from_level)
        return value == 0 ? 0
                          : std::clamp(value, display_from_level_offset + level_lowest,
                                       display_from_level_offset + level_highest);
    for (const ParamRange& r : param_ranges)
        if (r.key == key) return std::clamp(value, r.low, r.high);
    return value;
}

int32_t doc_get_param(const Document& d, int32_t key) {
    if (const PRec* r = doc_first_param(d, key)) return doc_param_in_range(key, r->value);
    return doc_find_default_param(key).value_or(0);
}

std::string doc_get_value(const Document& d, int32_t key) {
    if (const QRec* r = doc_first_value(d, key)) return r->text;
    return std::string(doc_find_default_value(key).value_or(std::string_view{}));
}

namespace {

// Whether storing value for key changes what the key reads from its stored
// record. The record that counts is the first one, the one readers take; a
// later duplicate with the same value would leave the key reading another
// value.
bool param_store_changes(const FactTable<PRec>& params, int32_t key, int32_t value) {
    const PRec* first = params.first_with_key(uint32_t(key));
    return doc_is_default_param(key, value) || !first || first->value != value;
}

// Stores the record of the key in place of the first one it has: a value
// rewritten keeps its place in the table, so that the file lists the
// parameters in one order however often their values change and change
// back. A key without a record gets one before the first record of
// next_key when given and there is one, else at the end; later duplicates
// go.
void put_in_place(FactTable<PRec>& table, PRec rec, std::optional<int32_t> next_key) {
    const uint32_t key = uint32_t(rec.key);
    const PRec* first = table.first_with_key(key);
    if (!first) {
        const PRec* next = next_key ? table.first_with_key(uint32_t(*next_key)) : nullptr;
        if (next) table.insert_before(next, rec);
        else table.append(rec);
        return;
    }
    while (const PRec* later = table.first_with_key(key, [first](const PRec& r) { return &r != first; }))
        table.remove_this(later);
    table.replace_in_place(first, rec);
}

}  // namespace

void doc_store_param_into(FactTable<PRec>& params, int32_t key, int32_t value, std::optional<int32_t> next_key) {
    if (!param_store_changes(params, key, value)) return;
    auto def = doc_find_default_param(key);
    bool implied = def ? *def == value : value == 0;
    if (implied) remove_key(params, key);
    else put_in_place(params, PRec{key, value}, next_key);
}

void doc_set_param(StoreContext& p, int32_t key, int32_t value) { doc_store_param_into(p.doc.p, key, value); }

bool doc_is_count_param(int32_t key) { return key == param_object_count || key == param_link_count; }

bool doc_param_drawn(int32_t key) {
    switch (key) {
    case param_zoom_percent:
    case param_lowest_level:
    case param_highest_level:
    case param_current_colour:
    case param_current_object_kind:
    case param_current_link_kind:
    case param_current_point_symbol:
    case param_object_count:
    case param_link_count:
    case param_format_release: return false;
    default: return true;
    }
}

bool doc_is_computed_param(int32_t key) {
    return std::find(std::begin(computed_params), std::end(computed_params), key) != std::end(computed_params);
}

void doc_put_param(Document& d, int32_t key, int32_t value) { doc_store_param_into(d.p, key, value); }

void doc_set_value(StoreContext& p, int32_t key, std::string text) {
    // Every earlier record of the key goes, so that the key reads the text
    // just stored even in a document that held the key twice.
    remove_key(p.doc.q, key);
    p.doc.q.append(QRec{key, std::move(text)});
}

}  // namespace vp
