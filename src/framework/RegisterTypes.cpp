#include "framework/RegisterTypes.h"

#include "framework/BaseComponent.h"
#include "framework/EventComponent.h"
#include "framework/StateMachineComponent.h"
#include "framework/ObjectPoolComponent.h"
#include "framework/ProcedureBase.h"
#include "framework/ProcedureComponent.h"
#include "platform/types/TypeRegistry.h"

namespace Vexil {

void RegisterFrameworkTypes() {
  auto& registry = platform::TypeRegistry::shared();
  registry.add(platform::TypeInfo::abstractOf<FrameworkComponent>(FrameworkComponent::kTypeName, {"platform.Behaviour"}));
  registry.add(platform::TypeInfo::of<BaseComponent>(BaseComponent::kTypeName, {FrameworkComponent::kTypeName})
                   .describedFields<BaseComponent>());
  registry.add(platform::TypeInfo::of<StateMachineComponent>(StateMachineComponent::kTypeName, {FrameworkComponent::kTypeName}));
  registry.add(platform::TypeInfo::of<ProcedureComponent>(ProcedureComponent::kTypeName, {FrameworkComponent::kTypeName})
                   .describedFields<ProcedureComponent>());
  registry.add(
      platform::TypeInfo::of<ObjectPoolComponent>(ObjectPoolComponent::kTypeName, {FrameworkComponent::kTypeName}));
  registry.add(platform::TypeInfo::of<EventComponent>(EventComponent::kTypeName, {FrameworkComponent::kTypeName}));
  registry.add(platform::TypeInfo::abstractOf<ProcedureBase>(ProcedureBase::kTypeName));
}

}  // namespace Vexil
