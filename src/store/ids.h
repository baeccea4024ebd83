// Hand-out of new object and shape ids. An id is handed out, not reserved:
// the caller decides whether a record with it is ever written, and an id
// handed out and not used stays used up until the next load or Clear.
#pragma once

#include <cstdint>

#include "store/document.h"
#include "store/view_state.h"

namespace vp {

// The last object id handed out plus 1; after a load or Clear, the largest
// object id in use plus 1. Answers 0 only when all 65,535 ids are in use.
uint16_t doc_new_object_id(const Document& d, ViewState& v);

// As doc_new_object_id for shapes, except that a document without shapes
// gets 2 as its first shape id.
uint16_t doc_new_shape_id(const Document& d, ViewState& v);

}  // namespace vp
