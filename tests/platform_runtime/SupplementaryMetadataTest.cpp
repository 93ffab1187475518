/*
 * Checks the binary metadata format and the result of loading it for a host module. Images are
 * built and encoded, some are then damaged byte by byte, and the bytes go to the decoders or to
 * SupplementaryMetadata::load(), which answers with a result code. Hosts and loaded metadata are
 * recorded for the whole process and are not reset between tests, so each test that loads uses
 * host names of its own. Within a test the order of loads matters, because a host can be loaded
 * only once.
 */
#include "platform/runtime/SupplementaryMetadata.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/runtime/CodeModuleLoader.h"
#include "platform/runtime/MetadataImage.h"
#include "platform/types/TypeRegistry.h"

using namespace platform;
using R = MetadataLoadResult;

namespace {

// Encodes an image in one step. Encoding throws on an empty host name or entry, so such images
// cannot be made this way; malformed ones are made by changing the bytes afterwards.
std::vector<std::uint8_t> image(const std::string& host, std::vector<std::string> entries) {
  return MetadataImage{host, std::move(entries)}.encode();
}

// More than one test calls this, and the static local makes the registration happen once per
// process. "Aot.Free" and "Aot.Unknown" are left out on purpose of the cases below, which need
// hosts that nobody registered.
void registerHosts() {
  static const bool once = [] {
    SupplementaryMetadata::registerAotModule("Aot.Exact", {"std::vector<int>", "std::map<std::string,int>"});
    SupplementaryMetadata::registerAotModule("Aot.Superset", {"std::vector<int>"});
    SupplementaryMetadata::registerAotModule("Aot.Mismatch", {"std::vector<int>", "std::deque<int>"});
    SupplementaryMetadata::registerAotModule("Aot.Twice", {"A"});
    SupplementaryMetadata::registerAotModule("Aot.Symbols", {"A"});
    return true;
  }();
  (void)once;
}

}  // namespace

TEST(MetadataImage, EncodesTheDocumentedLayout) {
  const auto bytes = image("Host", {"A", "BC"});
  // The four magic bytes are followed by the version at byte 4 and a zero at byte 5. Then come the
  // host name's length in two bytes, low byte first, the name from byte 8, the entry count in four
  // bytes, and each entry as a two-byte length and its text. Here that is 8 + 4 + 4 + 3 + 4 = 23
  // bytes.
  const std::vector<std::uint8_t> expected = {'V', 'X', 'M', 'D', 1, 0, 4, 0, 'H', 'o', 's', 't', 2, 0, 0, 0,
                                              1,   0,   'A', 2,   0, 'B', 'C'};
  EXPECT_EQ(bytes, expected);
  MetadataImage back;
  ASSERT_EQ(MetadataImage::decode(bytes, back), R::Loaded);
  EXPECT_EQ(back.hostModule, "Host");
  EXPECT_EQ(back.entries, (std::vector<std::string>{"A", "BC"}));
  EXPECT_THROW(image("", {}), std::invalid_argument);
  EXPECT_THROW(image("Host", {""}), std::invalid_argument);
}

