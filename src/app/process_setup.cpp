#include "app/process_setup.h"

#include <csignal>

namespace vp {

void app_ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace vp
