// Internal: carries http and https requests as easy handles on the network thread's multi
// handle. Certificate checks stay on; redirects are followed only to http and https.
#pragma once

#include <curl/curl.h>

#include <string>

#include "platform/net/Carrier.h"

namespace platform::net {

class HttpCarrier final : public Carrier {
 public:
  HttpCarrier(std::shared_ptr<Transfer> transfer, CURLM* multi);
  ~HttpCarrier() override;

  void start() override;
  void cancel() override;
  // Called by the network thread when the multi handle reports this transfer done.
  void complete(CURLcode code);

  // Options shared with the synchronous GET: protocols, redirects, certificate checks.
  static void applyCommonOptions(CURL* easy, long timeoutMs);
  // When a transfer counts as dead: no connection within `connectMs`, or under `lowSpeedBytes`
  // a second for `lowSpeedSeconds`. Curl ends it as timed out (a connection failure). Zero
  // leaves a limit off.
  static void applyDeadTransferLimits(CURL* easy, long connectMs, long lowSpeedBytes, long lowSpeedSeconds);

 private:
  static size_t onBody(char* data, size_t size, size_t count, void* self);
  static size_t onHeader(char* data, size_t size, size_t count, void* self);
  void release();

  CURLM* multi_;
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  std::string statusLine_;
  bool gotResponse_ = false;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace platform::net
