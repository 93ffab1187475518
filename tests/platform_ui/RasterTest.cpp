// The software raster: Chinese text through FreeType, opacity, sprites, drawing order,
// UTF-8 decoding, line wrapping and PNG screenshots.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/core/Texture.h"
#include "platform/ui/UiOpacity.h"
#include "platform/ui/FontFace.h"
#include "platform/ui/Image.h"
#include "platform/ui/PngFile.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScreenCapture.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/Utf8.h"

using namespace platform;

namespace {

// Builds small UI trees on the 320x240 screen, renders them in software and checks the frame pixel
// by pixel; a box placed at (x, y) on a root canvas is expected at the same frame coordinates. The
// fixture tests change a widget, render again and compare the new frame, since a PixelBuffer
// already taken does not follow later changes. UiTest::SetUp resets the engine and sets the
// resolution before each of them, while the UTF-8 and line-layout tests use no fixture and call
// decodeUtf8 and layoutText directly.
class RasterTest : public ui_test::UiTest {};

// Pixels are packed as 0xRRGGBBAA, so this is opaque black, the value a frame holds where nothing
// is drawn.
constexpr std::uint32_t kBlack = 0x000000FF;

// The casts come before the shifts because 255 << 24 does not fit a signed 32-bit int.
std::uint32_t rgba(int r, int g, int b, int a = 255) {
  return (static_cast<std::uint32_t>(r) << 24) | (static_cast<std::uint32_t>(g) << 16) |
         (static_cast<std::uint32_t>(b) << 8) | static_cast<std::uint32_t>(a);
}

// Index 0 is red and index 3 is alpha: index 1 shifts by 24 - 8 = 16 and yields green.
int channel(std::uint32_t pixel, int index) { return static_cast<int>((pixel >> (24 - 8 * index)) & 0xFF); }

TEST_F(RasterTest, ChineseTextInksItsRectangleOnly) {
  const std::u32string chars = U"正在检查资源";
  FontFace* font = FontFace::ui();
  ASSERT_NE(font, nullptr) << "the CJK font of the build settings is missing";
  for (char32_t c : chars) EXPECT_TRUE(font->hasGlyph(c)) << "no glyph for U+" << std::hex << int(c);

  // Six cells of 24 pixels take 144 of the 152; ink in the 8 spare columns would fall in cell 6
  // and count for no glyph.
  const UiRect area{20, 40, 6 * 24 + 8, 40};
  auto* label = box("Message", canvas(), area.x, area.y, area.width, area.height)->addComponent<Text>();
  label->setText("正在检查资源");
  label->setFontSize(24);
  label->setColor(Color::white());

  const PixelBuffer frame = UiRenderer::renderScreen();
  std::vector<int> inkPerGlyph(chars.size(), 0);
  int inkOutside = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (frame.pixel(x, y) == kBlack) continue;
      if (!area.containsPixel(x, y)) {
        ++inkOutside;
        continue;
      }
      // Full-width glyphs advance by the pixel size: one 24-pixel cell per character.
      const int cell = (x - static_cast<int>(area.x)) / 24;
      // A pixel at x = 70 gives (70 - 20) / 24 = 2, the third character.
      if (cell >= 0 && cell < static_cast<int>(chars.size())) ++inkPerGlyph[static_cast<std::size_t>(cell)];
    }
  }
  EXPECT_EQ(inkOutside, 0);
  // More than 40 inked pixels asks for a real drawing; a few edge pixels spilling over from a
  // neighbouring cell would not do.
  for (std::size_t i = 0; i < chars.size(); ++i) EXPECT_GT(inkPerGlyph[i], 40) << "glyph " << i << " not drawn";

  // Distinct characters give distinct pictures (not one box for every missing glyph).
  const auto& zheng = font->glyph(U'正', 24);
  const auto& zi = font->glyph(U'资', 24);
  EXPECT_FALSE(zheng.missing);
  EXPECT_NE(zheng.coverage, zi.coverage);
}