TEST(SupplementaryMetadata, EveryResultCode) {
  registerHosts();
  // Host names "Greeter.Code" is a code module loaded from bytes (into a registry of its own).
  if (!CodeModuleLoader::isLoaded("Greeter.Code")) {
    std::ifstream in(VEXIL_TEST_GREETER_MODULE, std::ios::binary);
    const std::vector<std::uint8_t> module{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    TypeRegistry local;
    CodeModuleLoader::load(module, "Greeter.Code", local);
  }
  // These helpers take the bytes by value, so "good" stays intact for the cases that follow.
  auto withVersion = [](std::vector<std::uint8_t> bytes, std::uint8_t version) {
    bytes[4] = version;
    return bytes;
  };
  auto withTail = [](std::vector<std::uint8_t> bytes) {
    bytes.push_back(0);
    return bytes;
  };
  auto cut = [](std::vector<std::uint8_t> bytes) {
    // The last entry still declares a length of 1, but its one byte is gone.
    bytes.resize(bytes.size() - 1);
    return bytes;
  };
  auto withCount = [](std::vector<std::uint8_t> bytes, std::uint8_t high) {
    // Index 19 is the highest byte of the count, as the low byte comes first. With 0x7F there, a
    // count of 1 becomes 0x7F000001, over two billion entries, which must be refused from the size
    // of the data.
    bytes[8 + 8 + 3] = high;  // "Aot.Free" is 8 bytes: the count's top byte
    return bytes;
  };
  std::vector<std::uint8_t> nulInName = image("Aot.Free", {"A"});
  // The name starts at byte 8, so this replaces its second character and leaves the length as it
  // was.
  nulInName[9] = 0;
  const auto good = image("Aot.Free", {"A"});

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    MetadataMode mode;
    R expected;
  };
  // The damaged images name "Aot.Free", which is not registered, yet expect BadImage or
  // NotImplemented and not NoMatchingAotModule: the format is checked before the host is looked
  // up, and so is the mode. The cases run in order against shared state, so the "Aot.Twice" rows
  // must keep their places: first load, second load, then the malformed ones.
  const Case cases[] = {
      {"exact fit, any order", image("Aot.Exact", {"std::map<std::string,int>", "std::vector<int>"}), MetadataMode::Exact,
       R::Loaded},
      {"superset with more entries", image("Aot.Superset", {"std::vector<int>", "std::vector<long>"}), MetadataMode::Superset,
       R::Loaded},
      {"empty bytes (a module that did not decrypt)", {}, MetadataMode::Superset, R::BadImage},
      {"wrong magic", {'M', 'Z', 0, 0, 1, 0}, MetadataMode::Superset, R::BadImage},
      {"version 0", withVersion(good, 0), MetadataMode::Superset, R::BadImage},
      {"cut short", cut(good), MetadataMode::Superset, R::BadImage},
      {"bytes after the last entry", withTail(good), MetadataMode::Superset, R::BadImage},
      {"a count beyond the data", withCount(good, 0x7F), MetadataMode::Superset, R::BadImage},
      {"NUL in the host name", nulInName, MetadataMode::Superset, R::BadImage},
      {"an entry twice", image("Aot.Free", {"A", "A"}), MetadataMode::Superset, R::BadImage},
      {"a later format", withVersion(good, 2), MetadataMode::Superset, R::NotImplemented},
      {"unknown host module", image("Aot.Unknown", {"A"}), MetadataMode::Superset, R::NoMatchingAotModule},
      {"exact mode, more entries", image("Aot.Mismatch", {"std::vector<int>", "std::deque<int>", "X"}), MetadataMode::Exact,
       R::NoMatchingAotModule},
      {"exact mode, fewer entries", image("Aot.Mismatch", {"std::vector<int>"}), MetadataMode::Exact,
       R::NoMatchingAotModule},
      {"exact mode, as many entries but one other", image("Aot.Mismatch", {"std::vector<int>", "X"}), MetadataMode::Exact,
       R::NoMatchingAotModule},
      {"superset mode, an entry missing", image("Aot.Mismatch", {"std::vector<int>"}), MetadataMode::Superset,
       R::NoMatchingAotModule},
      {"superset over a code module", image("Greeter.Code", {"A"}), MetadataMode::Superset,
       R::SupersetNeedsAotModule},
      {"exact over a code module", image("Greeter.Code", {"A"}), MetadataMode::Exact, R::NoMatchingAotModule},
      {"first load", image("Aot.Twice", {"A"}), MetadataMode::Superset, R::Loaded},
      {"second load of the same host", image("Aot.Twice", {"A", "B"}), MetadataMode::Superset, R::AlreadyLoaded},
      // A loaded host does not excuse a malformed image.
      {"an entry twice, host loaded", image("Aot.Twice", {"A", "B", "A"}), MetadataMode::Superset, R::BadImage},
      {"cut short, host loaded", cut(image("Aot.Twice", {"A"})), MetadataMode::Superset, R::BadImage},
      {"mode 2", image("Aot.Free", {"A"}), static_cast<MetadataMode>(2), R::InvalidMode},
      {"mode -1", image("Aot.Free", {"A"}), static_cast<MetadataMode>(-1), R::InvalidMode},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SupplementaryMetadata::load(c.bytes, c.mode), c.expected);
  }

  const auto loaded = SupplementaryMetadata::loaded();
  // Three cases expect Loaded, and they are listed in the order they were loaded. The count also
  // needs a process where nothing was loaded before this test.
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_EQ(loaded[0].hostModule, "Aot.Exact");
  EXPECT_EQ(loaded[0].mode, MetadataMode::Exact);
  EXPECT_EQ(loaded[1].hostModule, "Aot.Superset");
  EXPECT_EQ(loaded[1].entries, (std::vector<std::string>{"std::vector<int>", "std::vector<long>"}));
  EXPECT_EQ(loaded[2].hostModule, "Aot.Twice");
  EXPECT_EQ(loaded[2].entries, (std::vector<std::string>{"A"}));  // the refused second image changed nothing
  EXPECT_FALSE(SupplementaryMetadata::isLoaded("Aot.Mismatch"));
}

