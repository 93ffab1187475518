#include "platform/io/Preferences.h"

#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

#include "platform/io/AppFolders.h"
#include "platform/io/Files.h"

namespace platform {

namespace {

enum Kind { KindInt = 1, KindFloat = 2, KindString = 3 };

class Store {
 public:
  std::mutex mutex;

  ~Store() { close(); }

  void open(const std::filesystem::path& file) {
    close();
    if (file.has_parent_path()) Files::createFolders(file.parent_path());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
      sqlite3_close(db);
      throw std::runtime_error("Cannot open preferences '" + file.string() + "': " + message);
    }
    m_db = db;
    m_path = file;
    // WAL: a crash leaves the last committed state; FULL: each commit survives power loss too.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    m_get = prepare("SELECT kind, value FROM prefs WHERE key = ?1");
    m_set = prepare(
        "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    m_delete = prepare("DELETE FROM prefs WHERE key = ?1");
  }

  void close() {
    for (sqlite3_stmt** s : {&m_get, &m_set, &m_delete}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
  }

  void ensureOpen() {
    if (!m_db) open(AppFolders::persistentDataFolder() / "Preferences.sqlite");
  }

  // Runs `read` on the row of `key` when it has kind `kind`; false otherwise.
  template <class Read>
  bool get(std::string_view key, int kind, Read&& read) {
    ensureOpen();
    sqlite3_reset(m_get);
    sqlite3_bind_text(m_get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool found = false;
    if (sqlite3_step(m_get) == SQLITE_ROW && (kind == 0 || sqlite3_column_int(m_get, 0) == kind)) {
      read(m_get);
      found = true;
    }
    sqlite3_reset(m_get);
    sqlite3_clear_bindings(m_get);
    return found;
  }

  template <class Bind>
  void set(std::string_view key, int kind, Bind&& bind) {
    ensureOpen();
    sqlite3_reset(m_set);
    sqlite3_bind_text(m_set, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(m_set, 2, kind);
    bind(m_set);
    const int rc = sqlite3_step(m_set);
    sqlite3_reset(m_set);
    sqlite3_clear_bindings(m_set);
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("Cannot store a preference: ") + sqlite3_errmsg(m_db));
  }

  void remove(std::string_view key) {
    ensureOpen();
    sqlite3_reset(m_delete);
    sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(m_delete);
    sqlite3_reset(m_delete);
    sqlite3_clear_bindings(m_delete);
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("Cannot delete a preference: ") + sqlite3_errmsg(m_db));
  }

  void exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw std::runtime_error("Preferences: " + message);
    }
  }

  void checkpoint() {
    ensureOpen();
    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
  }

  std::filesystem::path path() const { return m_path; }

 private:
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("Preferences: ") + sqlite3_errmsg(m_db));
    }
    return stmt;
  }

  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_get = nullptr;
  sqlite3_stmt* m_set = nullptr;
  sqlite3_stmt* m_delete = nullptr;
  std::filesystem::path m_path;
};

Store& store() {
  static Store s;
  return s;
}

}  // namespace

int Preferences::getInt(std::string_view key, int defaultValue) {
  std::lock_guard lock(store().mutex);
  int out = defaultValue;
  store().get(key, KindInt, [&](sqlite3_stmt* row) { out = sqlite3_column_int(row, 1); });
  return out;
}

void Preferences::setInt(std::string_view key, int value) {
  std::lock_guard lock(store().mutex);
  store().set(key, KindInt, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

float Preferences::getFloat(std::string_view key, float defaultValue) {
  std::lock_guard lock(store().mutex);
  float out = defaultValue;
  store().get(key, KindFloat, [&](sqlite3_stmt* row) { out = static_cast<float>(sqlite3_column_double(row, 1)); });
  return out;
}

void Preferences::setFloat(std::string_view key, float value) {
  std::lock_guard lock(store().mutex);
  store().set(key, KindFloat, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard lock(store().mutex);
  std::string out(defaultValue);
  store().get(key, KindString, [&](sqlite3_stmt* row) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    out.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
  });
  return out;
}

void Preferences::setString(std::string_view key, std::string_view value) {
  std::lock_guard lock(store().mutex);
  store().set(key, KindString, [&](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

bool Preferences::hasKey(std::string_view key) {
  std::lock_guard lock(store().mutex);
  return store().get(key, 0, [](sqlite3_stmt*) {});
}

void Preferences::deleteKey(std::string_view key) {
  std::lock_guard lock(store().mutex);
  store().remove(key);
}

void Preferences::deleteAll() {
  std::lock_guard lock(store().mutex);
  store().ensureOpen();
  store().exec("DELETE FROM prefs");
}

void Preferences::save() {
  std::lock_guard lock(store().mutex);
  store().checkpoint();
}

void Preferences::open(const std::filesystem::path& file) {
  std::lock_guard lock(store().mutex);
  store().open(file);
}

void Preferences::close() {
  std::lock_guard lock(store().mutex);
  store().close();
}

std::filesystem::path Preferences::path() {
  std::lock_guard lock(store().mutex);
  store().ensureOpen();
  return store().path();
}

}  // namespace platform
