// What the device and its graphics are, as the debug pages show them.
//
//   SystemInfo     operating system, memory, processor, device model, name, type and identifier
//                  (from uname, /proc, /sys and /etc), and the graphics device (GraphicsInfo)
//   GraphicsInfo   the graphics device as the render context reports it; filled when the GUI's
//                  renderer starts on the render context, "None" until then
//
// The desktop build reads what the machine offers. Where a desktop has no answer it gives a
// defined one: a software renderer's video memory is the system memory it draws in, and its
// device and vendor ids (no PCI device behind it) are 0. The unique identifier is an
// app-specific hash of the machine id, never the machine id itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class DeviceType { Unknown, Handheld, Console, Desktop };
std::string_view toString(DeviceType type);

// The graphics API of the render context.
enum class GraphicsApi { Null, OpenGLES3, OpenGLCore };
std::string_view toString(GraphicsApi api);

struct GraphicsInfo {
  std::string deviceName = "None";     // GL_RENDERER
  std::string deviceVendor = "None";   // GL_VENDOR
  std::string deviceVersion = "None";  // GL_VERSION
  GraphicsApi api = GraphicsApi::Null;
  int memorySizeMB = 0;
  int deviceId = 0;
  int vendorId = 0;
  int shaderLevel = 0;  // major * 10 + minor of the shading language
  bool supportsShadows = false;
};

class SystemInfo {
 public:
  // "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm))".
  static std::string operatingSystem();
  static int systemMemorySizeMB();
  static std::string processorType();
  static int processorCount();
  static std::string deviceModel();
  static std::string deviceName();
  static DeviceType deviceType() { return DeviceType::Desktop; }
  static std::string deviceUniqueIdentifier();

  static const GraphicsInfo& graphics();
  // Set by the GUI's renderer once it runs on a graphics context. Frame thread.
  static void setGraphics(GraphicsInfo info);
};

}  // namespace platform
