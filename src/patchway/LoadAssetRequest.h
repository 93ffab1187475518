// Load requests: the handles the bundle manager's asynchronous loads return.
//
//   LoadAssetRequest<>   (the untyped base, LoadAssetRequest<void>) drives a wrapped load
//                        routine on the package's routine host and, when it has ended, holds
//                        its result and raises OnComplete once
//   LoadAssetRequest<T>  the same with the result typed as T
//   InstantiateRequest   waits one frame first; its result is the new instance
//   YieldedObject        the engine object a load routine yielded, if any
//
// A routine yields an engine object as platform::Ref<platform::Object>; that is the value a
// request takes as its result. Requests live in a shared_ptr (the manager makes them); the
// running request routine keeps its request alive. Frame thread only, except the handler
// list of OnComplete.
#pragma once

#include <any>
#include <memory>

#include "patchway/HandlerList.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHost.h"

namespace Patchway::Runtime {

// The engine object held by a routine's yielded value (a Ref<Object> or an Object*), or null,
// also when the object has been destroyed.
platform::Object* YieldedObject(const std::any& value);

template <class T = void>
class LoadAssetRequest;

template <>
class LoadAssetRequest<void> : public std::enable_shared_from_this<LoadAssetRequest<void>> {
 public:
  // Keeps the wrapped routine; nothing runs until Start.
  explicit LoadAssetRequest(platform::Routine enumerator);
  virtual ~LoadAssetRequest();
  LoadAssetRequest(const LoadAssetRequest&) = delete;
  LoadAssetRequest& operator=(const LoadAssetRequest&) = delete;

  // Whether the request has completed.
  bool IsDone() const { return m_isDone; }
  // Completed without a result (none, or one destroyed since).
  bool Error() const { return m_isDone && !asset; }
  // Raised once, on the frame thread, when the request completes.
  HandlerList<>& OnComplete() { return m_onComplete; }
  // Stops a running request (no event, ever) and clears its result; it never runs again.
  void Stop();

  // ---- package-internal ----------------------------------------------------------------
  // Starts the request routine on the package's routine host; its first step runs now.
  // Does nothing when done, running or stopped.
  void Start();
  // The request routine: steps the wrapped routine, re-yielding its values, then completes.
  virtual platform::Routine Task();
  platform::Ref<platform::Object> asset;  // the result, set at completion

 protected:
  // Raises OnComplete when it has handlers.
  void RaiseOnComplete();
  // The request routine of Task(), for overrides that wait before it.
  static platform::Routine Drive(std::shared_ptr<LoadAssetRequest> self);

  platform::Routine enumerator;           // the wrapped load routine
  platform::RoutineHandle m_routineHandle;  // the running request routine, or none
  bool m_isDone = false;

 private:
  HandlerList<> m_onComplete;
  bool m_stopped = false;
};

template <class T>
class LoadAssetRequest : public LoadAssetRequest<void> {
 public:
  using LoadAssetRequest<void>::LoadAssetRequest;
  // The result when it is a T, else null.
  T* Asset() const { return dynamic_cast<T*>(asset.get()); }
};

class InstantiateRequest final : public LoadAssetRequest<platform::SceneObject> {
 public:
  using LoadAssetRequest<platform::SceneObject>::LoadAssetRequest;
  // Waits one frame, then runs as a plain request: it never completes inside the call that
  // made it.
  platform::Routine Task() override;

 private:
  static platform::Routine WaitThenDrive(std::shared_ptr<LoadAssetRequest<>> self);
};

}  // namespace Patchway::Runtime
