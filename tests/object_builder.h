// The object records of the tests, made in one way: object(7) is object 7
// with the ID text "O7" on level 1, and each field a test names is set by
// the call of that name; every other field keeps a new record's value.
//
//     d.j.append(object(3).label("Idea").at(100, 50).shape(obj_shape_box));
//     const uint16_t id = object(4).level(2).add_to(prog().doc);
//
// A fixture whose tests share their defaults keeps them as a one-line
// preset over the builder.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "store/document.h"
#include "store/records.h"

namespace vp::test {

class ObjectBuilder {
public:
    explicit ObjectBuilder(uint16_t id) {
        r_.id = id;
        r_.id_text = "O" + std::to_string(id);
        r_.level = 1;
    }

    // The ID text, the label the object shows.
    ObjectBuilder& label(std::string text) { return set(&JRec::id_text, std::move(text)); }
    ObjectBuilder& at(int32_t x, int32_t y) { return set(&JRec::x, x).set(&JRec::y, y); }
    ObjectBuilder& level(int32_t level) { return set(&JRec::level, level); }
    ObjectBuilder& shape(int32_t shape) { return set(&JRec::shape, shape); }
    ObjectBuilder& size(int32_t size) { return set(&JRec::size, size); }
    ObjectBuilder& colour(int32_t colour) { return set(&JRec::colour, colour); }
    ObjectBuilder& flags(uint16_t flags) { return set(&JRec::flags, flags); }
    ObjectBuilder& action(int32_t action) { return set(&JRec::action, action); }
    // The action with its text (a file name, an address, a command).
    ObjectBuilder& action(int32_t action, std::string ext) { return set(&JRec::action, action).text(std::move(ext)); }
    // The object's text (the ext field).
    ObjectBuilder& text(std::string ext) { return set(&JRec::ext, std::move(ext)); }

    operator JRec() const { return r_; }
    // Appends the record to the document's objects; its id.
    uint16_t add_to(Document& d) const {
        d.j.append(r_);
        return r_.id;
    }

private:
    template <class Field, class Value>
    ObjectBuilder& set(Field JRec::*field, Value&& value) {
        r_.*field = std::forward<Value>(value);
        return *this;
    }

    JRec r_;
};

inline ObjectBuilder object(uint16_t id) { return ObjectBuilder(id); }

// A link record from -> to with its label; every other field keeps a new
// record's value.
inline BRec link_record(uint16_t from, uint16_t to, std::string label = "") {
    BRec b;
    b.from = from;
    b.to = to;
    b.label = std::move(label);
    return b;
}

}  // namespace vp::test
