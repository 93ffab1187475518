/*
 * Keeps request records in memory and completes each in two steps: add() stores it and returns its
 * index, and answered() uses that index to fill in the result and write the mirror line. One mutex
 * guards both the records and the mirror file.
 */
#include "RequestLog.h"

#include <boost/json.hpp>

namespace devserver {

RequestLog::~RequestLog() {
  if (file_) std::fclose(file_);
}

bool RequestLog::mirrorTo(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  // The former file is already closed, so a failed open leaves the log without a mirror.
  file_ = std::fopen(path.c_str(), "a");
  return file_ != nullptr;
}

std::size_t RequestLog::add(RequestRecord record) {
  std::lock_guard lock(mutex_);
  records_.push_back(std::move(record));
  return records_.size() - 1;
}

void RequestLog::answered(std::size_t place, int status, const std::string& faultNote) {
  std::lock_guard lock(mutex_);
  if (place >= records_.size()) return;  // cleared meanwhile
  RequestRecord& record = records_[place];
  record.status = status;
  record.fault += faultNote;
  if (!file_) return;
  // Lines follow the order of answers, not of arrival. Example: "GET /a.txt?x=1 200 (delay 300
  // ms)".
  std::string line = record.method + " " + record.path + (record.query.empty() ? "" : "?" + record.query) + " " +
                     std::to_string(record.status) + (record.fault.empty() ? "" : " (" + record.fault + ")") + "\n";
  std::fputs(line.c_str(), file_);
  // Flushed per line so that another process can read it at once.
  std::fflush(file_);
}

void RequestLog::clear() {
  std::lock_guard lock(mutex_);
  // Lines already mirrored stay in the file.
  records_.clear();
}

std::string RequestLog::toJson() const {
  boost::json::array list;
  std::lock_guard lock(mutex_);
  for (const RequestRecord& r : records_) {
    list.push_back(boost::json::object{{"method", r.method},
                                       {"path", r.path},
                                       {"query", r.query},
                                       {"body", r.body},
                                       {"contentType", r.contentType},
                                       {"status", r.status},
                                       {"fault", r.fault}});
  }
  return boost::json::serialize(list);
}

}  // namespace devserver
