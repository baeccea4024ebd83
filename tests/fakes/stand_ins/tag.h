// The tag by which a layer's stand-ins are found: make_stand_in(StandInTag<T>,
// context) answers the stand-in of a slot of type T, made for the context
// whose table is being filled (see fakes/stand_ins.h).
#pragma once

#include <memory>

namespace vp::test {

template <class T>
struct StandInTag {};

// The stand-in of slot type Slot is a Made, which needs no context.
#define VP_STAND_IN(Slot, Made) \
    inline std::shared_ptr<Slot> make_stand_in(StandInTag<Slot>, auto&) { return std::make_shared<Made>(); }

}  // namespace vp::test
