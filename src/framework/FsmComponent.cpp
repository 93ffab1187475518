#include "framework/FsmComponent.h"

#include <algorithm>
#include <exception>

#include "framework/CDebug.h"
#include "platform/core/Time.h"

namespace Vexil {

// Machines are shut down in onDestroy; by the time of deletion their owners may be gone.
FsmComponent::~FsmComponent() = default;

FsmBase* FsmComponent::Find(std::type_index ownerType, const std::string& name) const {
  for (const auto& fsm : m_Fsms) {
    if (!fsm->IsDestroyed() && fsm->OwnerType() == ownerType && fsm->Name() == name) return fsm.get();
  }
  return nullptr;
}

int FsmComponent::Count() const {
  return static_cast<int>(std::count_if(m_Fsms.begin(), m_Fsms.end(), [](const auto& fsm) { return !fsm->IsDestroyed(); }));
}

bool FsmComponent::DestroyFsm(FsmBase* fsm) {
  auto found = std::find_if(m_Fsms.begin(), m_Fsms.end(), [fsm](const auto& owned) { return owned.get() == fsm; });
  if (found == m_Fsms.end() || (*found)->IsDestroyed()) return false;
  (*found)->Shutdown();
  if (!m_Updating) DropDestroyed();
  return true;
}

void FsmComponent::DropDestroyed() {
  m_Fsms.erase(std::remove_if(m_Fsms.begin(), m_Fsms.end(), [](const auto& fsm) { return fsm->IsDestroyed(); }),
               m_Fsms.end());
}

void FsmComponent::update() {
  const auto elapse = static_cast<float>(platform::Time::deltaTime());
  const auto realElapse = static_cast<float>(platform::Time::unscaledDeltaTime());
  m_Updating = true;
  // By index: a state may create a machine during the pass (it runs from the next frame).
  const std::size_t count = m_Fsms.size();
  for (std::size_t i = 0; i < count; ++i) {
    FsmBase* fsm = m_Fsms[i].get();
    if (fsm->IsDestroyed()) continue;
    try {
      fsm->Update(elapse, realElapse);
    } catch (const std::exception& error) {
      // One failing state does not stop the other machines; the state stays as it was left.
      CDEBUG_LOG_EXCEPTION(error, this);
    }
  }
  m_Updating = false;
  DropDestroyed();
}

void FsmComponent::onDestroy() {
  for (auto& fsm : m_Fsms) fsm->Shutdown();
  m_Fsms.clear();
  FrameworkComponent::onDestroy();
}

}  // namespace Vexil
