// Services that one subsystem needs of another that may not be built yet.
//
// Each service is a narrow interface declared in the folder of the
// subsystem that implements it. The Program holds one pointer per service;
// the implementing subsystem installs its object when it starts. While a
// pointer is null, callers skip what the service would have done (nothing
// visible happens) and never pretend it was done.
#pragma once

namespace vp {

struct Services {
};

}  // namespace vp
