// The bundle reader against malformed input: every fault fails the load with a BundleError
// naming it, from memory and from a file, and never reads outside the data (ASan/UBSan
// watch that). Also the case-insensitive path mapping the reader uses.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "BundleTestSupport.h"
#include "platform/bundles/AssetPath.h"
#include "platform/bundles/BundleWriter.h"
#include "platform/log/Log.h"

namespace {
using namespace platform;
using bundletest::EngineTest;
using Bytes = std::vector<std::byte>;

// Two entries: "a/one.txt" then "b/two.txt"; the first TOC entry starts at 16.
Bytes validBundle() {
  // Both paths are nine bytes long, so a case can overwrite one with another path of nine bytes
  // and leave the length field right. With a 24-byte fixed part per entry, entry 0 spans bytes 16
  // to 48, entry 1 spans 49 to 81, and the table ends at 82.
  BundleWriter writer;
  writer.add(AssetKind::Text, "a/one.txt", std::string_view("first"));
  writer.add(AssetKind::Text, "b/two.txt", std::string_view("second payload"));
  return writer.bytes();
}

// Overwrites width bytes in place, lowest byte first: put(b, 4, 2, 2) stores 02 00 at offsets 4
// and 5. Nothing checks the range, so at + width must stay within the buffer.
void put(Bytes& bytes, std::size_t at, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
}

constexpr std::size_t kEntry0 = kBundleHeaderSize;                                  // first TOC entry
// The 9 is the length of the first path, so this comes to 16 + 24 + 9 = 49. Changing that path in
// validBundle() means changing this number too, or the cases will damage the wrong bytes.
constexpr std::size_t kEntry1 = kBundleHeaderSize + kTocEntryFixedSize + 9;         // after "a/one.txt"

// One way to damage a good bundle. Both tests run the same list, once from memory and once through
// a file.
struct Malformed {
  const char* name;
  // Edits a fresh copy of validBundle() in place and may also shrink or clear it.
  std::function<void(Bytes&)> corrupt;
  const char* message;  // part of the error text
};

const std::vector<Malformed>& malformedCases() {
  // The offsets used below are 4 for the version, 8 for the entry count and 12 for the table size;
  // within an entry they are 0 for the kind, 4 for the path length, 8 for the payload offset and
  // 16 for the payload length. In the swallowing case the first path claims 9 + 24 = 33 bytes, so
  // entry 0 ends at 16 + 24 + 33 = 73. That leaves 9 of the table's 82 bytes, too few for another
  // fixed part, and so the error names entry 1.
  static const std::vector<Malformed> cases = {
      {"empty file", [](Bytes& b) { b.clear(); }, "empty file"},
      {"shorter than a header", [](Bytes& b) { b.resize(10); }, "too short"},
      {"bad magic", [](Bytes& b) { b[0] = std::byte{'P'}; }, "bad magic"},
      {"unknown version", [](Bytes& b) { put(b, 4, 2, 2); }, "format version 2"},
      {"TOC past the end", [](Bytes& b) { put(b, 12, 0xFFFFFFFF, 4); }, "table of contents runs past"},
      {"huge entry count", [](Bytes& b) { put(b, 8, 0xFFFFFFFF, 4); }, "entry count does not fit"},
      {"path swallows the next entry", [](Bytes& b) { put(b, kEntry0 + 4, 9 + 24, 4); },
       "entry 1: runs past the table"},
      {"unknown kind", [](Bytes& b) { b[kEntry1] = std::byte{9}; }, "entry 1: unknown asset kind 9"},
      {"empty path", [](Bytes& b) { put(b, kEntry0 + 4, 0, 4); }, "entry 0: empty asset path"},
      {"huge path length", [](Bytes& b) { put(b, kEntry0 + 4, 0xFFFFFFF0, 4); }, "path runs past"},
      {"payload offset past the end", [](Bytes& b) { put(b, kEntry1 + 8, b.size() + 1, 8); }, "payload offset"},
      {"payload inside the header", [](Bytes& b) { put(b, kEntry0 + 8, 4, 8); }, "payload offset"},
      {"huge payload length",
       [](Bytes& b) { put(b, kEntry1 + 16, std::numeric_limits<std::uint64_t>::max(), 8); }, "payload runs past"},
      {"offset plus length wraps around",
       [](Bytes& b) {
         // The offset alone is still inside the data, so the fault can only be found by looking at
         // the length as well.
         put(b, kEntry1 + 8, b.size() - 1, 8);
         // Offset plus length is the 64-bit maximum plus 2, which wraps to 1. A reader that
         // compared that sum with the buffer size would accept the entry.
         put(b, kEntry1 + 16, std::numeric_limits<std::uint64_t>::max() - b.size() + 3, 8);
       },
       "payload runs past"},
      {"truncated payloads", [](Bytes& b) { b.resize(b.size() - 3); }, "entry 1: payload runs past"},
      {"truncated TOC", [](Bytes& b) { b.resize(kEntry1 + 4); }, "table of contents runs past"},
      {"paths equal but for case",
       [](Bytes& b) { std::memcpy(b.data() + kEntry1 + kTocEntryFixedSize, "A/ONE.TXT", 9); }, "duplicate asset path"},
  };
  return cases;
}

class BundleFormatTest : public EngineTest {};

TEST_F(BundleFormatTest, MalformedBytesFailTheLoadWithTheirReason) {
  // Shows that the undamaged bytes load, so a failure below comes from the damage and not from the
  // base bundle. Unloading it here also keeps it out of the final check for loaded bundles.
  ASSERT_NO_THROW(AssetBundle::loadFromMemory(validBundle())->unload(true));  // the base case loads
  for (const Malformed& c : malformedCases()) {
    SCOPED_TRACE(c.name);
    Bytes bytes = validBundle();
    c.corrupt(bytes);
    try {
      AssetBundle::loadFromMemory(std::span<const std::byte>(bytes));
      // Reached only when the load did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "loaded";
    } catch (const BundleError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  // A load that throws must not leave a half-built bundle registered.
  EXPECT_TRUE(AssetBundle::loadedBundles().empty());
}

TEST_F(BundleFormatTest, MalformedFilesFailTheLoadNamingTheFile) {
  bundletest::TempFolder folder;
  for (const Malformed& c : malformedCases()) {
    SCOPED_TRACE(c.name);
    Bytes bytes = validBundle();
    c.corrupt(bytes);
    const auto file = folder / "bad.ab";
    // Each case reuses the same file name. writeFile truncates the old content, so a short case
    // has no tail left over from a longer one before it.
    bundletest::writeFile(file, bytes);
    try {
      AssetBundle::loadFromFile(file);
      ADD_FAILURE() << "loaded";
    } catch (const BundleError& error) {
      const std::string text = error.what();
      // Unlike a load from memory, the error must also carry the path, next to the same reason
      // text.
      EXPECT_NE(text.find(file.string()), std::string::npos) << text;
      EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
  }
  EXPECT_THROW(AssetBundle::loadFromFile(folder / "missing.ab"), BundleError);
  EXPECT_THROW(AssetBundle::loadFromFile(folder.path()), BundleError);  // a folder
}

// The container is well formed here and only the payloads are bad, so the bundle itself loads and
// the fault shows when an asset is asked for.
TEST_F(BundleFormatTest, UndecodablePayloadsGiveNoAssetAndLogWhy) {
  BundleWriter writer;
  // This payload begins with a full PNG signature, so the decoder has to fail on what follows it;
  // the next one already fails at the signature.
  writer.add(AssetKind::Texture, "bad.png", std::string_view("\x89PNG\r\n\x1a\n truncated"));
  writer.add(AssetKind::Texture, "notpng.png", std::string_view("GIF89a"));
  // Valid JSON with a number where the shader name belongs, whereas the prefab after it does not
  // parse at all.
  writer.add(AssetKind::Material, "bad.mat.json", std::string_view(R"({"shader": 5})"));
  writer.add(AssetKind::ObjectTemplate, "bad.prefab.json", std::string_view("{not json"));
  AssetBundle* bundle = AssetBundle::loadFromMemory(std::span<const std::byte>(writer.bytes()));
  std::vector<std::string> errors;
  const auto id = Log::addListener([&](const LogEntry& e) {
    if (e.level == LogLevel::Error) errors.emplace_back(e.message);
  });
  for (const char* path : {"bad.png", "notpng.png", "bad.mat.json", "bad.prefab.json"}) {
    SCOPED_TRACE(path);
    // Emptied for each path, so the count of one below belongs to this load alone.
    errors.clear();
    EXPECT_EQ(bundle->loadAsset(path), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
  }
  Log::removeListener(id);
}

TEST(AssetPath, LowerCasesWithTheSimpleMapping) {
  // Some results are shorter than their input: two bytes become one for the dotted I, and three
  // become two for the capital sharp s. Literals are split where a letter that is also a hex digit
  // follows an escape, since the escape would otherwise take it in.
  const std::pair<const char*, const char*> cases[] = {
      {"UI/Logo.PNG", "ui/logo.png"},
      {"\xC3\x80\xC3\x89\xC3\x8E", "\xC3\xA0\xC3\xA9\xC3\xAE"},  // ÀÉÎ -> àéî
      {"\xC4\xB0", "i"},                                        // İ -> i (one code point, no dot above)
      {"\xCE\xA3\xCE\x91\xCE\xA3", "\xCF\x83\xCE\xB1\xCF\x83"},  // ΣΑΣ -> σασ (no final-sigma rule)
      {"Stra\xC3\x9F" "e", "stra\xC3\x9F" "e"},                  // ß has no lower-case change
      {"\xE1\xBA\x9E", "\xC3\x9F"},                              // ẞ -> ß
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},                  // Deseret, outside the BMP
      {"\xFF\xFE" "A\xC3", "\xFF\xFE" "a\xC3"},                  // broken UTF-8 kept byte for byte
      {"\xE4\xB8\xAD\xE6\x96\x87/A.txt", "\xE4\xB8\xAD\xE6\x96\x87/a.txt"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(lowerAssetPath(in), out) << in;
}

}  // namespace
