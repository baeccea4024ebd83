/*
 * Hands the service's document switch to the free function.
 */
#include "files/file_services.h"

#include "files/open.h"

namespace vp {

// Without vp:: the name would find this member instead.
void FileServices::file_switch_document(const std::string& name) { vp::file_switch_document(p_, name); }

}  // namespace vp
