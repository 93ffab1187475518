// The PNG tools on the real render context: a render target written as it is, the camera
// export at 512 x 512 with a transparent background, the terrain bake at 2048 x 2048; files
// replaced on a second run; and a write that fails leaves the camera, the active target and the
// temporary target as they were before, then raises to the caller.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "diagnostics/BitTerrain.h"
#include "diagnostics/CameraExportToPng.h"
#include "diagnostics/DebuggerTestSupport.h"
#include "diagnostics/ExportToPng.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Texture.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Files.h"
#include "platform/render/ActiveTarget.h"
#include "platform/render/Gl.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderError.h"
#include "platform/render/SceneCamera.h"
#include "platform/render/Shader.h"
#include "platform_net/DevServerFixture.h"
#include "support/LogRecorder.h"
#include "support/TestFrames.h"

struct ExportToPngTestAccess {
  static platform::render::TargetHandle& rt(ExportToPng& tool) { return tool.rt; }
};

namespace debugger_test {
namespace {

using namespace platform::render;

std::unique_ptr<platform::Texture> readPng(const std::filesystem::path& path) {
  const auto bytes = platform::Files::readAllBytes(path);
  return platform::Texture::decode("png", std::span(bytes.data(), bytes.size()));
}

std::uint8_t alphaOf(std::uint32_t rgba) { return static_cast<std::uint8_t>(rgba & 0xff); }

class DeveloperTools : public DebuggerTest {
 protected:
  DeveloperTools() : m_previous(std::filesystem::current_path()) {
    platform::render::registerSceneCameraType();
    std::filesystem::current_path(folder.path());
    platform::AppFolders::setPackageAssetsFolder(folder.path() / "Assets");
  }
  ~DeveloperTools() override {
    SceneCamera::scene() = RenderScene();
    std::filesystem::current_path(m_previous);
  }
  devtest::TempFolder folder;

 private:
  std::filesystem::path m_previous;
};

TEST_F(DeveloperTools, ARenderTargetIsWrittenAsItIsAndTheActiveTargetComesBack) {
  RenderTexture previous({8, 8}, "previous");
  RenderTexture picture({64, 32}, "picture");
  picture.bindAsTarget();
  glClearColor(1, 0, 0, 0.5f);
  glClear(GL_COLOR_BUFFER_BIT);
  ActiveTarget::set(&previous);

  const std::filesystem::path path = folder.path() / "picture.png";
  CameraExportToPng::ExportRTToTransparentPNG(&picture, path.string());
  EXPECT_EQ(ActiveTarget::get(), &previous);
  const auto written = readPng(path);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->width(), 64);
  EXPECT_EQ(written->height(), 32);
  EXPECT_EQ(written->pixel(10, 10) >> 24, 0xffu);      // red
  EXPECT_NEAR(alphaOf(written->pixel(10, 10)), 128, 1);  // half transparent, as drawn

