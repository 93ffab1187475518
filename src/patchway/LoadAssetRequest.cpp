#include "patchway/LoadAssetRequest.h"

#include <utility>

#include "patchway/PatchwayX.h"

namespace Patchway::Runtime {

platform::Object* YieldedObject(const std::any& value) {
  if (const auto* ref = std::any_cast<platform::Ref<platform::Object>>(&value)) return ref->get();
  if (const auto* raw = std::any_cast<platform::Object*>(&value)) {
    return (*raw != nullptr && !(*raw)->isDestroyed()) ? *raw : nullptr;
  }
  return nullptr;
}

LoadAssetRequest<void>::LoadAssetRequest(platform::Routine routine) : enumerator(std::move(routine)) {}

LoadAssetRequest<void>::~LoadAssetRequest() = default;

void LoadAssetRequest<void>::Start() {
  if (m_isDone || m_routineHandle || m_stopped) return;
  m_routineHandle = PatchwayX::BeginCoroutine(Task());
}

platform::Routine LoadAssetRequest<void>::Task() { return Drive(shared_from_this()); }

platform::Routine LoadAssetRequest<void>::Drive(std::shared_ptr<LoadAssetRequest> self) {
  // A routine's current value is cleared when it ends, so the last one is kept here.
  std::any last;
  while (self->enumerator.moveNext()) {
    last = self->enumerator.current();
    co_yield last;
  }
  self->asset = YieldedObject(last);
  self->m_isDone = true;
  self->m_routineHandle = {};
  self->RaiseOnComplete();
}

void LoadAssetRequest<void>::RaiseOnComplete() {
  if (m_onComplete.hasHandlers()) m_onComplete.raise();
}

void LoadAssetRequest<void>::Stop() {
  m_stopped = true;
  if (m_routineHandle) {
    PatchwayX::Stop(m_routineHandle);
    m_routineHandle = {};
  }
  asset.reset();
  m_isDone = false;
  // Abandon the wrapped load now: its routine's clean-ups (a chain's loading flag) run here.
  enumerator = platform::Routine();
}

platform::Routine InstantiateRequest::Task() { return WaitThenDrive(shared_from_this()); }

platform::Routine InstantiateRequest::WaitThenDrive(std::shared_ptr<LoadAssetRequest<>> self) {
  co_yield nullptr;
  // Named, not a temporary: g++ 12 destroys temporaries of a co_yield operand twice.
  platform::Routine drive = Drive(std::move(self));
  co_yield drive;
}

}  // namespace Patchway::Runtime
