// SettingLoadedEvent: the handler list of PatchwayX::OnSettingLoaded, the package's one handler
// list (HandlerList.h) without arguments. Any thread may add or remove handlers; only the flow
// start (PatchwayX) raises it, on the frame thread.
#pragma once

#include "patchway/HandlerList.h"

namespace Patchway::Runtime {

class SettingLoadedEvent : public HandlerList<> {
 private:
  friend class PatchwayX;
  friend class PatchwayXTestAccess;
  // Calls every handler of the current list in the order added.
  void raise() const { HandlerList<>::raise(); }
};

}  // namespace Patchway::Runtime
