/*
 * Describes the machine from what Linux offers: uname(), the host name and text files under /proc,
 * /etc and /sys. The queries read their source anew on each call and fall back to a fixed value
 * when it gives nothing; the files pass through readFile(), trim() and, for single entries,
 * valueAfter(). Graphics details are not looked up but are whatever setGraphics() stored last.
 */
#include "platform/gui/SystemInfo.h"

#include <openssl/evp.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/PlatformSettings.h"

namespace platform {
namespace {

GraphicsInfo g_graphics;

// A file that cannot be opened reads as empty, which the callers treat as a missing value.
std::string readFile(const char* path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Strips double quotes as well as blanks, since values in os-release may be quoted.
std::string trim(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n\"");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n\"");
  return text.substr(first, last - first + 1);
}

// The value after `key` up to the end of its line ("key=value" or "key : value").
std::string valueAfter(const std::string& text, const std::string& key, char separator) {
  std::size_t at = 0;
  while ((at = text.find(key, at)) != std::string::npos) {
    // Only a key at the start of a line counts; a hit inside a line is skipped and the search goes
    // on.
    if (at == 0 || text[at - 1] == '\n') {
      const auto sep = text.find(separator, at + key.size());
      const auto end = text.find('\n', at);
      // The separator must stand on the key's own line. On a last line without a newline, `end` is
      // npos: the test still holds and substr() takes the rest.
      if (sep != std::string::npos && sep < end) return trim(text.substr(sep + 1, end - sep - 1));
    }
    at += key.size();
  }
  return {};
}

}  // namespace

std::string_view toString(DeviceType type) {
  // Without a default label, compilers can warn when a new enumerator is left out here.
  switch (type) {
    case DeviceType::Handheld: return "Handheld";
    case DeviceType::Console: return "Console";
    case DeviceType::Desktop: return "Desktop";
    case DeviceType::Unknown: break;
  }
  return "Unknown";
}

std::string_view toString(GraphicsApi api) {
  switch (api) {
    case GraphicsApi::OpenGLES3: return "OpenGLES3";
    case GraphicsApi::OpenGLCore: return "OpenGLCore";
    case GraphicsApi::Null: break;
  }
  return "Null";
}

std::string SystemInfo::operatingSystem() {
  struct utsname name {};
  std::string text = ::uname(&name) == 0 ? std::string(name.sysname) + " " + name.release : "Linux";
  const std::string pretty = valueAfter(readFile("/etc/os-release"), "PRETTY_NAME", '=');
  if (!pretty.empty()) text += " (" + pretty + ")";
  return text;
}

int SystemInfo::systemMemorySizeMB() {
  const std::string total = valueAfter(readFile("/proc/meminfo"), "MemTotal", ':');
  if (total.empty()) return 0;
  // The file counts in kB and stoll stops at the unit: "16384 kB" gives 16.
  return static_cast<int>(std::stoll(total) / 1024);
}

std::string SystemInfo::processorType() {
  const std::string model = valueAfter(readFile("/proc/cpuinfo"), "model name", ':');
  return model.empty() ? std::string("Unknown") : model;
}

int SystemInfo::processorCount() {
  const unsigned count = std::thread::hardware_concurrency();
  // hardware_concurrency() may return 0 when the count is unknown.
  return count > 0 ? static_cast<int>(count) : 1;
}

std::string SystemInfo::deviceModel() {
  const std::string product = trim(readFile("/sys/class/dmi/id/product_name"));
  return product.empty() ? std::string("PC") : product;
}

std::string SystemInfo::deviceName() {
  char host[256] = {};
  // The last byte is held back and stays zero, so a name cut to fit is still terminated.
  if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return "localhost";
  return host;
}

std::string SystemInfo::deviceUniqueIdentifier() {
  // The machine id is meant to stay private: an app sees a keyed hash of it, the same on
  // every run of this app on this machine and unrelated to what another app sees.
  const std::string machineId = trim(readFile("/etc/machine-id"));
  if (machineId.empty()) return "n/a";
  const std::string_view app = platform::build::kAppIdentifier;
  unsigned char digest[EVP_MAX_MD_SIZE];
  std::size_t length = 0;
  // The machine id is the key and the app identifier the message, so another identifier gives
  // another result.
  if (EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, machineId.data(), machineId.size(),
                reinterpret_cast<const unsigned char*>(app.data()), app.size(), digest, sizeof digest,
                &length) == nullptr) {
    return "n/a";
  }
  std::string hex;
  char pair[3];
  // Uses 20 of the 32 bytes of the digest, which makes 40 hex digits; `pair` holds two digits and
  // the terminator.
  for (std::size_t i = 0; i < 20 && i < length; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

const GraphicsInfo& SystemInfo::graphics() { return g_graphics; }

void SystemInfo::setGraphics(GraphicsInfo info) { g_graphics = std::move(info); }

}  // namespace platform
