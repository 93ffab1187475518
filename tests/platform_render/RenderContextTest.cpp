// The render context and render textures: a real GL ES 3 context (software on machines without
// a GPU), targets drawn by GL calls and read back, and the errors a caller must see.
#include <gtest/gtest.h>

#include <cstddef>
#include <span>

#include "platform/core/Texture.h"
#include "platform/io/Files.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderError.h"
#include "platform/render/RenderTexture.h"
#include "support/RenderTestContext.h"
#include "platform_net/DevServerFixture.h"

namespace platform::render {
namespace {

using vexil::test::renderTestContext;

void clearTo(RenderTexture& target, float r, float g, float b, float a) {
  target.bindAsTarget();
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT);
}

TEST(RenderContext, IsAGlEs3ContextAndTheOnlyOne) {
  RenderContext& context = renderTestContext();
  EXPECT_EQ(RenderContext::current(), &context);
  EXPECT_NE(context.versionText().find("OpenGL ES 3"), std::string::npos) << context.versionText();
  EXPECT_FALSE(context.rendererName().empty());
  EXPECT_THROW(RenderContext second, RenderError);
}

TEST(RenderTexture, ReadsBackWhatWasDrawnTopRowFirst) {
  renderTestContext();
  struct Case {
    const char* name;
    RenderTextureDescriptor descriptor;
  };
  const Case cases[] = {
      {"plain", {8, 4, ColorFormat::RGBA8, 1, 0}},
      {"with depth", {8, 4, ColorFormat::RGBA8, 1, 24}},
      {"multisampled", {8, 4, ColorFormat::RGBA8, 4, 24}},
      {"half float", {8, 4, ColorFormat::RGBA16F, 1, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderTexture target(c.descriptor, c.name);
    clearTo(target, 0, 0, 1, 1);
    // Red over the top half: GL's y runs upwards, so the scissor starts at half the height.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 2, 8, 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    platform::Texture pixels = target.readPixels();
    ASSERT_EQ(pixels.width(), 8);
    ASSERT_EQ(pixels.height(), 4);
    EXPECT_EQ(pixels.pixel(3, 0), 0xFF0000FFu);
    EXPECT_EQ(pixels.pixel(3, 3), 0x0000FFFFu);
  }
}

TEST(RenderTexture, WritesAPngThatDecodesToThePixels) {
  renderTestContext();
  devtest::TempFolder folder;
  RenderTexture target({16, 16}, "png");
  clearTo(target, 0, 1, 0, 1);
  const auto path = folder.path() / "frame.png";
  target.writePng(path);
  const auto bytes = Files::readAllBytes(path);
  auto decoded = platform::Texture::decode("frame", std::span<const std::byte>(bytes));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 16);
  EXPECT_EQ(decoded->pixel(5, 5), 0x00FF00FFu);
}

TEST(RenderTexture, RefusesWhatCannotBeATarget) {
  RenderContext& context = renderTestContext();
  const auto before = context.createdObjects();
  EXPECT_THROW(RenderTexture({0, 4}, "empty"), RenderError);
  try {
    RenderTexture target({4, 4, ColorFormat::RGB9E5}, "shared exponent");
    FAIL() << "an incomplete framebuffer was accepted";
  } catch (const RenderError& error) {
    EXPECT_NE(std::string(error.what()).find("incomplete"), std::string::npos) << error.what();
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // The failed one made its objects before the check, and gave them back.
  EXPECT_GT(context.createdObjects().total(), before.total());
}

}  // namespace
}  // namespace platform::render
