// Volume parameters: the settings of a volume component that the volume system blends.
// A parameter has a value and an override flag; a volume's profile overrides the stack's
// value only where its flag is set.
//
//   VolumeParameter         the base the volume system blends through
//   VolumeParameterOf<T>    a value of T, taken over from a volume with any weight above 0
//   ClampedFloatParameter   a float kept within [min, max], blended linearly by weight
//   MaterialParameter       a material (a destroyed one reads as none)
#pragma once

#include <algorithm>
#include <utility>

#include "platform/core/Object.h"
#include "platform/render/Material.h"

namespace platform::render {

class VolumeParameter {
 public:
  virtual ~VolumeParameter() = default;
  bool overrideState = false;

  // Moves this value towards `to`'s by `weight` (0..1).
  virtual void interpolate(const VolumeParameter& to, float weight) = 0;
  // Takes `other`'s value (a parameter of the same kind).
  virtual void copyValueFrom(const VolumeParameter& other) = 0;
};

template <class T>
class VolumeParameterOf : public VolumeParameter {
 public:
  explicit VolumeParameterOf(T value = T(), bool overridden = false) : m_value(std::move(value)) {
    overrideState = overridden;
  }

  const T& value() const { return m_value; }
  virtual void setValue(T value) { m_value = std::move(value); }
  // Sets the value and the override flag (how a profile overrides the stack).
  void override(T value) {
    overrideState = true;
    setValue(std::move(value));
  }

  void interpolate(const VolumeParameter& to, float weight) override {
    if (weight > 0) copyValueFrom(to);
  }
  void copyValueFrom(const VolumeParameter& other) override {
    if (const auto* same = dynamic_cast<const VolumeParameterOf<T>*>(&other)) m_value = same->m_value;
  }

 protected:
  T m_value;
};

class ClampedFloatParameter : public VolumeParameterOf<float> {
 public:
  ClampedFloatParameter(float value, float min, float max, bool overridden = false)
      : VolumeParameterOf<float>(std::clamp(value, min, max), overridden), m_min(min), m_max(max) {}

  float min() const { return m_min; }
  float max() const { return m_max; }
  void setValue(float value) override { m_value = std::clamp(value, m_min, m_max); }
  void interpolate(const VolumeParameter& to, float weight) override {
    if (const auto* other = dynamic_cast<const VolumeParameterOf<float>*>(&to)) {
      setValue(m_value + (other->value() - m_value) * std::clamp(weight, 0.0f, 1.0f));
    }
  }

 private:
  float m_min;
  float m_max;
};

class MaterialParameter : public VolumeParameterOf<platform::Ref<Material>> {
 public:
  explicit MaterialParameter(Material* value = nullptr, bool overridden = false)
      : VolumeParameterOf<platform::Ref<Material>>(platform::Ref<Material>(value), overridden) {}
};

}  // namespace platform::render
