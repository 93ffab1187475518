#include <gtest/gtest.h>

#include "platform/core/AnimationCurve.h"
#include "platform/json/Json.h"

namespace platform::test {
namespace {

TEST(AnimationCurveTest, SmoothedKeysEvaluateAsCubicHermite) {
  // The splash fade: up to 1 at half time and back.
  const AnimationCurve fade{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
  ASSERT_EQ(fade.length(), 3u);
  // Inner key: slope between its neighbours (0); end keys: slope to their neighbour (+-2).
  EXPECT_FLOAT_EQ(fade.keys()[0].outTangent, 2.0f);
  EXPECT_FLOAT_EQ(fade.keys()[1].inTangent, 0.0f);
  EXPECT_FLOAT_EQ(fade.keys()[2].inTangent, -2.0f);
  const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f},   {0.25f, 0.625f}, {0.5f, 1.0f},
                                           {0.75f, 0.625f}, {1.0f, 0.0f}, {5.0f, 0.0f}};
  for (const auto& [t, v] : cases) EXPECT_NEAR(fade.evaluate(t), v, 1e-6f) << t;

  // Two keys make a straight line.
  const AnimationCurve line{{0.0f, 0.0f}, {2.0f, 1.0f}};
  for (float t : {0.0f, 0.3f, 1.0f, 1.7f}) EXPECT_NEAR(line.evaluate(t), t / 2, 1e-6f);
  EXPECT_FLOAT_EQ(line.lastKeyTime(), 2.0f);

  AnimationCurve single;
  EXPECT_EQ(single.evaluate(3), 0.0f);
  single.addKey(1, 4);
  EXPECT_EQ(single.evaluate(0), 4.0f);
  EXPECT_EQ(single.keys()[0].outTangent, 0.0f);
}

TEST(AnimationCurveTest, AddingKeysResmoothsNeighboursButKeepsExplicitTangents) {
  AnimationCurve curve;
  curve.addKey(Keyframe{0, 0, 5, 5});
  curve.addKey(2, 2);
  curve.addKey(1, 3);  // lands between: the end key at 2 now slopes to it
  EXPECT_EQ(curve.keys()[0].outTangent, 5.0f);
  EXPECT_FLOAT_EQ(curve.keys()[1].outTangent, 1.0f);
  EXPECT_FLOAT_EQ(curve.keys()[2].inTangent, -1.0f);
  curve.addKey(1, 0);  // same time: replaces the value
  EXPECT_EQ(curve.length(), 3u);
  EXPECT_EQ(curve.evaluate(1), 0.0f);
}

TEST(AnimationCurveTest, JsonRoundTripAndKeysWithoutTangents) {
  const AnimationCurve fade{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
  const std::string json = toJson(fade);
  EXPECT_EQ(json.rfind(R"({"keys":[{"time":0.0,"value":0.0,"inTangent":2.0,"outTangent":2.0},)", 0), 0u);
  EXPECT_EQ(fromJson<AnimationCurve>(json), fade);
  EXPECT_EQ(fromJson<AnimationCurve>(R"({"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1},
                                                   {"time": 1, "value": 0}]})"),
            fade);
  EXPECT_EQ(fromJson<AnimationCurve>(R"({"other": 1})").length(), 0u);
}

}  // namespace
}  // namespace platform::test
