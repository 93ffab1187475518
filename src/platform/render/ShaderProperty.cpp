/*
 * Interns names in one process-wide table: a map from text to id and a deque from id to text,
 * changed together under one mutex so that they agree.
 */
#include "platform/render/ShaderProperty.h"

#include <deque>
#include <map>
#include <mutex>

namespace platform::render {
namespace {

struct Table {
  std::mutex mutex;
  std::map<std::string, int, std::less<>> ids;
  std::deque<std::string> names{""};  // a deque: references to names stay valid
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

int ShaderProperty::toId(std::string_view name) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  if (auto found = t.ids.find(name); found != t.ids.end()) return found->second;
  // The empty entry from construction takes index 0, so the first name gets 1, the next 2.
  const int id = static_cast<int>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

const std::string& ShaderProperty::nameOf(int id) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  if (id <= 0 || static_cast<std::size_t>(id) >= t.names.size()) return t.names[0];
  return t.names[static_cast<std::size_t>(id)];
}

}  // namespace platform::render
