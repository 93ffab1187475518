#include "platform/runtime/CodeModuleLoader.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/types/TypeRegistry.h"

using namespace platform;

namespace {

std::vector<std::uint8_t> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t openDescriptors() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Lines of /proc/self/maps that mention `text`.
std::vector<std::string> mappingsWith(const std::string& text) {
  std::ifstream maps("/proc/self/maps");
  std::vector<std::string> lines;
  for (std::string line; std::getline(maps, line);) {
    if (line.find(text) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

struct LogLines {
  LogLines() {
    id = Log::addListener([this](const LogEntry& e) {
      std::lock_guard lock(mutex);
      lines.emplace_back(e.message);
    });
  }
  ~LogLines() { Log::removeListener(id); }
  bool has(const std::string& text) {
    std::lock_guard lock(mutex);
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  Log::ListenerId id;
  std::mutex mutex;
  std::vector<std::string> lines;
};

}  // namespace

TEST(CodeModuleLoader, LoadsFromBytesAndRegistersItsTypes) {
  const auto image = readFile(VEXIL_TEST_GREETER_MODULE);
  ASSERT_FALSE(image.empty());
  ASSERT_EQ(TypeRegistry::shared().find("VexilTest.Greeter"), nullptr);

  const std::size_t descriptorsBefore = openDescriptors();
  LogLines log;

  CodeModuleLoader::load(image, "Greeter.dll.bytes");

  EXPECT_TRUE(log.has("greeter module mapped"));  // its static initialiser called the host
  EXPECT_TRUE(CodeModuleLoader::isLoaded("Greeter.dll.bytes"));
  const auto loaded = CodeModuleLoader::loaded();
  ASSERT_FALSE(loaded.empty());
  EXPECT_EQ(loaded.back().name, "Greeter.dll.bytes");
  EXPECT_EQ(loaded.back().imageBytes, image.size());

  // Nothing on disk: the module is mapped from an anonymous memory file, whose one
  // descriptor the loader keeps.
  EXPECT_EQ(openDescriptors(), descriptorsBefore + 1);
  const auto maps = mappingsWith("vexil-module:Greeter.dll.bytes");
  ASSERT_FALSE(maps.empty());
  for (const auto& line : maps) EXPECT_NE(line.find("/memfd:"), std::string::npos) << line;

  // The registered type is a component the scene data can name.
  const TypeInfo* type = TypeRegistry::shared().find("VexilTest.Greeter");
  ASSERT_NE(type, nullptr);
  EXPECT_TRUE(TypeRegistry::shared().derivesFrom("VexilTest.Greeter", "platform.Component"));
  SceneObject* object = SceneObject::create("host");
  ASSERT_NE(object->addComponent("VexilTest.Greeter"), nullptr);
  EXPECT_EQ(object->name(), "hello from the module");  // the module's onCreate() ran
  Engine::reset();

  // A name loads once per process; the same image under another name is a module of its own
  // (mapped again, registering into the registry it is given).
  EXPECT_THROW(CodeModuleLoader::load(image, "Greeter.dll.bytes"), CodeModuleError);
  TypeRegistry local;
  CodeModuleLoader::load(image, "Greeter.Second", local);
  EXPECT_FALSE(mappingsWith("vexil-module:Greeter.Second").empty());
  EXPECT_NE(local.find("VexilTest.Greeter"), nullptr);
}

TEST(CodeModuleLoader, RefusesWhatIsNoCodeModule) {
  const std::size_t descriptorsBefore = openDescriptors();
  const auto noEntry = readFile(VEXIL_TEST_NO_ENTRY_MODULE);
  ASSERT_FALSE(noEntry.empty());
  struct Case {
    const char* name;
    std::vector<std::uint8_t> image;
  };
  std::vector<std::uint8_t> cut(noEntry.begin(), noEntry.begin() + static_cast<long>(noEntry.size() / 3));
  const Case cases[] = {
      {"Empty.dll.bytes", {}},
      {"Text.dll.bytes", {'n', 'o', 't', ' ', 'E', 'L', 'F'}},
      {"Cut.dll.bytes", cut},
      {"NoEntry.dll.bytes", noEntry},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(CodeModuleLoader::load(c.image, c.name), CodeModuleError);
    EXPECT_FALSE(CodeModuleLoader::isLoaded(c.name));
  }
  EXPECT_THROW(CodeModuleLoader::load(noEntry, ""), CodeModuleError);
  // Refused before mapping: no descriptor kept. Refused after (no registration function):
  // unmapped again, its descriptor kept so that its number never names another module.
  EXPECT_EQ(openDescriptors(), descriptorsBefore + 1);
  EXPECT_TRUE(mappingsWith("vexil-module:NoEntry").empty());
}
