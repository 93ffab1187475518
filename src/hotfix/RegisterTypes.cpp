#include "hotfix/RegisterTypes.h"

#include "hotfix/ProcedureLoadHotfix.h"
#include "platform/runtime/SupplementaryMetadata.h"
#include "platform/types/TypeInfo.h"
#include "platform/types/TypeRegistry.h"

namespace Game {

std::vector<std::string> HotfixAotModuleEntries() {
  return {
      "System.Collections.Generic.List`1<Game.ProcedureLoadHotfix.DllInfo>",
      "System.Collections.Generic.Dictionary`2<System.String,Game.ProcedureLoadHotfix.DllInfo>",
      "System.Threading.Tasks.Task`1<System.Boolean>",
  };
}

void RegisterHotfixTypes() {
  auto& registry = platform::TypeRegistry::shared();
  registry.add(platform::TypeInfo::of<ProcedureLoadHotfix>(ProcedureLoadHotfix::kTypeName, {ProcedureBase::kTypeName}));
  platform::SupplementaryMetadata::registerAotModule(kHotfixAotModuleName, HotfixAotModuleEntries());
}

}  // namespace Game
