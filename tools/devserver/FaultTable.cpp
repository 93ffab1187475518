/*
 * Turns JSON fault rules into a list and picks at most one of them for a request path. parse()
 * validates the input and fills a table, moves hand its rules to another table, and take() matches
 * a path and uses up the rule's count. The mutex stays with its own table and guards the rules,
 * which change as requests use them up.
 */
#include "FaultTable.h"

#include <boost/json.hpp>
#include <stdexcept>

namespace devserver {

namespace json = boost::json;

std::string Fault::describe() const {
  std::string text;
  auto add = [&](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  // Cut and stall test for >= 0 because 0 bytes is a real setting there and -1 means off; for
  // delay and status 0 means off. A 300 ms delay with status 500 gives "delay 300 ms, status 500".
  if (delayMs > 0) add("delay " + std::to_string(delayMs) + " ms");
  if (refuse) add("refuse");
  if (status > 0) add("status " + std::to_string(status));
  if (cutAfterBytes >= 0) add("cut after " + std::to_string(cutAfterBytes));
  if (stallAfterBytes >= 0) add("stall after " + std::to_string(stallAfterBytes));
  return text;
}

namespace {

std::int64_t readInt(const json::object& rule, std::string_view key, std::int64_t fallback) {
  const json::value* value = rule.if_contains(key);
  if (!value) return fallback;
  // A number written as 1.0 is parsed as a double and is refused here too.
  if (!value->is_int64() && !value->is_uint64())
    throw std::runtime_error("fault field \"" + std::string(key) + "\" must be an integer");
  return value->to_number<std::int64_t>();
}

}  // namespace

FaultTable FaultTable::parse(std::string_view text) {
  json::error_code ec;
  json::value root = json::parse(text, ec);
  if (ec) throw std::runtime_error("faults are not JSON: " + ec.message());
  if (!root.is_object()) throw std::runtime_error("faults must be a JSON object of paths");
  FaultTable table;
  for (const auto& [key, value] : root.as_object()) {
    if (!value.is_object()) throw std::runtime_error("fault for " + std::string(key) + " must be an object");
    const json::object& spec = value.as_object();
    Rule rule;
    rule.key = key;
    if (rule.key.ends_with("*")) {
      rule.prefix = true;
      rule.key.pop_back();
    }
    rule.fault.status = static_cast<int>(readInt(spec, "status", 0));
    rule.fault.delayMs = static_cast<int>(readInt(spec, "delayMs", 0));
    rule.fault.cutAfterBytes = readInt(spec, "cutAfterBytes", -1);
    rule.fault.stallAfterBytes = readInt(spec, "stallAfterBytes", -1);
    rule.fault.stallMs = static_cast<int>(readInt(spec, "stallMs", 0));
    if (const json::value* refuse = spec.if_contains("refuse")) {
      if (!refuse->is_bool()) throw std::runtime_error("fault field \"refuse\" must be true or false");
      rule.fault.refuse = refuse->as_bool();
    }
    rule.remaining = readInt(spec, "count", -1);
    table.rules_.push_back(std::move(rule));
  }
  return table;
}

FaultTable::FaultTable(FaultTable&& other) noexcept {
  std::lock_guard lock(other.mutex_);
  rules_ = std::move(other.rules_);
}

FaultTable& FaultTable::operator=(FaultTable&& other) noexcept {
  if (this == &other) return *this;
  // Takes both mutexes without risk of deadlock when two threads assign in opposite directions.
  // Self-assignment has to return earlier, or the same mutex would be locked twice.
  std::scoped_lock lock(mutex_, other.mutex_);
  rules_ = std::move(other.rules_);
  return *this;
}

std::optional<Fault> FaultTable::take(const std::string& path) {
  std::lock_guard lock(mutex_);
  Rule* best = nullptr;
  for (Rule& rule : rules_) {
    if (!rule.prefix && rule.key == path) {
      best = &rule;
      break;
    }
    if (rule.prefix && path.starts_with(rule.key) && (!best || rule.key.size() > best->key.size()))
      best = &rule;
  }
  if (!best || best->remaining == 0) return std::nullopt;
  if (best->remaining > 0) --best->remaining;
  return best->fault;
}

}  // namespace devserver
