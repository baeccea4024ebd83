// The access layer: the operations through which the other subsystems read
// and change the document's objects, links, shapes, points, cluster codes,
// the value cache of value objects and the content-text cache of rich-text
// objects. Parameters have their own operations (store/params.h).
//
// The operations record no undo step and show no message: a failure is
// answered by returning false or nothing, and the caller takes its next
// alternative. Lookups take the first matching record in list order.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/command_ids.h"
#include "store/document.h"
#include "store/ids.h"
#include "store/lookups.h"

namespace vp {

struct StoreContext;

// Value objects (action 0 or 34) have a value when their Ext is a number or
// a formula beginning with "="; rich-text objects (action 42) have the plain
// text of their rich text as content.
bool doc_is_value_action(int32_t action);

// ---- reading objects
// The object's record. Id 0 gives the fields of a new object: empty texts,
// zeros, flags 0x0001 (word wrap). Nothing for an id without object.
std::optional<JRec> doc_get_object(const Document& d, uint16_t id);
std::optional<std::string> doc_get_object_text(const Document& d, uint16_t id);
std::optional<std::string> doc_get_object_ext(const Document& d, uint16_t id);
// The content text: for a rich-text object the plain text of its rich text
// (converted once and kept in drop_text_), else its Ext. A character of the
// rich text that Windows-1252 lacks reads as '?' here: what shows or counts
// the text reads it through doc_get_object_utf8_content.
std::optional<std::string> doc_get_object_content(StoreContext& p, uint16_t id);
// The content text as UTF-8 with every character of a rich text (drop_text_
// keeps it so), for what shows the text (the Analyzer, tool tips, drop
// text); a plain object's Ext converted.
std::optional<std::string> doc_get_object_utf8_content(StoreContext& p, uint16_t id);
// The same with every character of a rich text (which may hold characters
// Windows-1252 lacks), for the plain text exports; converted at each call.
std::optional<QString> doc_get_object_unicode_content(const Document& d, uint16_t id);
// The numeric value of a value object, from the value cache f_ when it holds
// one, else computed (a formula through the evaluator, a plain number read
// from the Ext without its trailing line feeds) and cached at the front of
// f_, marking the document changed.
std::optional<double> doc_get_object_formula(StoreContext& p, uint16_t id);
// Caches the value an object's formula was computed to, as
// doc_get_object_formula does after its evaluation: in general format, at
// the front of f_ in place of any value cached meanwhile, marking the
// document changed.
void doc_cache_formula_value(StoreContext& p, uint16_t id, double value);
// The first object whose ID text equals id_text byte for byte.
std::optional<JRec> doc_find_object_by_text(const Document& d, const std::string& id_text);
// The object's cluster code; 0 without c_ record or object.
int32_t doc_get_cluster(const Document& d, uint16_t id);
// Every object, in list order (read id and id_text).
inline auto doc_each_object_text(const Document& d) { return doc_each_object(d); }

// ---- reading links and shapes
std::optional<BRec> doc_get_link(const Document& d, uint16_t from, uint16_t to);
// Every link, in list order (read from, to and label).
inline auto doc_each_link_label(const Document& d) { return doc_each_link(d); }
// Every link that starts at from, in list order (read to).
inline auto doc_each_link_target(const Document& d, uint16_t from) { return doc_each_link_from(d, from); }
// The first shape record with the id (for a group, its first member).
std::optional<SRec> doc_get_shape(const Document& d, uint16_t id);

// ---- changing records
// rec.id 0 creates a new object with a new id at the end of the list (false
// only when no id is left); otherwise replaces the object's record: an
// unchanged record keeps its place and the document stays unmarked, a changed
// one goes to the end of the list and its content-text cache is dropped.
// False when no object has the id (the document is then marked changed).
bool doc_set_object(StoreContext& p, const JRec& rec);
// Remembers where the object's text window stood (its layout word) in the
// object's record, which keeps its place in the list. Where a window stands
// is no change of the document, as the view position is none: it marks
// nothing and no undo step holds it, so the copies of the object that the
// undo and redo steps keep take the place too. False when no object has
// the id.
bool doc_set_text_window_place(StoreContext& p, uint16_t id, uint32_t place);
// Replaces the link old_from -> old_to by rec at the end of the list. False
// when there is no such link (the changed flag is set all the same). Checks
// none of the link invariants: the callers keep them.
bool doc_replace_link(StoreContext& p, uint16_t old_from, uint16_t old_to, const BRec& rec);
// Puts rec (with the same ends) in the place of the link record at this
// address: its place in the list, and so the order in which the links are
// drawn and saved, stays. Sets the changed flag.
void doc_replace_link_in_place(StoreContext& p, const BRec& at, const BRec& rec);
// rec.id 0 adds a new shape with a new id at the front of the list, in place
// of every shape record equal to it in all other fields; otherwise replaces
// the shape's first record, at the front. False when no shape has the id
// (the changed flag is set all the same).
bool doc_add_shape(StoreContext& p, const SRec& rec);
// Adds each shape as doc_add_shape with id 0 does, one after another, each
// finding the shapes it replaces without a pass over the shape list.
// Answers how many were added (fewer when no id is left).
size_t doc_add_new_shapes(StoreContext& p, const std::vector<SRec>& shapes);
// Writes objects that a command makes again in place of the ones it made
// before (a chart drawn anew), so that the same objects made again change
// nothing: each of `made` takes the id and the place in the list of the
// earlier object in its turn and is written only where it differs; the
// earlier objects left over go (the caller makes only objects without
// links); those made beyond them are added at the end under new ids.
void doc_rewrite_objects(StoreContext& p, const std::vector<uint16_t>& earlier, const std::vector<JRec>& made);
// The same for shapes; those made beyond the earlier ones are added as
// doc_add_new_shapes adds them.
void doc_rewrite_shapes(StoreContext& p, const std::vector<uint16_t>& earlier, const std::vector<SRec>& made);
// The object's cluster code becomes code (0 removes it). Marks nothing.
void doc_set_cluster(Document& d, uint16_t id, int32_t code);
// Adds the point at the front of the point list. Marks nothing.
void doc_add_point(Document& d, int32_t level, int32_t x, int32_t y, int32_t shape, int32_t colour);
// Removes the first point at (level, x, y) and answers its symbol and
// colour. Marks nothing.
struct DeletedPoint {
    int32_t shape = 0;
    int32_t colour = 0;
};
std::optional<DeletedPoint> doc_delete_point(Document& d, int32_t level, int32_t x, int32_t y);
// Clear Points: shape_sel 0 every symbol, else that symbol; colour_mode 0
// every colour, 1 the toolbar's current drawing colour. Every level. False
// for any other colour mode, with nothing removed. Marks nothing.
bool doc_replot_points(StoreContext& p, int32_t shape_sel, int32_t colour_mode);
// Removes every cached value of the object. Marks nothing.
void doc_forget_formula(Document& d, uint16_t id);
// Recomputes the value cache of the whole document and marks it changed.
void doc_rebuild_formulas(StoreContext& p);
// Issues the Recompute command when computation is automatic.
void doc_auto_recompute(StoreContext& p);
// Issues the Recompute command on the program's own account, as an edit or
// the Compute dialog does, not as the user's asking for it: such a
// Recompute says nothing when the document is set to compute nothing.
void doc_follow_up_recompute(StoreContext& p);
// Whether the Recompute command under way was issued that way.
bool doc_recompute_is_follow_up(const StoreContext& p);
// Performs the object's action; false when the object does not exist or the
// action fails.
bool doc_run_object_action(StoreContext& p, uint16_t id);

// ---- numbers (mul_div is in formats/rounding.h)
// A value text as the value cache holds it: a number in general floating
// format ("%lg"), optionally followed by spaces.
std::optional<double> doc_read_value_text(std::string_view text);
// A value in general floating format ("%lg"), independent of the locale.
std::string doc_format_value(double value);

}  // namespace vp
