#include "framework/ObjectPoolComponent.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace Vexil {

ObjectPoolBase* ObjectPoolComponent::Find(std::type_index type, const std::string& name) const {
  for (const auto& pool : m_Pools) {
    if (pool->ObjectType() == type && pool->Name() == name) return pool.get();
  }
  return nullptr;
}

bool ObjectPoolComponent::DestroyPool(ObjectPoolBase* pool) {
  auto found = std::find_if(m_Pools.begin(), m_Pools.end(), [pool](const auto& owned) { return owned.get() == pool; });
  if (found == m_Pools.end()) return false;
  std::unique_ptr<ObjectPoolBase> dropped = std::move(*found);
  m_Pools.erase(found);
  dropped->Close();
  return true;
}

void ObjectPoolComponent::Sweep() {
  for (auto& pool : m_Pools) pool->Sweep();
}

void ObjectPoolComponent::DropAllIdle() {
  for (auto& pool : m_Pools) pool->DropAllIdle();
}

void ObjectPoolComponent::update() {
  const auto elapse = static_cast<float>(platform::Time::gameDelta());
  const auto realElapse = static_cast<float>(platform::Time::realDelta());
  // By index: a release hook may create a pool (it is advanced from the next frame).
  const std::size_t count = m_Pools.size();
  for (std::size_t i = 0; i < count; ++i) m_Pools[i]->Update(elapse, realElapse);
}

void ObjectPoolComponent::onDestroy() {
  auto pools = std::move(m_Pools);
  m_Pools.clear();
  for (auto& pool : pools) pool->Close();
  FrameworkComponent::onDestroy();
}

}  // namespace Vexil
