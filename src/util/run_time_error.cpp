/*
 * Passes an error number to the error routine under the shared caption.
 */
#include "util/run_time_error.h"

#include "util/errors.h"

namespace vp {

void util_report_run_time_error(int number) { dlgs_error(rt_error_caption, "", number); }

}  // namespace vp