TEST_F(RasterTest, OpacityOfTheCanvasRendererScalesTheColour) {
  auto* root = canvas();
  auto* image = box("Screen", root, 10, 10, 20, 20)->addComponent<Image>();
  image->setColor(Color::white());

  struct Case {
    float alpha;
    int expected;
  };
  // Half alpha over black gives 0.5 * 255 = 127.5, which has to come out as 128.
  for (const Case c : {Case{1.0f, 255}, Case{0.5f, 128}, Case{0.0f, 0}}) {
    SCOPED_TRACE(c.alpha);
    image->canvasRenderer()->setAlpha(c.alpha);
    const PixelBuffer frame = UiRenderer::renderScreen();
    EXPECT_EQ(channel(frame.pixel(15, 15), 0), c.expected);
    EXPECT_EQ(channel(frame.pixel(15, 15), 3), 255);  // over an opaque background
    EXPECT_EQ(frame.pixel(5, 5), kBlack);
  }
  // The repeated canvasRenderer() calls above must leave a single UiOpacity on the object, not add
  // one per call.
  EXPECT_EQ(image->sceneObject()->getComponents<UiOpacity>().size(), 1u);

  // A colour's own alpha multiplies too; a hidden object draws nothing.
  image->canvasRenderer()->setAlpha(0.5f);
  image->setColor({1, 1, 1, 0.5f});
  // The two alphas multiply to 0.25, and 0.25 * 255 = 63.75 rounds to 64.
  EXPECT_EQ(channel(UiRenderer::renderScreen().pixel(15, 15), 0), 64);
  image->sceneObject()->setActive(false);
  EXPECT_EQ(UiRenderer::renderScreen().pixel(15, 15), kBlack);
}

TEST_F(RasterTest, SpritesScaleAndChildrenDrawOverParents) {
  // 2x2 texture: red, green / blue, white; drawn at 40x40 each texel covers a 20x20 quadrant.
  std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  auto texture = std::make_shared<Texture>("quad", 2, 2, pixels);
  Sprite sprite("quad", texture);
  auto* root = canvas();
  auto* panel = box("Panel", root, 100, 100, 40, 40);
  panel->addComponent<Image>()->setSprite(&sprite);
  // Child coordinates are relative to the panel, so the overlay covers pixels 130 to 139 of the
  // screen in both directions.
  auto* overlay = box("Overlay", panel, 30, 30, 10, 10)->addComponent<Image>();
  overlay->setColor({1, 1, 0, 1});

  const PixelBuffer frame = UiRenderer::renderScreen();
  EXPECT_EQ(frame.pixel(105, 105), rgba(255, 0, 0));
  EXPECT_EQ(frame.pixel(125, 105), rgba(0, 255, 0));
  EXPECT_EQ(frame.pixel(105, 125), rgba(0, 0, 255));
  EXPECT_EQ(frame.pixel(125, 125), rgba(255, 255, 255));
  EXPECT_EQ(frame.pixel(135, 135), rgba(255, 255, 0));  // the child, over the white quadrant
  EXPECT_EQ(frame.pixel(99, 99), kBlack);
  // The rectangle is half-open: 100 + 40 = 140 is the first pixel outside it.
  EXPECT_EQ(frame.pixel(140, 140), kBlack);
}

TEST_F(RasterTest, CanvasesDrawBySortingOrder) {
  auto* back = canvas("Back");
  auto* front = canvas("Front");
  box("Red", front, 0, 0, 50, 50)->addComponent<Image>()->setColor({1, 0, 0, 1});
  box("Blue", back, 0, 0, 50, 50)->addComponent<Image>()->setColor({0, 0, 1, 1});
  front->getComponent<Canvas>()->setSortingOrder(1);
  EXPECT_EQ(UiRenderer::renderScreen().pixel(10, 10), rgba(255, 0, 0));
  // Raising the back canvas to 2 against 1 flips the result with the creation order unchanged, so
  // the sorting order is what decides.
  back->getComponent<Canvas>()->setSortingOrder(2);
  EXPECT_EQ(UiRenderer::renderScreen().pixel(10, 10), rgba(0, 0, 255));
}

