// The volume system: settings blocks (volume components) that scenes set through volumes,
// blended into a stack that effects read.
//
//   VolumeComponent      a settings block; its parameters are registered by the subclass
//   PostProcessComponent what an effect component answers (active, tile-compatible)
//   VolumeComponentType  a kind of component the system knows: full name, menu path, factory
//   VolumeProfile        the components one volume overrides
//   Volume               a global volume: a profile with a weight and a priority
//   VolumeStack          one component of every known type, holding the blended values
//   VolumeManager        the types in registration order, the volumes, and the default stack
//                        that update() re-blends (defaults, then volumes by priority)
// Frame thread only.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/VolumeParameter.h"

namespace platform::render {

class VolumeComponent : public platform::Object {
 public:
  VolumeComponent() = default;

  bool active = true;
  const std::vector<VolumeParameter*>& parameters() const { return m_parameters; }
  // The full name of its type ("CustomProcessing.CustomColorBlit"); set when the system makes it.
  const std::string& typeName() const { return m_typeName; }
  // The object's text: its name and its type, "CustomColorBlit (CustomProcessing.CustomColorBlit)".
  std::string toString() const { return name() + " (" + m_typeName + ")"; }

 protected:
  // Called by subclass constructors with their parameters in declaration order.
  void registerParameters(std::initializer_list<VolumeParameter*> parameters) {
    for (VolumeParameter* parameter : parameters) m_parameters.push_back(parameter);
  }

 private:
  friend class VolumeManager;
  friend class VolumeProfile;
  std::vector<VolumeParameter*> m_parameters;
  std::string m_typeName;
};

// What post-processing asks of a component that is an effect.
class PostProcessComponent {
 public:
  virtual ~PostProcessComponent() = default;
  virtual bool isActive() = 0;
  // Whether it can run inside a tile-based GPU's render pass without a resolve.
  virtual bool isTileCompatible() = 0;
};

struct VolumeComponentType {
  std::string fullName;  // "CustomProcessing.CustomColorBlit"
  std::string menuPath;  // where an editor offers it ("Custom Post-processing/ScreenColor Blit")
  std::type_index type;
  std::function<std::unique_ptr<VolumeComponent>()> make;

  // The part after the last '.'.
  std::string shortName() const;
};

class VolumeProfile {
 public:
  // Adds the component of T (a known type) with its defaults, or returns the one there.
  template <class T>
  T& add() {
    return static_cast<T&>(add(std::type_index(typeid(T))));
  }
  VolumeComponent& add(std::type_index type);
  VolumeComponent* find(std::type_index type) const;
  template <class T>
  T* find() const {
    return static_cast<T*>(find(std::type_index(typeid(T))));
  }

 private:
  std::vector<std::unique_ptr<VolumeComponent>> m_components;
};

struct Volume {
  VolumeProfile* profile = nullptr;
  float weight = 1;
  float priority = 0;
  bool enabled = true;
};

class VolumeStack {
 public:
  // The component of `type`, or null for a type the system does not know.
  VolumeComponent* component(std::type_index type) const;
  template <class T>
  T* get() const {
    return static_cast<T*>(component(std::type_index(typeid(T))));
  }
  const std::vector<std::unique_ptr<VolumeComponent>>& components() const { return m_components; }

 private:
  friend class VolumeManager;
  std::vector<std::unique_ptr<VolumeComponent>> m_components;
};

class VolumeManager {
 public:
  // The app's volume system.
  static VolumeManager& instance();

  // Makes T known (a later registration of the same type is ignored). The default stack gets
  // a component of it at once if it exists already.
  template <class T>
  void registerComponentType(std::string fullName, std::string menuPath = "") {
    registerType({std::move(fullName), std::move(menuPath), std::type_index(typeid(T)),
                  [] { return std::unique_ptr<VolumeComponent>(new T()); }});
  }
  void registerType(VolumeComponentType type);
  // Every known component type, in registration order.
  const std::vector<VolumeComponentType>& baseComponentTypes() const { return m_types; }
  const VolumeComponentType* findType(std::type_index type) const;

  // The stack effects read: one component of every known type. The same object for the
  // system's life (until reset()).
  VolumeStack& defaultStack();

  void addVolume(Volume* volume);
  void removeVolume(Volume* volume);
  // Re-blends the default stack: every parameter back to its type's default, then each enabled
  // volume in ascending priority (equal priorities in the order added) over it by its weight.
  void update();

  // Forgets types, volumes and the stack (a fresh system, as at app start).
  void reset();

  // A new component of `type` with its defaults (null for an unknown type).
  std::unique_ptr<VolumeComponent> make(std::type_index type) const;

 private:
  std::vector<VolumeComponentType> m_types;
  std::vector<std::unique_ptr<VolumeComponent>> m_defaults;  // one per type, same order
  std::unique_ptr<VolumeStack> m_defaultStack;
  std::vector<Volume*> m_volumes;
  std::vector<Volume*> m_ordered;
};

}  // namespace platform::render
