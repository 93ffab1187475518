// Every request the devserver received (control endpoints aside), in arrival order, so tests
// can check which files were fetched and how often. Optionally mirrored to a file, one line
// per answered request: "METHOD PATH[?QUERY] STATUS[ (fault)]".
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace devserver {

struct RequestRecord {
  std::string method;
  std::string path;
  std::string query;  // the raw query string, without "?"
  std::string body;   // request body (POST), as received
  std::string contentType;  // the request's Content-Type header, empty when none
  int status = 0;     // status answered; 0 while unanswered or when dropped without answer
  std::string fault;  // the injected fault, empty when none
};

class RequestLog {
 public:
  RequestLog() = default;
  ~RequestLog();
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  // Mirrors records to `path` (appending); false when it cannot be opened.
  bool mirrorTo(const std::string& path);
  // Logs a request as it arrives; returns its place for `answered`.
  std::size_t add(RequestRecord record);
  // Fills in the status of a logged request once it is answered (0: dropped without answer).
  void answered(std::size_t place, int status, const std::string& faultNote = {});
  void clear();
  // The records as a JSON array of objects with the fields above.
  std::string toJson() const;

 private:
  mutable std::mutex mutex_;
  std::vector<RequestRecord> records_;
  std::FILE* file_ = nullptr;
};

}  // namespace devserver
