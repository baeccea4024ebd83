// The answers of the save question (files/open.h), which the main
// window's close request and every road that drops a document read.
#pragma once

#include <cstdint>

namespace vp {

// Answers of the save question.
inline constexpr int32_t save_answer_yes = 1;     // the document has been saved
inline constexpr int32_t save_answer_no = 2;      // not saved, or nothing to ask
inline constexpr int32_t save_answer_cancel = 3;  // the caller stops

}  // namespace vp
