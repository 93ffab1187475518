#include "platform/core/AnimationCurve.h"

#include <algorithm>

namespace platform {

bool operator==(const Keyframe& a, const Keyframe& b) {
  return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent && a.outTangent == b.outTangent;
}

bool operator==(const AnimationCurve& a, const AnimationCurve& b) { return a.m_keys == b.m_keys; }

AnimationCurve::AnimationCurve(std::initializer_list<std::pair<float, float>> points) {
  for (const auto& [t, v] : points) addKey(t, v);
}

std::size_t AnimationCurve::addKey(float time, float value) { return insert(Keyframe{time, value, 0, 0}, true); }

std::size_t AnimationCurve::addKey(const Keyframe& key) { return insert(key, false); }

std::size_t AnimationCurve::insert(const Keyframe& key, bool autoTangents) {
  auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  std::size_t index = static_cast<std::size_t>(it - m_keys.begin());
  if (it != m_keys.end() && it->time == key.time) {
    *it = key;
    m_auto[index] = autoTangents;
  } else {
    m_keys.insert(it, key);
    m_auto.insert(m_auto.begin() + static_cast<std::ptrdiff_t>(index), autoTangents);
  }
  // The new key changes the slopes its neighbours see.
  if (index > 0) smooth(index - 1);
  smooth(index);
  if (index + 1 < m_keys.size()) smooth(index + 1);
  return index;
}

void AnimationCurve::smooth(std::size_t i) {
  if (!m_auto[i]) return;
  const std::size_t n = m_keys.size();
  float slope = 0;
  if (n >= 2) {
    const Keyframe& before = m_keys[i > 0 ? i - 1 : i];
    const Keyframe& after = m_keys[i + 1 < n ? i + 1 : i];
    const float dt = after.time - before.time;
    slope = dt > 0 ? (after.value - before.value) / dt : 0;
  }
  m_keys[i].inTangent = slope;
  m_keys[i].outTangent = slope;
}

void AnimationCurve::removeKey(std::size_t index) {
  if (index >= m_keys.size()) return;
  m_keys.erase(m_keys.begin() + static_cast<std::ptrdiff_t>(index));
  m_auto.erase(m_auto.begin() + static_cast<std::ptrdiff_t>(index));
  if (index > 0) smooth(index - 1);
  if (index < m_keys.size()) smooth(index);
}

void AnimationCurve::clear() {
  m_keys.clear();
  m_auto.clear();
}

float AnimationCurve::lastKeyTime() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }

float AnimationCurve::evaluate(float time) const {
  if (m_keys.empty()) return 0;
  if (time <= m_keys.front().time) return m_keys.front().value;
  if (time >= m_keys.back().time) return m_keys.back().value;
  auto it = std::upper_bound(m_keys.begin(), m_keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void JsonCodec<AnimationCurve>::read(const boost::json::value& v, AnimationCurve& out, const JsonReadContext& ctx) {
  const auto* object = v.if_object();
  if (!object) {
    if (ctx.strict() && !v.is_null()) detail::throwJsonKind("a curve object", v);
    return;
  }
  const auto* keys = object->if_contains("keys");
  if (!keys) return;
  const auto* array = keys->if_array();
  if (!array) {
    if (ctx.strict()) detail::throwJsonKind("an array of keys", *keys);
    return;
  }
  AnimationCurve curve;
  for (const auto& entry : *array) {
    const auto* key = entry.if_object();
    if (!key) {
      if (ctx.strict()) detail::throwJsonKind("a key object", entry);
      continue;
    }
    Keyframe k;
    auto number = [&](const char* name, float& target) {
      const auto* field = key->if_contains(name);
      if (field) JsonCodec<float>::read(*field, target, ctx);
      return field != nullptr;
    };
    number("time", k.time);
    number("value", k.value);
    const bool hasIn = number("inTangent", k.inTangent);
    const bool hasOut = number("outTangent", k.outTangent);
    if (hasIn && hasOut) {
      curve.addKey(k);
    } else {
      curve.addKey(k.time, k.value);
    }
  }
  out = std::move(curve);
}

boost::json::value JsonCodec<AnimationCurve>::write(const AnimationCurve& in) {
  boost::json::array keys;
  keys.reserve(in.m_keys.size());
  for (const Keyframe& k : in.m_keys) {
    boost::json::object key;
    key.emplace("time", JsonCodec<float>::write(k.time));
    key.emplace("value", JsonCodec<float>::write(k.value));
    key.emplace("inTangent", JsonCodec<float>::write(k.inTangent));
    key.emplace("outTangent", JsonCodec<float>::write(k.outTangent));
    keys.push_back(std::move(key));
  }
  boost::json::object object;
  object.emplace("keys", std::move(keys));
  return object;
}

}  // namespace platform