TEST_F(RasterTest, ProgressBarFillsByValue) {
  auto* bar = box("Slider", canvas(), 0, 0, 100, 10)->addComponent<ProgressBar>();
  bar->setColor({0, 1, 0, 1});
  bar->setBackgroundColor({1, 0, 0, 1});
  bar->setValue(0.25f);
  PixelBuffer frame = UiRenderer::renderScreen();
  // A quarter of 100 pixels fills columns 0 to 24; column 25 is the first to show the background.
  EXPECT_EQ(frame.pixel(24, 5), rgba(0, 255, 0));
  EXPECT_EQ(frame.pixel(25, 5), rgba(255, 0, 0));
  bar->setValue(7.0f);
  // Values above the range are clamped when set, so 7 fills the bar up to its last column, 99.
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  EXPECT_EQ(UiRenderer::renderScreen().pixel(99, 5), rgba(0, 255, 0));
}

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  // One broken sequence gives one U+FFFD however many bytes it has, and a valid byte after it is
  // kept. The last literal is split because a hex escape would otherwise swallow the "a" as
  // another digit.
  const std::vector<Case> cases = {
      {"ab", U"ab"},
      {"\xE6\xAD\xA3", U"正"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\x80x", U"\uFFFDx"},              // stray continuation byte
      {"\xC0\xAF", U"\uFFFD"},            // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD"},        // surrogate
      {"\xE6\xAD", U"\uFFFD"},            // cut at the end
      {"\xE6" "a", U"\uFFFDa"},           // cut inside
  };
  for (const auto& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.bytes;
}

TEST(TextLayoutTest, BreaksLinesAndWrapsAtTheWidth) {
  FontFace* font = FontFace::ui();
  ASSERT_NE(font, nullptr);
  // The download question sits on a line of its own.
  const TextLayout twoLines = layoutText(*font, "资源需要更新.\n是否开始下载?", 20, 0);
  // Width 0 means no wrap limit, so the newline alone makes the second line.
  ASSERT_EQ(twoLines.lines.size(), 2u);
  EXPECT_EQ(twoLines.lines[1].glyphs, U"是否开始下载?");

  // Ten CJK characters of 20 pixels in 100 pixels: two lines of five.
  const TextLayout cjk = layoutText(*font, "一二三四五六七八九十", 20, 100);
  ASSERT_EQ(cjk.lines.size(), 2u);
  EXPECT_EQ(cjk.lines[0].glyphs, U"一二三四五");
  EXPECT_LE(cjk.width(), 100);

  // Latin words break after spaces, not inside a word.
  const float word = layoutText(*font, "download", 20, 0).width();
  const TextLayout latin = layoutText(*font, "download download", 20, word + 5);
  ASSERT_EQ(latin.lines.size(), 2u);
  // The limit leaves 5 pixels beyond one word, so the second word wraps, and the space at the
  // break belongs to neither line.
  EXPECT_EQ(latin.lines[0].glyphs, U"download");
  EXPECT_EQ(latin.lines[1].glyphs, U"download");
}

TEST_F(RasterTest, ScreenshotIsAReadablePng) {
  ui_test::TempDir dir;
  auto* image = box("Block", canvas(), 30, 20, 40, 30)->addComponent<Image>();
  image->setColor({0.2f, 0.4f, 0.6f, 1});
  const std::string path = (dir.path() / "screen.png").string();

  ASSERT_TRUE(ScreenCapture::writePng(path));
  int w = 0, h = 0, n = 0;
  // The deleter frees the pixels even when the ASSERT below leaves the test early; the final 4
  // asks for RGBA whatever the file stores.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(path.c_str(), &w, &h, &n, 4), stbi_image_free);
  ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  // PNG is lossless and the screen has not changed since the write, so a second capture must match
  // the decoded file byte for byte.
  const PixelBuffer expected = ScreenCapture::capture();
  EXPECT_TRUE(std::equal(expected.rgba().begin(), expected.rgba().end(), pixels.get()));
  // Pixel (35, 25) lies inside the block: 25 rows of 320 pixels plus 35, at 4 bytes each. Its
  // colour is 0.2, 0.4 and 0.6 times 255.
  const stbi_uc* block = pixels.get() + (25 * 320 + 35) * 4;
  EXPECT_EQ(block[0], 51);
  EXPECT_EQ(block[1], 102);
  EXPECT_EQ(block[2], 153);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  // A folder that does not exist: reported, nothing thrown.
  EXPECT_FALSE(ScreenCapture::writePng((dir.path() / "missing" / "screen.png").string()));
}

}  // namespace
