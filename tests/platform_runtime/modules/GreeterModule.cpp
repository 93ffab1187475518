// A tiny code module: one component type, registered when the module is loaded. Its code
// calls back into the host (the log, the object model), as downloaded code does.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/runtime/ModuleExport.h"
#include "platform/types/TypeInfo.h"

namespace {

class Greeter : public platform::Component {
 public:
  std::string Greeting = "hello from the module";

 protected:
  void onCreate() override { sceneObject()->setName(Greeting); }
};

// Runs when the module is mapped, before its registration.
struct Announce {
  Announce() { platform::Log::write(platform::LogLevel::Log, "greeter module mapped"); }
} announce;

}  // namespace

VEXIL_MODULE_REGISTER(types) {
  auto info = platform::TypeInfo::of<Greeter>("VexilTest.Greeter", {"platform.Component"});
  info.field("Greeting", &Greeter::Greeting);
  types.add(std::move(info));
}
