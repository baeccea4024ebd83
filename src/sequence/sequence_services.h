// Installs the sequence subsystem as the service the files call: the
// export service (the ".txt" and ".rtf" branches of Save and Save as). A
// shown sequence is rebuilt whenever the store announces a change of the
// layout.
#pragma once

#include <memory>

namespace vp {

struct SequenceContext;

// Sets p.services.exports; it stays valid while the caller keeps the object
// answered.
std::shared_ptr<void> seq_install(SequenceContext& p);

}  // namespace vp
