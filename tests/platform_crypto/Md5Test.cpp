/*
 * Checks that MD5 gives the same digest whether a message arrives as one array, as a file or in
 * pieces, and that an unreadable path raises. Files are written to a temporary folder that lives
 * as long as the test's TempDir object.
 */
#include "platform/crypto/Md5.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform_crypto/Hex.h"

using namespace platform;
using crypto_test::bytesOf;

namespace {

// RFC 1321 appendix A.5, plus the million-"a" message.
const std::pair<std::string, const char*> kKnownAnswers[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
};

class TempDir {
 public:
  TempDir() {
    // A writable array, since mkdtemp replaces the X characters in place with the name it picked.
    char pattern[] = "/tmp/vexil-md5-XXXXXX";
    m_path = ::mkdtemp(pattern);
  }
  // Removes the folder with its contents, so a test need not delete what it wrote.
  ~TempDir() { std::filesystem::remove_all(m_path); }
  std::filesystem::path write(const std::string& name, const std::string& content) const {
    auto path = m_path / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when its path is returned. Writing the same name again replaces the old
    // content.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace

TEST(Md5, KnownAnswersOfBytesFilesAndPieces) {
  TempDir dir;
  Md5 reused;  // one object across every message, as the hashing pass uses it
  for (const auto& [message, digest] : kKnownAnswers) {
    SCOPED_TRACE(message.substr(0, 20));
    const auto bytes = bytesOf(message);
    EXPECT_EQ(Md5::toHex(Md5::of(bytes)), digest);
    // The million-byte file spans several reads of the streaming buffer.
    EXPECT_EQ(Md5::toHex(Md5::ofFile(dir.write("m.bin", message))), digest);
    // Fed in uneven pieces.
    std::span<const std::uint8_t> rest(bytes);
    // Pieces of 1, 4, 13, 40 and so on, the last cut to what is left: 80 bytes arrive as 1, 4, 13,
    // 40 and 22, so the 64-byte block boundary falls inside a piece.
    for (std::size_t n = 1; !rest.empty(); n = n * 3 + 1) {
      const auto piece = rest.first(std::min(n, rest.size()));
      reused.update(piece);
      rest = rest.subspan(piece.size());
    }
    // finish() must also leave the object ready for the next message, because the loop never
    // resets it.
    EXPECT_EQ(Md5::toHex(reused.finish()), digest);
  }
}

TEST(Md5, FileBytesMatchArrayBytes) {
  TempDir dir;
  // A fixed seed repeats the same content in each run.
  std::mt19937 random(7);
  // The extra 17 bytes keep the length from being a multiple of 256 KiB, so the end of the file is
  // not on a round boundary.
  std::string content(3 * 256 * 1024 + 17, '\0');
  for (auto& c : content) c = static_cast<char>(random());
  EXPECT_EQ(Md5::ofFile(dir.write("r.bin", content)), Md5::of(bytesOf(content)));
}

TEST(Md5, UnreadableFileRaises) {
  TempDir dir;
  EXPECT_THROW(Md5::ofFile(dir.path() / "missing.bin"), std::filesystem::filesystem_error);
  // A folder does exist, so testing for existence would not be enough to refuse it.
  EXPECT_THROW(Md5::ofFile(dir.path()), std::filesystem::filesystem_error);  // a folder
}
