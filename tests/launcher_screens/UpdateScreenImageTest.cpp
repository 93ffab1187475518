// A picture of the update screen with the download-confirmation dialog up, written as a PNG
// (kept in the build tree for a look) and checked from the decoded file: not blank, the
// message line's text drawn inside its rectangle, the dialog's texts inside theirs.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "ScreensFixture.h"
#include "patchway/EnumPatchwayState.h"
#include "platform/ui/PngFile.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRenderer.h"

namespace {

using namespace screens_test;

// Holds four bytes per pixel, row by row from the top, with no range check: at 1280 wide, pixel
// (2, 1) starts at byte (1280 + 2) * 4 = 5128.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint32_t at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t{rgba[i]} << 24) | (std::uint32_t{rgba[i + 1]} << 16) | (std::uint32_t{rgba[i + 2]} << 8) |
           rgba[i + 3];
  }
  // Integer luma from 0 to 255, as the weights add up to 1000; pure green gives 587 * 255 / 1000 =
  // 149.
  int luma(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return (rgba[i] * 299 + rgba[i + 1] * 587 + rgba[i + 2] * 114) / 1000;
  }
};

// The picture is read back from the written file, so the checks cover the PNG encoding as well. A
// failure throws, which GoogleTest reports as a failed test.
Decoded writeAndDecode(const std::string& path) {
  const platform::PixelBuffer screen = platform::UiRenderer::renderScreen();
  if (!platform::writePngFile(screen.view(), path)) throw std::runtime_error("cannot write " + path);
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, so the copy below can count
  // on w * h * 4 bytes.
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (pixels == nullptr) throw std::runtime_error("cannot decode " + path);
  Decoded out{w, h, std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)};
  stbi_image_free(pixels);
  return out;
}

// Pixels inside `rect` that differ between two pictures, and the brightest luma there.
struct RegionDiff {
  // The start values give way to the first pixel. For an empty rectangle they remain, and 0 - 255
  // = -255 fails the contrast check.
  int changed = 0;
  int maxLuma = 0;
  int minLuma = 255;
};
// Edges are cut to whole pixels, and right and bottom are excluded. The rectangle must lie inside
// both pictures; brightness is taken from the first one alone.
RegionDiff compare(const Decoded& with, const Decoded& without, const platform::UiRect& rect) {
  RegionDiff diff;
  for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.bottom()); ++y) {
    for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.right()); ++x) {
      if (with.at(x, y) != without.at(x, y)) ++diff.changed;
      diff.maxLuma = std::max(diff.maxLuma, with.luma(x, y));
      diff.minLuma = std::min(diff.minLuma, with.luma(x, y));
    }
  }
  return diff;
}

TEST_F(ScreensTest, UpdateScreenWithDownloadDialogIsDrawnWithItsTexts) {
  NativeUpdateUI& ui = updateScreen();
  ui.HideDownloadProgress();
  ui.SetVersion("1.0.0", "1.0.1");
  ui.StateChange(Patchway::Runtime::EnumPatchwayState::CheckDownloadManifest);
  ui.DownloadConfirm(5242880, [](bool) {});
  // SetVersion lays out its lines at the end of a frame, so one frame has to run before the
  // picture is taken.
  frame();

  const std::filesystem::path out = std::filesystem::path(vexil::build::kBinaryDir) / "test-output/launcher_screens";
  std::filesystem::create_directories(out);
  const Decoded shot = writeAndDecode((out / "update_screen_download_confirm.png").string());
  ASSERT_EQ(shot.width, 1280);
  ASSERT_EQ(shot.height, 720);

  std::set<std::uint32_t> colours;
  // Every third pixel in both directions, 427 * 240 = 102480 samples, is enough to tell a drawn
  // screen from a blank one.
  for (int y = 0; y < shot.height; y += 3) {
    for (int x = 0; x < shot.width; x += 3) colours.insert(shot.at(x, y));
  }
  EXPECT_GT(colours.size(), 20u) << "the picture is (nearly) blank";

  // The same screen without the texts shows where they were drawn.
  const std::string message = ui._message->text();
  const std::string context = ui._confirmUI->_context->text();
  ui._message->setText("");
  ui._confirmUI->_context->setText("");
  // No frame runs between the two pictures, so clearing the texts is the one change between them.
  const Decoded bare = writeAndDecode((out / "update_screen_without_texts.png").string());

  const platform::UiRect messageRect = platform::UiPlacement::rectOf(ui._message->sceneObject());
  const RegionDiff line = compare(shot, bare, messageRect);
  EXPECT_GT(line.changed, 200) << "no text in the message line";
  EXPECT_GT(line.maxLuma - line.minLuma, 80) << "the message text has no contrast";

  const platform::UiRect contextRect = platform::UiPlacement::rectOf(ui._confirmUI->_context->sceneObject());
  EXPECT_GT(compare(shot, bare, contextRect).changed, 200) << "no text in the dialog";

  // Outside the texts' rectangles the two pictures agree.
  int elsewhere = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (messageRect.containsPixel(x, y) || contextRect.containsPixel(x, y)) continue;
      elsewhere += shot.at(x, y) != bare.at(x, y);
    }
  }
  EXPECT_EQ(elsewhere, 0);
  EXPECT_EQ(message, "正在检查版本");
  EXPECT_NE(context.find("5.00MB"), std::string::npos);
}

}  // namespace
