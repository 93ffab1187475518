#include "hotfix/RegisterTypes.h"

#include "hotfix/ProcedureLoadHotfix.h"
#include "hotfix/RegisterRuntimeTypes.h"
#include "platform/runtime/SupplementaryMetadata.h"
#include "platform/types/TypeInfo.h"
#include "platform/types/TypeRegistry.h"

namespace Game {

std::vector<std::string> HotfixAotModuleEntries() {
  return {
      "std::vector<Game::ProcedureLoadHotfix::DllInfo>",
      "std::unordered_map<std::string,Game::ProcedureLoadHotfix::DllInfo>",
      "platform::Task<bool>",
  };
}

void RegisterHotfixTypes() {
  auto& registry = platform::TypeRegistry::shared();
  registry.add(platform::TypeInfo::of<ProcedureLoadHotfix>(ProcedureLoadHotfix::kTypeName, {ProcedureBase::kTypeName}));
  platform::SupplementaryMetadata::registerAotModule(kHotfixAotModuleName, HotfixAotModuleEntries());
  Vexil::RegisterRuntimeTypes();
}

}  // namespace Game
