// HotPlatform: platform helpers for the downloaded code: the platform folder name, DES
// decryption of Base64 text with a key of the caller's, and MD5 texts of digests and files.
// No shared state: any thread may call.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "patchway/PatchwayX.h"
#include "vexil/BuildSettings.h"

namespace Vexil {

class HotPlatform {
 public:
  HotPlatform() = delete;

  static constexpr const char* versionTxt = "version.txt";
  static constexpr const char* versionCheck = "versionCheck";
  static constexpr const char* loginServer = "loginServer";
  // A host on the private network (HTTP, port 80); a setting of the build.
  static constexpr const char* remoteIP = vexil::build::kHotRemoteIP;

  // "Windows", "iOS" or "Android" for the running platform (the desktop stands in for
  // Android, as it does for the update package, whose own name for iOS is "IOS"). Throws
  // std::runtime_error("Not Support Platform AOT") on any other platform.
  static std::string GetPlatformPath();
  static std::string GetPlatformPath(Patchway::Runtime::PatchwayPlatform platform);

  // The text DES-CBC-PKCS7 encrypted from UTF-16LE text into `str` (Base64), under the UTF-16LE
  // bytes of `encryptKey` as key and vector: so the key is 4 characters. A key of another size
  // or padding that does not check out raises std::runtime_error with the cipher's message;
  // text that is not Base64 raises platform::Base64Error. A trailing odd byte of the plain
  // bytes reads as U+FFFD.
  static std::string ToDecrypt(std::string_view encryptKey, std::string_view str);

  // Each byte as two lower-case hexadecimal digits, no separators.
  static std::string FormatMD5(std::span<const std::uint8_t> data);
  // MD5 of the file's bytes as 32 lower-case hexadecimal digits; "" when there is no such file.
  // Never throws: a read error is logged ("computeMd5 err:" + why) and gives "".
  static std::string computeMd5(const std::filesystem::path& filename);
};

}  // namespace Vexil
