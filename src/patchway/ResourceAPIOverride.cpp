#include "patchway/ResourceAPIOverride.h"

#include <string>

#include "patchway/BundleManager.h"
#include "patchway/PatchwayX.h"

namespace Patchway::Runtime {

platform::Shader* ResourceAPIOverride::findShader(std::string_view name) {
  const auto& manager = PatchwayX::BundleMgr();
  if (PatchwayX::Setting() == nullptr || !manager) return ResourcesAPI::findShader(name);
  platform::Shader* shader = manager->GetShader(name);
  if (shader == nullptr) shader = ResourcesAPI::findShader(name);
  if (shader == nullptr) PatchwayX::Log("动态加载Shader:" + std::string(name) + "失败,没有找到该shader");
  return shader;
}

}  // namespace Patchway::Runtime
