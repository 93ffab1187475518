#include "hotfix/HotPlatform.h"

#include <stdexcept>
#include <system_error>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Des.h"
#include "platform/crypto/Md5.h"
#include "platform/log/Log.h"
#include "platform/text/Utf16.h"

namespace Vexil {

using Patchway::Runtime::PatchwayPlatform;

std::string HotPlatform::GetPlatformPath() { return GetPlatformPath(Patchway::Runtime::PatchwayX::RunningPlatform()); }

std::string HotPlatform::GetPlatformPath(PatchwayPlatform platform) {
  switch (platform) {
    case PatchwayPlatform::WindowsPlayer:
      return "Windows";
    case PatchwayPlatform::IPhonePlayer:
      return "iOS";
    case PatchwayPlatform::Android:
      return "Android";
    case PatchwayPlatform::Other:
      break;
  }
  throw std::runtime_error("Not Support Platform AOT");
}

std::string HotPlatform::ToDecrypt(std::string_view encryptKey, std::string_view str) {
  const std::vector<std::uint8_t> key = platform::utf16::toLittleEndian(platform::utf16::fromUtf8(encryptKey));
  const std::vector<std::uint8_t> cipher = platform::Base64::decode(str);
  std::vector<std::uint8_t> plain;
  try {
    plain = platform::Des::decryptCbc(cipher, key, key);
  } catch (const platform::CryptoError& error) {
    throw std::runtime_error(error.what());
  }
  return platform::utf16::fromLittleEndian(plain);
}

std::string HotPlatform::FormatMD5(std::span<const std::uint8_t> data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(data.size() * 2);
  for (std::uint8_t byte : data) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

std::string HotPlatform::computeMd5(const std::filesystem::path& filename) {
  // Only regular files (links followed): a folder has no bytes, and a pipe could block for ever.
  std::error_code missing;
  if (!std::filesystem::is_regular_file(filename, missing)) return "";
  std::string result;
  try {
    platform::Md5 md5;
    md5.updateFile(filename);  // closes the file in every case
    const platform::Md5::Digest digest = md5.finish();
    result = FormatMD5(digest);
  } catch (const std::exception& error) {
    platform::Log::write(platform::LogLevel::Log, std::string("computeMd5 err:") + error.what());
  }
  return result;
}

}  // namespace Vexil
