// Internal: carries file:// addresses and absolute paths by reading the file in chunks on the
// network thread, so a large file neither blocks other requests nor ignores an abort.
#pragma once

#include <string>
#include <vector>

#include "platform/net/Carrier.h"

namespace platform::net {

class FileCarrier final : public Carrier {
 public:
  FileCarrier(std::shared_ptr<Transfer> transfer, std::string path);
  ~FileCarrier() override;

  void start() override;
  bool pump() override;
  void cancel() override;

  // The file path an address names: "file:///a/b%20c" -> "/a/b c", "/a/b" -> "/a/b";
  // empty when the address is not a local file address.
  static std::string pathOf(const std::string& url);

 private:
  void closeFile();

  std::string path_;
  int fd_ = -1;
  std::vector<char> buffer_;
};

}  // namespace platform::net
