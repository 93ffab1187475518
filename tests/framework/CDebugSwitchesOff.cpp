// Built as code without the log wrapper's build switches: every call below must vanish.
#undef ENABLE_LOG_INFO
#undef ENABLE_LOG_ERROR
#include "framework/CDebug.h"

#include <stdexcept>
#include <string>

namespace vexil_test {

void CallEverySiteWithoutSwitches(int& evaluated) {
  auto bump = [&evaluated] { return std::to_string(++evaluated); };
  const platform::Object* context = nullptr;
  CDEBUG_LOG(bump());
  CDEBUG_LOG(bump(), context);
  CDEBUG_LOG_WARNING(bump());
  CDEBUG_LOG_WARNING(bump(), context);
  CDEBUG_LOG_ERROR(bump());
  CDEBUG_LOG_ERROR(bump(), context);
  CDEBUG_LOG_EXCEPTION(std::runtime_error(bump()));
  CDEBUG_LOG_EXCEPTION(std::runtime_error(bump()), context);
  CDEBUG_ASSERT(bump().empty());
  CDEBUG_ASSERT(false, bump());
  CDEBUG_ASSERT(false, bump(), context);
}

}  // namespace vexil_test
