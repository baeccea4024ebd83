// Installs the sequence subsystem as the services the layers below call:
// the store's sequence service (the builder and the outline numbering), the
// interaction's cluster layout service and the files' export service (the
// ".txt" and ".rtf" branches of Save and Save as). A shown sequence is
// rebuilt whenever the store announces a change of the layout.
#pragma once

#include <memory>

namespace vp {

struct SequenceContext;

// Sets p.services.sequence, cluster_layout and exports; they stay valid
// while the caller keeps the object answered.
std::shared_ptr<void> seq_install(SequenceContext& p);

}  // namespace vp
