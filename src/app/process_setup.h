// The set-up of the program's process before its window opens.
#pragma once

namespace vp {

// A write beyond the file-size limit then fails with an error that the
// save reports, instead of ending the program with SIGXFSZ and losing the
// unsaved document.
void app_ignore_file_size_signal();

}  // namespace vp
