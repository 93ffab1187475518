// AnimationCurve: a key-frame curve of cubic Hermite segments.
//
// addKey(time, value) smooths tangents automatically: at an inner key the tangent (in and
// out) is the slope between its two neighbours, (v[i+1] - v[i-1]) / (t[i+1] - t[i-1]); an end
// key takes the slope to its only neighbour (so two keys make a straight line); a single key
// is flat. Keys added with explicit tangents keep them. evaluate() clamps outside the keys
// (first/last value); an empty curve is 0.
//
// JSON form: {"keys": [{"time": 0.0, "value": 0.0, "inTangent": 2.0, "outTangent": 2.0}, ...]};
// a key without tangents is smoothed as if added with addKey.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/json/JsonCodec.h"

namespace platform {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys (time, value) added one by one with smoothed tangents.
  AnimationCurve(std::initializer_list<std::pair<float, float>> points);

  // Adds a key with smoothed tangents (re-smoothing its neighbours); returns its index.
  // A key at an existing time replaces that key's value.
  std::size_t addKey(float time, float value);
  // Adds a key with the tangents it carries.
  std::size_t addKey(const Keyframe& key);
  void removeKey(std::size_t index);
  void clear();

  float evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return m_keys; }
  std::size_t length() const { return m_keys.size(); }
  // Time of the last key (0 when empty).
  float lastKeyTime() const;

  friend bool operator==(const AnimationCurve&, const AnimationCurve&);

 private:
  friend struct JsonCodec<AnimationCurve>;
  std::size_t insert(const Keyframe& key, bool smooth);
  void smooth(std::size_t index);
  std::vector<Keyframe> m_keys;
  std::vector<bool> m_auto;  // per key: tangents follow the neighbours
};

bool operator==(const Keyframe&, const Keyframe&);

template <>
struct JsonCodec<AnimationCurve> {
  static void read(const boost::json::value& v, AnimationCurve& out, const JsonReadContext& ctx);
  static boost::json::value write(const AnimationCurve& in);
};

}  // namespace platform
