// The devserver: a static file host for a release folder and the game web server's endpoints
// answered from reply files, with per-path fault injection and a request log.
//
// Routes, in this order:
//   /__requests  GET: the request log as JSON; DELETE: clears it
//   /__faults    POST: replaces the fault table with the JSON body (FaultTable form)
//   any path     a reply file "<path without leading '/', '/' -> '_'>.json" in the replies
//                folder answers any method (e.g. "versionEvent_comparision.json", "privacy.json");
//                the text "{{ORIGIN}}" in it is answered as this server's "http://127.0.0.1:PORT"
//   GET path     a file under the root folder; folders are never listed
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>

#include "FaultTable.h"
#include "RequestLog.h"

namespace devserver {

struct Settings {
  std::filesystem::path root;
  std::optional<std::filesystem::path> replies;
  FaultTable faults;
};

class DevServer {
 public:
  explicit DevServer(Settings settings);

  // Binds 127.0.0.1:`port` (0: a port the system picks); returns the port or -1.
  int bind(int port);
  // Serves until shutdown(); false when the server failed.
  bool serve();
  // Ends serve() and every injected wait. Safe from any thread.
  void shutdown();

  RequestLog& log() { return log_; }

 private:
  void handle(const httplib::Request& req, httplib::Response& res);
  bool handleControl(const httplib::Request& req, httplib::Response& res);
  std::optional<std::filesystem::path> replyFile(const std::string& path) const;
  std::optional<std::filesystem::path> staticFile(const std::string& path) const;
  // `withOrigin`: put this server's address in place of "{{ORIGIN}}" (reply files).
  void serveFile(const std::filesystem::path& file, const std::optional<Fault>& fault,
                 httplib::Response& res, bool withOrigin = false);
  // "http://127.0.0.1:PORT" of the bound port.
  std::string origin() const;
  // Waits `ms` unless shut down first; false when shut down.
  bool pause(int ms);

  Settings settings_;
  std::filesystem::path canonicalRoot_;
  RequestLog log_;
  // httplib's server with a wider accept queue: its own backlog is a handful, and a client
  // opening many connections at once would see connects retried a second later.
  class Listener : public httplib::Server {
   public:
    void widenBacklog();
  };
  Listener server_;
  std::mutex stopMutex_;
  std::condition_variable stopCv_;
  bool stopping_ = false;
  int port_ = -1;
};

// Closes the connection that carries `req` without an answer. False when it was not found.
bool dropConnection(const httplib::Request& req);

}  // namespace devserver
