// A web request: GET of http, https, file:// addresses (and absolute paths), or a JSON POST,
// carried on the one network thread so it progresses while the frame thread waits.
//
//   auto req = WebRequest::get(url);
//   req->send();
//   ... co_yield req;  or  while (!req->isDone()) {}  or  req->onCompleted(fn);
//   if (req->result() == WebResult::Success) use(req->text());
//
// Outcome accessors (result, error, responseCode, data, text) read the finished state: before
// `isDone()` they give InProgress / empty values. Counters are safe to read at any time.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/BodySink.h"
#include "platform/net/WebResult.h"
#include "platform/routine/AsyncOperation.h"

namespace platform {

namespace net {
struct Transfer;
}

class WebRequest final : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
 public:
  using Ptr = std::shared_ptr<WebRequest>;
  using Completion = std::function<void(WebRequest&)>;

  // A GET whose body is kept in memory, up to the build's memory body limit (a manifest or a
  // reply; setBodyLimit changes it).
  static Ptr get(std::string url);
  // A GET whose body goes to `sink` (for example a FileSink); no body limit unless set.
  static Ptr get(std::string url, std::unique_ptr<BodySink> sink);
  // A GET whose body is streamed into `file` (kept only on success; see FileSink).
  static Ptr download(std::string url, std::filesystem::path file);
  // A POST of `json` with "Content-Type: application/json"; the reply is kept in memory.
  static Ptr postJson(std::string url, std::string json);

  ~WebRequest() override;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Limits the whole exchange; call before send. Zero (the default) means no limit.
  void setTimeout(std::chrono::milliseconds timeout);
  // Most body bytes taken; past it the request ends as a data failure, and an answer that
  // announces a longer body is refused before its body is read. Zero: no limit. Before send.
  void setBodyLimit(std::uint64_t bytes);
  // When the transfer counts as dead and ends as a connection failure: under `bytesPerSecond`
  // for `seconds` (the build's defaults: kNetLowSpeedBytes for kNetLowSpeedSeconds). Before send.
  void setLowSpeedLimit(long bytesPerSecond, long seconds);
  // Runs `hook` on the network thread right after the request has ended (isDone() is true).
  // Quick work only; it must not block or touch frame-thread state. Before send.
  void setFinishHook(std::function<void()> hook);
  // Starts the request; a second call does nothing.
  void send();
  // Stops the request: it ends as a connection failure with the text "Request aborted". Returns
  // once it has ended (bounded wait), so isDone() is true afterwards.
  void abort();
  // Asks the network thread to stop the request and returns at once; it ends soon after as a
  // connection failure ("Request aborted"), its sink closed as failed.
  void requestAbort();

  // Runs `completion` on the frame thread (frame phase 2) once the request has ended, exactly
  // once, and only while this request still exists. Frame thread only.
  void onCompleted(Completion completion);

  bool isDone() const override;
  float progress() const override { return downloadProgress(); }
  // Blocks the caller until done or until `timeout` passed; true when done.
  bool waitFor(std::chrono::milliseconds timeout) const;

  WebResult result() const;
  // Why it failed ("HTTP/1.1 404 Not Found", curl's message, ...); empty on success.
  const std::string& error() const;
  // The final HTTP status; 0 for file addresses and when no response came.
  long responseCode() const;
  // Body bytes received so far (for progress); final count once done.
  std::uint64_t downloadedBytes() const;
  // Announced body size, -1 when unknown.
  std::int64_t expectedBytes() const;
  // 0..1 of the announced size; 0 while the size is unknown; 1 once done.
  float downloadProgress() const;
  // The body when kept in memory (empty for file downloads and before done).
  const std::vector<std::uint8_t>& data() const;
  // Moves the body kept in memory out of the request (data() is empty afterwards), for a
  // caller that works on it in place. Empty before done.
  std::vector<std::uint8_t> takeData();
  // The body as UTF-8 text, bytes unchanged (a copy; textView() reads it in place).
  std::string text() const;
  std::string_view textView() const;
  // Where the body went (the sink given to get, or the memory sink). Read it once done.
  BodySink& sink() const;
  const std::string& url() const;

 private:
  explicit WebRequest(std::shared_ptr<net::Transfer> transfer);
  void deliverCompletions();
  void postDelivery();

  std::shared_ptr<net::Transfer> transfer_;
  bool sent_ = false;
  // Completion hand-over: `wantsCompletion_` is raised before the first handler is added; the
  // network thread posts a delivery when it finishes a request that wants one.
  std::shared_ptr<std::atomic<bool>> wantsCompletion_;
  std::vector<Completion> completions_;  // frame thread only
};

}  // namespace platform
