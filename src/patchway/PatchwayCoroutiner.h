// PatchwayCoroutiner: the component every routine of the update package runs on. It has no
// members of its own; PatchwayX keeps its one instance on "[PATCHWAY_COR_SUPPORT]".
#pragma once

#include "platform/core/Component.h"

namespace Patchway::Runtime {

class PatchwayCoroutiner : public platform::Behaviour {
 public:
  static constexpr const char* kTypeName = "Patchway.Runtime.PatchwayCoroutiner";
};

}  // namespace Patchway::Runtime
