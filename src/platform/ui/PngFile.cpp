/*
 * Encodes the image to PNG in memory first and only then touches the disk, so a failed encode
 * leaves no file behind. encodePng reports failure as an empty vector, and writePngFile turns
 * that, a failed write or a failed rename into a log line and false.
 */
#include "platform/ui/PngFile.h"

#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/log/Log.h"

namespace platform {

namespace {
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<std::uint8_t> encodePng(const PixelView& image) {
  std::vector<std::uint8_t> out;
  // Widening before multiplying keeps the product out of int; a 1280 x 720 image needs at least
  // 3,686,400 bytes, and a longer buffer passes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    return out;
  }
  if (stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4) ==
      0) {
    out.clear();
  }
  return out;
}

bool writePngFile(const PixelView& image, const std::string& path) {
  const std::vector<std::uint8_t> png = encodePng(image);
  if (png.empty()) {
    Log::write(LogLevel::Error, "PNG encoding failed for " + path);
    return false;
  }
  const std::filesystem::path target(path);
  std::filesystem::path temp = target;
  temp += ".tmp";
  {
    // The block closes the stream before the rename below.
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Flushing first brings buffered write errors into the stream state tested next.
    file.flush();
    if (!file) {
      Log::write(LogLevel::Error, "Cannot write " + temp.string());
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    Log::write(LogLevel::Error, "Cannot replace " + path + ": " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace platform
