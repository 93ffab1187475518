#include "RequestLog.h"

#include <boost/json.hpp>

namespace devserver {

RequestLog::~RequestLog() {
  if (file_) std::fclose(file_);
}

bool RequestLog::mirrorTo(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "a");
  return file_ != nullptr;
}

void RequestLog::add(RequestRecord record) {
  std::lock_guard lock(mutex_);
  if (file_) {
    std::string line = record.method + " " + record.path + (record.query.empty() ? "" : "?" + record.query) +
                       " " + std::to_string(record.status) +
                       (record.fault.empty() ? "" : " (" + record.fault + ")") + "\n";
    std::fputs(line.c_str(), file_);
    std::fflush(file_);
  }
  records_.push_back(std::move(record));
}

void RequestLog::clear() {
  std::lock_guard lock(mutex_);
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
                                       {"status", r.status},
                                       {"fault", r.fault}});
  }
  return boost::json::serialize(list);
}

}  // namespace devserver
