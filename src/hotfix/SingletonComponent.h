// SingletonComponent<T>: one T component for the app, on the shared persistent scene object
// "DontDestroyObj" (found by name, or made and kept across scene loads when there is none).
// Every SingletonComponent type puts its own component on that one object. Once the object or
// the component is destroyed, the next Instance() finds or makes them again. A T on any other
// object is not the instance. Frame thread only (it uses scene objects).
//
//   class Sound : public SingletonComponent<Sound> { ... };
//   Sound::Instance()->Play(...);
#pragma once

#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class SingletonComponent : public platform::Behaviour {
 public:
  static constexpr const char* kObjectName = "DontDestroyObj";

  static T* Instance() {
    static_assert(std::is_base_of_v<SingletonComponent<T>, T>, "T derives from SingletonComponent<T>");
    if (T* live = _instance.get()) return live;
    platform::SceneObject* holder = platform::SceneObject::find(kObjectName);
    if (!holder) {
      holder = platform::SceneObject::create(kObjectName);
      holder->keepAcrossSceneLoads();
    }
    T* component = holder->getComponent<T>();
    if (!component) component = holder->addComponent<T>();
    _instance = platform::Ref<T>(component);
    return component;
  }

 protected:
  static inline platform::Ref<T> _instance;
};
