// Fixtures of the bundle tests: a real temporary folder, content files, small PNG images,
// and an engine reset around each test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bundles/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/Texture.h"

namespace bundletest {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexil-bundles-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path operator/(const std::string& relative) const { return m_path / relative; }

 private:
  std::filesystem::path m_path;
};

inline void writeFile(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << content;
}

inline void writeFile(const std::filesystem::path& path, const std::vector<std::byte>& content) {
  writeFile(path, std::string(reinterpret_cast<const char*>(content.data()), content.size()));
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A width x height PNG whose pixel (x, y) is 0xRRGGBBAA = rgba + x + 16 * y.
inline std::vector<std::byte> pngBytes(int width, int height, std::uint32_t rgba) {
  platform::Texture texture("fixture", width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) texture.setPixel(x, y, rgba + static_cast<std::uint32_t>(x + 16 * y));
  return texture.encodePng();
}

// Every test starts and ends with no bundle loaded and a fresh engine.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Engine::reset(); }
  void TearDown() override {
    platform::AssetBundle::unloadAll(true);
    platform::Engine::reset();
  }
};

}  // namespace bundletest
