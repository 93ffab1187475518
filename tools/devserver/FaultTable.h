// Faults the devserver injects, per request path, read from JSON:
//   { "/exact/path": {"status": 500}, "/prefix/*": {"delayMs": 300, "count": 1}, ... }
// An exact key wins over prefixes; among prefixes (keys ending in "*") the longest wins.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

struct Fault {
  int status = 0;                     // answer with this status instead of the content
  int delayMs = 0;                    // wait this long before answering
  bool refuse = false;                // close the connection without any answer
  std::int64_t cutAfterBytes = -1;    // announce the full body, send this many bytes, close
  std::int64_t stallAfterBytes = -1;  // send this many bytes, pause `stallMs`, send the rest
  int stallMs = 0;
  std::string describe() const;       // "status 500", "refuse", ... for the request log
};

class FaultTable {
 public:
  // Reads the JSON form above; throws std::runtime_error with the reason on bad input.
  static FaultTable parse(std::string_view json);

  FaultTable() = default;
  FaultTable(FaultTable&& other) noexcept;
  FaultTable& operator=(FaultTable&& other) noexcept;

  // The fault for a request of `path`, counting it against the rule's "count". Thread-safe.
  std::optional<Fault> take(const std::string& path);

 private:
  struct Rule {
    std::string key;  // without the trailing "*" for prefixes
    bool prefix = false;
    Fault fault;
    std::int64_t remaining = -1;  // -1 = every request
  };
  std::mutex mutex_;
  std::vector<Rule> rules_;
};

}  // namespace devserver