  EXPECT_THROW(CameraExportToPng::ExportRTToTransparentPNG(&picture, (folder.path() / "missing/p.png").string()),
               platform::FileError);
  EXPECT_EQ(ActiveTarget::get(), &previous);
  EXPECT_THROW(CameraExportToPng::ExportRTToTransparentPNG(nullptr, path.string()), RenderError);
  ActiveTarget::set(nullptr);
}

class CameraExport : public DeveloperTools {
 protected:
  // A camera with an export on it, looking at a red cube in the middle of its picture.
  ExportToPng* placeCamera() {
    m_material = Material::ofShader("Vexil/Unlit", "Red");
    m_material->setColor("_Color", {1, 0, 0, 1});
    SceneCamera::scene().add(RenderObject{"Cube", Mesh::cube(), m_material.get(), Mat4::identity()});
    platform::SceneObject* object = platform::SceneObject::create("Exporter");
    m_camera = object->addComponent<SceneCamera>();
    m_camera->camera().position = {0, 0, 4};
    return object->addComponent<ExportToPng>();
  }
  SceneCamera* m_camera = nullptr;
  std::unique_ptr<Material> m_material;
};

TEST_F(CameraExport, WritesA512PictureWhoseEmptyPartsAreTransparent) {
  std::filesystem::create_directories(folder.path() / "E:");
  ExportToPng* tool = placeCamera();
  frames(2);
  const std::filesystem::path path = folder.path() / "E:" / "rt.png";
  const auto written = readPng(path);
  ASSERT_TRUE(written);
  std::filesystem::copy_file(path, vexil::test::testFramePath("diagnostics", "export-to-png"),
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(written->width(), 512);
  EXPECT_EQ(written->height(), 512);
  EXPECT_EQ(alphaOf(written->pixel(2, 2)), 0u);        // nothing there: transparent
  EXPECT_EQ(written->pixel(256, 256), 0xff0000ffu);   // the cube
  EXPECT_EQ(m_camera->targetTexture(), nullptr);      // back on the screen
  EXPECT_FALSE(ExportToPngTestAccess::rt(*tool).isAllocated());  // released, and reads so

  // A second run replaces the file.
  m_material->setColor("_Color", {0, 0, 1, 1});
  platform::SceneObject::find("Exporter")->addComponent<ExportToPng>();
  frames(2);
  EXPECT_EQ(readPng(path)->pixel(256, 256), 0x0000ffffu);
}

TEST_F(CameraExport, AFailedWriteRestoresTheCameraAndTargetsAndIsReported) {
  testsupport::LogRecorder log;
  ExportToPng* tool = placeCamera();  // no "E:" folder here: the write fails
  RenderTexture previous({8, 8}, "previous");
  ActiveTarget::set(&previous);
  frames(2);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "E:" / "rt.png"));
  EXPECT_EQ(m_camera->targetTexture(), nullptr);
  EXPECT_FALSE(ExportToPngTestAccess::rt(*tool).isAllocated());
  EXPECT_EQ(ActiveTarget::get(), &previous);
  bool reported = false;
  for (const auto& line : log.all()) {
    reported = reported || (line.level == platform::LogLevel::Exception && line.message.find("rt.png") != std::string::npos);
  }
  EXPECT_TRUE(reported);  // the error left the tool and the engine logged it
  ActiveTarget::set(nullptr);
}

constexpr const char* kGradient = R"(#shader Test/TerrainGradient
#pass Bake
#blend off
#zwrite off
#ztest always
#cull off
#vertex fullscreen
#fragment
in vec2 v_uv;
out vec4 fragColor;
void main() {
  fragColor = vec4(v_uv.x, v_uv.y, 0.5, 1.0);
}
)";

TEST_F(DeveloperTools, TheTerrainBakeWritesItsSquareAndNamesItsFile) {
  testsupport::LogRecorder log;
  auto material = std::make_unique<Material>(Shader::compile(kGradient, "gradient"), "Terrain");
  platform::SceneObject* object = platform::SceneObject::create("Terrain");
  auto* bake = object->addComponent<BitTerrain>();
  bake->terrainMaterial = material.get();
  bake->textureResolution = 2048;
  const std::filesystem::path folderOfFile = folder.path() / "Assets/TMapEditor/EditorAsset";
  const std::string path = (folder.path() / "Assets").string() + "/TMapEditor/EditorAsset/CombinedTerrainTexture.png";

  // Without its folder the write fails: raised to the caller, no target left active.
  EXPECT_THROW(bake->CombineTextures(), platform::FileError);
  EXPECT_EQ(ActiveTarget::get(), nullptr);

  std::filesystem::create_directories(folderOfFile);
  frame();  // start() bakes
  const auto written = readPng(path);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->width(), 2048);
  EXPECT_EQ(written->height(), 2048);
  EXPECT_EQ(log.lines(platform::LogLevel::Log, "Combined texture saved to "),
            std::vector<std::string>{"Combined texture saved to " + path});
  EXPECT_EQ(ActiveTarget::get(), nullptr);
  std::filesystem::copy_file(path, vexil::test::testFramePath("diagnostics", "terrain-bake"),
                             std::filesystem::copy_options::overwrite_existing);
  // The gradient runs across the square: dark red at the left, bright red at the right.
  EXPECT_LT(written->pixel(0, 1024) >> 24, 8u);
  EXPECT_GT(written->pixel(2047, 1024) >> 24, 248u);

  bake->textureResolution = 16;  // a second run replaces the file
  bake->CombineTextures();
  EXPECT_EQ(readPng(path)->width(), 16);

  bake->terrainMaterial = nullptr;  // no material: said so, nothing written
  std::filesystem::remove(path);
  bake->CombineTextures();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(log.lines(platform::LogLevel::Error, "BitTerrain: no terrain material").size(), 1u);
}

}  // namespace
}  // namespace debugger_test
