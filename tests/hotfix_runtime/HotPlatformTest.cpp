// The platform helpers: folder names per platform, DES decryption of Base64 text against what
// openssl makes of the same text here, and MD5 texts of digests and files.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "hotfix/HotPlatform.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Des.h"
#include "platform/crypto/Md5.h"
#include "platform/text/Utf16.h"
#include "platform_net/DevServerFixture.h"
#include "support/LogRecorder.h"

namespace {

namespace fs = std::filesystem;
using Patchway::Runtime::PatchwayPlatform;
using Vexil::HotPlatform;

std::string hexOf(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (std::uint8_t b : bytes) hex += {kDigits[b >> 4], kDigits[b & 0xF]};
  return hex;
}

// What `openssl enc -des-cbc` writes for `plain` (Base64, one line) under `key` as key and vector.
std::string opensslDesCbc(const fs::path& plain, const std::vector<std::uint8_t>& key) {
  const std::string command = "openssl enc -des-cbc -provider legacy -provider default -K " + hexOf(key) + " -iv " +
                              hexOf(key) + " -base64 -A -in '" + plain.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) throw std::runtime_error("cannot run openssl");
  std::string out;
  std::array<char, 256> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) out.append(buffer.data(), n);
  return out;
}

std::vector<std::uint8_t> utf16le(std::string_view text) {
  return platform::utf16::toLittleEndian(platform::utf16::fromUtf8(text));
}

TEST(HotPlatformTest, PlatformFolderNamesUseiOSAndRefuseOtherPlatforms) {
  EXPECT_EQ(HotPlatform::GetPlatformPath(PatchwayPlatform::WindowsPlayer), "Windows");
  EXPECT_EQ(HotPlatform::GetPlatformPath(PatchwayPlatform::IPhonePlayer), "iOS");
  EXPECT_EQ(HotPlatform::GetPlatformPath(PatchwayPlatform::Android), "Android");
  EXPECT_EQ(HotPlatform::GetPlatformPath(), "Android");  // the desktop stands in for Android
  try {
    HotPlatform::GetPlatformPath(PatchwayPlatform::Other);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Not Support Platform AOT");
  }
  EXPECT_EQ(std::string(HotPlatform::versionTxt), "version.txt");
  EXPECT_EQ(std::string(HotPlatform::remoteIP), vexil::build::kHotRemoteIP);
}

TEST(HotPlatformTest, DecryptsWhatOpensslEncryptsFromUtf16TextUnderTheKeyAsKeyAndVector) {
  devtest::TempFolder folder;
  for (const std::string text : {"loginServer=127.0.0.1:9000", "热更新配置 v2", "", "exactly8"}) {
    SCOPED_TRACE(text);
    const std::string key = "Vx9!";
    const fs::path plain = folder.path() / "plain.bin";
    const std::vector<std::uint8_t> bytes = utf16le(text);
    std::ofstream(plain, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    const std::string base64 = opensslDesCbc(plain, utf16le(key));
    ASSERT_FALSE(base64.empty());
    EXPECT_EQ(HotPlatform::ToDecrypt(key, base64), text);
  }
}

TEST(HotPlatformTest, DecryptionFailuresKeepTheirMessages) {
  const std::vector<std::uint8_t> key = utf16le("Vx9!");
  const std::string cipher = platform::Base64::encode(platform::Des::encryptCbc(utf16le("secret"), key, key));

  // A key of the wrong size: the cipher's message, raised again as a plain error.
  for (const std::string badKey : {"Vx9", "Vx9!!"}) {
    SCOPED_TRACE(badKey);
    const std::vector<std::uint8_t> badBytes = utf16le(badKey);
    std::string cipherMessage;
    try {
      platform::Des::decryptCbc(platform::Base64::decode(cipher), badBytes, badBytes);
    } catch (const platform::CryptoError& error) {
      cipherMessage = error.what();
    }
    ASSERT_FALSE(cipherMessage.empty());
    try {
      HotPlatform::ToDecrypt(badKey, cipher);
      ADD_FAILURE() << "no error";
    } catch (const platform::CryptoError&) {
      ADD_FAILURE() << "the cipher's own error type";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), cipherMessage);
    }
  }
  // Another key of the right size (not one that differs only in the parity bits DES ignores):
  // the padding does not check out.
  EXPECT_THROW(HotPlatform::ToDecrypt("Kq3#", cipher), std::runtime_error);
  // Not Base64: the decoder's own error.
  EXPECT_THROW(HotPlatform::ToDecrypt("Vx9!", "not base64!"), platform::Base64Error);
  // An odd number of plain bytes: the last one reads as U+FFFD, nothing past the buffer.
  const std::vector<std::uint8_t> odd = {'O', 0, 'K', 0, '!'};
  EXPECT_EQ(HotPlatform::ToDecrypt("Vx9!", platform::Base64::encode(platform::Des::encryptCbc(odd, key, key))),
            "OK\xEF\xBF\xBD");
}

TEST(HotPlatformTest, Md5TextsOfDigestsAndFiles) {
  devtest::TempFolder folder;
  const fs::path empty = folder.write("empty.bin", "");
  const fs::path abc = folder.write("abc.txt", "abc");
  const std::string emptyMd5 = "d41d8cd98f00b204e9800998ecf8427e";
  EXPECT_EQ(HotPlatform::FormatMD5(platform::Md5::of({})), emptyMd5);
  EXPECT_EQ(HotPlatform::FormatMD5(std::vector<std::uint8_t>{0x00, 0x0f, 0xa0, 0xff}), "000fa0ff");
  EXPECT_EQ(HotPlatform::computeMd5(empty), emptyMd5);
  EXPECT_EQ(HotPlatform::computeMd5(abc), "900150983cd24fb0d6963f7d28e17f72");

  testsupport::LogRecorder log;
  EXPECT_EQ(HotPlatform::computeMd5(folder.path() / "missing.bin"), "");
  EXPECT_EQ(HotPlatform::computeMd5(folder.path()), "");  // a folder is no file
  EXPECT_TRUE(log.all().empty());
  // A file that exists and cannot be read (this process's memory at address 0): logged, "".
  EXPECT_EQ(HotPlatform::computeMd5("/proc/self/mem"), "");
  const auto lines = log.lines(platform::LogLevel::Log, "computeMd5 err:");
  ASSERT_EQ(lines.size(), 1u);
}

}  // namespace
