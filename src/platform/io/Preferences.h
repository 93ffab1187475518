// Preferences: a small key-value store in SQLite under the persistent data folder
// ("Preferences.sqlite"), in WAL mode: every set is its own committed transaction, so a crash
// loses nothing that was set before it. A key holds one kind (int, float or text); a get of
// another kind gives the default. Opened on first use. Safe from any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class Preferences {
 public:
  static int getInt(std::string_view key, int defaultValue = 0);
  static void setInt(std::string_view key, int value);
  static float getFloat(std::string_view key, float defaultValue = 0);
  static void setFloat(std::string_view key, float value);
  static std::string getString(std::string_view key, std::string_view defaultValue = {});
  static void setString(std::string_view key, std::string_view value);
  static bool hasKey(std::string_view key);
  static void deleteKey(std::string_view key);
  static void deleteAll();
  // Makes everything set so far durable in the main database file (a WAL checkpoint).
  static void save();

  // Opens the store at `file` (closing the one open); the default is
  // persistentDataFolder()/"Preferences.sqlite". Throws std::runtime_error when it cannot.
  static void open(const std::filesystem::path& file);
  static void close();
  static std::filesystem::path path();
};

}  // namespace platform
