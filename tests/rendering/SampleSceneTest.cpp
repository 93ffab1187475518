// The render sample through all three features, written where a person can look at it
// (<build>/test-frames/rendering/sample-scene.png), against the same scene without features.
#include <gtest/gtest.h>

#include "SampleScene.h"
#include "support/TestFrames.h"
#include "RenderingFixture.h"

namespace renderingtest {
namespace {

// Pixels of the outline's yellow (after the screen colour effect and the mask's greying).
int outlinePixels(const platform::Texture& frame) {
  int count = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const std::uint32_t p = frame.pixel(x, y);
      const int r = static_cast<int>(p >> 24), g = static_cast<int>((p >> 16) & 0xFF), b = static_cast<int>((p >> 8) & 0xFF);
      if (r > 200 && g > 150 && b < 100) ++count;
    }
  }
  return count;
}

struct Look {
  int outline = 0;
  std::uint32_t corner = 0;
};

Look look(RenderContext& context, bool features, const std::filesystem::path& png = {}) {
  Vexil::Samples::SampleScene sample(context, 320, 180, features);
  if (png.empty()) {
    EXPECT_TRUE(sample.render().ok());
  } else {
    sample.writePng(png);
  }
  const platform::Texture frame = sample.camera().colorTexture()->readPixels();
  return {outlinePixels(frame), frame.pixel(1, 1)};
}

TEST(SampleScene, RendersThroughTheThreeFeaturesToAPng) {
  RenderContext& context = vexil::test::renderTestContext();
  VolumeManager::instance().reset();
  const auto path = vexil::test::testFramePath("rendering", "sample-scene");
  const Look withFeatures = look(context, true, path);
  const Look plain = look(context, false);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_GT(withFeatures.outline, 100);
  EXPECT_EQ(plain.outline, 0);
  // The mask's vignette darkens and reddens the corners.
  EXPECT_LT((withFeatures.corner >> 16) & 0xFF, ((plain.corner >> 16) & 0xFF) / 2) << vexil::test::hex(withFeatures.corner);
  VolumeManager::instance().reset();
}

}  // namespace
}  // namespace renderingtest