TEST(SupplementaryMetadata, DebugSymbols) {
  registerHosts();
  const MetadataImage symbols{"Aot.Symbols", {"A"}};
  const MetadataImage other{"Aot.Other", {"A"}};
  const auto bytes = symbols.encode();
  EXPECT_EQ(SupplementaryMetadata::load(bytes, MetadataMode::Superset, std::vector<std::uint8_t>{1, 2, 3}),
            R::BadDebugSymbols);
  EXPECT_EQ(SupplementaryMetadata::load(bytes, MetadataMode::Superset, other.encodeDebugSymbols()), R::BadDebugSymbols);
  EXPECT_EQ(SupplementaryMetadata::load(bytes, MetadataMode::Superset, bytes), R::BadDebugSymbols);  // an image, not symbols
  // Bad symbols refuse the whole load. Had one of the three calls above recorded the host, the
  // good load below would return AlreadyLoaded.
  EXPECT_FALSE(SupplementaryMetadata::isLoaded("Aot.Symbols"));
  const std::vector<std::uint8_t> content = {9, 9, 9};
  EXPECT_EQ(SupplementaryMetadata::load(bytes, MetadataMode::Superset, symbols.encodeDebugSymbols(content)), R::Loaded);
  // Once loaded, wrong symbols are still reported as such.
  EXPECT_EQ(SupplementaryMetadata::load(bytes, MetadataMode::Superset, other.encodeDebugSymbols()), R::BadDebugSymbols);
  // Symbols without content are accepted too, and only when they match does the answer get as far
  // as AlreadyLoaded.
  EXPECT_EQ(SupplementaryMetadata::load(bytes, MetadataMode::Superset, symbols.encodeDebugSymbols()), R::AlreadyLoaded);
}

TEST(MetadataImageView, ReadsInPlaceAndLooksUpEveryEntry) {
  MetadataImage many{"Host", {}};
  for (int i = 0; i < 5000; ++i) many.entries.push_back("std::vector<Game::Item" + std::to_string(i) + ">");
  const auto bytes = many.encode();
  // The view reads from the encoded bytes in place, so "bytes" has to stay alive as long as the
  // view is used.
  MetadataImageView view;
  ASSERT_EQ(MetadataImageView::decode(bytes, view), R::Loaded);
  EXPECT_EQ(view.hostModule(), "Host");
  ASSERT_EQ(view.entries().size(), many.entries.size());
  for (std::size_t i = 0; i < many.entries.size(); ++i) {
    ASSERT_EQ(view.entries()[i], many.entries[i]);
    ASSERT_TRUE(view.contains(many.entries[i]));
  }
  // The entries are numbered 0 to 4999, so 5000 is the first that is absent.
  EXPECT_FALSE(view.contains("std::vector<Game::Item5000>"));
  // This is the beginning of many entries but equal to none: a lookup must compare whole entries,
  // not prefixes.
  EXPECT_FALSE(view.contains("std::vector<Game::Item1"));
  EXPECT_FALSE(view.contains(""));

  MetadataImageView none;
  // An image with no entries is valid, and a lookup in it finds nothing.
  ASSERT_EQ(MetadataImageView::decode(MetadataImage{"Host", {}}.encode(), none), R::Loaded);
  EXPECT_TRUE(none.entries().empty());
  EXPECT_FALSE(none.contains("A"));

  // The copy lands at index 5000 and its twin is at 1234, so a check that compared only neighbours
  // would miss it.
  many.entries.push_back(many.entries[1234]);  // far from its first place
  MetadataImage back;
  EXPECT_EQ(MetadataImage::decode(many.encode(), back), R::BadImage);
  EXPECT_TRUE(back.entries.empty());  // a refused image leaves the output as it was
}

TEST(SupplementaryMetadata, ResultNames) {
  const std::pair<R, const char*> names[] = {
      {R::Loaded, "Loaded"},
      {R::BadImage, "BadImage"},
      {R::NotImplemented, "NotImplemented"},
      {R::NoMatchingAotModule, "NoMatchingAotModule"},
      {R::SupersetNeedsAotModule, "SupersetNeedsAotModule"},
      {R::AlreadyLoaded, "AlreadyLoaded"},
      {R::InvalidMode, "InvalidMode"},
      {R::BadDebugSymbols, "BadDebugSymbols"},
  };
  // The position in the table is the expected numeric code, so adding or moving an enumerator
  // between these values fails here.
  for (int code = 0; code < 8; ++code) {
    EXPECT_EQ(static_cast<int>(names[code].first), code);
    EXPECT_EQ(toString(names[code].first), names[code].second);
  }
  // 8 is one past the last code; a value outside the enum still gets a name.
  EXPECT_EQ(toString(static_cast<R>(8)), "Unknown");
}
