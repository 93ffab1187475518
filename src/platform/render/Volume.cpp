/*
 * Blends the settings of volumes into one stack of components looked up by type. Types, their
 * default components and the default stack's components are kept in the same order, so one index
 * pairs a stack component with its defaults. Registration extends these lists together, and
 * update() relies on the pairing to reset parameters before it layers profile overrides on them. A
 * type must be registered before a profile can add it.
 */
#include "platform/render/Volume.h"

#include <algorithm>

#include "platform/render/RenderError.h"

namespace platform::render {

std::string VolumeComponentType::shortName() const {
  const std::size_t dot = fullName.rfind('.');
  return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

VolumeComponent& VolumeProfile::add(std::type_index type) {
  if (VolumeComponent* found = find(type)) return *found;
  auto component = VolumeManager::instance().make(type);
  if (!component) throw RenderError(std::string("Volume component type ") + type.name() + " is not known");
  return *m_components.emplace_back(std::move(component));
}

VolumeComponent* VolumeProfile::find(std::type_index type) const {
  for (const auto& component : m_components) {
    // Matches the object's exact dynamic type, so asking for a base class does not find a derived
    // component.
    if (std::type_index(typeid(*component)) == type) return component.get();
  }
  return nullptr;
}

VolumeComponent* VolumeStack::component(std::type_index type) const {
  for (const auto& component : m_components) {
    if (std::type_index(typeid(*component)) == type) return component.get();
  }
  return nullptr;
}

VolumeManager& VolumeManager::instance() {
  static VolumeManager manager;
  return manager;
}

// The pointer leads into m_types, so a later registration can invalidate it.
const VolumeComponentType* VolumeManager::findType(std::type_index type) const {
  for (const VolumeComponentType& known : m_types) {
    if (known.type == type) return &known;
  }
  return nullptr;
}

std::unique_ptr<VolumeComponent> VolumeManager::make(std::type_index type) const {
  const VolumeComponentType* known = findType(type);
  if (!known) return nullptr;
  auto component = known->make();
  component->setName(known->shortName());
  component->m_typeName = known->fullName;
  return component;
}

void VolumeManager::registerType(VolumeComponentType type) {
  if (findType(type.type)) return;
  // Copied out before the move. Both make() calls look the type up in m_types, so the push has to
  // come first.
  const std::type_index key = type.type;
  m_types.push_back(std::move(type));
  m_defaults.push_back(make(key));
  if (m_defaultStack) m_defaultStack->m_components.push_back(make(key));
}

VolumeStack& VolumeManager::defaultStack() {
  if (!m_defaultStack) {
    m_defaultStack = std::make_unique<VolumeStack>();
    for (const VolumeComponentType& type : m_types) m_defaultStack->m_components.push_back(make(type.type));
  }
  return *m_defaultStack;
}

void VolumeManager::addVolume(Volume* volume) {
  if (volume && std::find(m_volumes.begin(), m_volumes.end(), volume) == m_volumes.end()) m_volumes.push_back(volume);
}

void VolumeManager::removeVolume(Volume* volume) { std::erase(m_volumes, volume); }

void VolumeManager::update() {
  VolumeStack& stack = defaultStack();
  // Sorting a copy leaves m_volumes in the order added, which the stable sort keeps for equal
  // priorities.
  m_ordered.assign(m_volumes.begin(), m_volumes.end());
  std::stable_sort(m_ordered.begin(), m_ordered.end(),
                   [](const Volume* a, const Volume* b) { return a->priority < b->priority; });
  for (std::size_t t = 0; t < stack.m_components.size(); ++t) {
    VolumeComponent& component = *stack.m_components[t];
    const VolumeComponent& defaults = *m_defaults[t];
    for (std::size_t p = 0; p < component.m_parameters.size(); ++p) {
      component.m_parameters[p]->copyValueFrom(*defaults.m_parameters[p]);
      // After the update this flag is true only where some volume set the parameter.
      component.m_parameters[p]->overrideState = false;
    }
    const std::type_index type(typeid(component));
    for (const Volume* volume : m_ordered) {
      if (!volume->enabled || !volume->profile || volume->weight <= 0) continue;
      const VolumeComponent* source = volume->profile->find(type);
      if (!source || !source->active) continue;
      for (std::size_t p = 0; p < component.m_parameters.size() && p < source->m_parameters.size(); ++p) {
        if (!source->m_parameters[p]->overrideState) continue;
        // Blends from the value left by lower priorities, with weights above 1 cut to 1. For a
        // linear parameter with default 0, volumes of 10 and then 20 at weight 0.5 give 5, then
        // 12.5.
        component.m_parameters[p]->interpolate(*source->m_parameters[p], std::min(volume->weight, 1.0f));
        component.m_parameters[p]->overrideState = true;
      }
    }
  }
}

// References taken from defaultStack() end here; types must be registered and volumes added again.
void VolumeManager::reset() {
  m_defaultStack.reset();
  m_defaults.clear();
  m_types.clear();
  m_volumes.clear();
  m_ordered.clear();
}

}  // namespace platform::render
