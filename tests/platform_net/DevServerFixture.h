// Test support: runs vexil-devserver as a child process on a port the system picks, and a
// temporary folder for its content. Every wait is bounded; the server stops with SIGTERM when
// the fixture goes (and with the test process, should that die first).
//
//   devtest::TempFolder root;  root.write("Bundles/a.bin", bytes);
//   devtest::DevServer server({.root = root.path()});
//   auto req = WebRequest::get(server.url("/Bundles/a.bin"));
//   EXPECT_EQ(server.requestCount("/Bundles/a.bin"), 1u);
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace devtest {

struct DevServerOptions {
  std::filesystem::path root;                     // served as static files (required)
  std::optional<std::filesystem::path> replies = {};  // reply files (e.g. "privacy.json")
  std::optional<std::filesystem::path> faults = {};   // faults JSON file read at start
  std::optional<std::filesystem::path> log = {};      // one line per answered request
  std::chrono::milliseconds startTimeout{10000};      // for the "listening on" line
};

// One request as the server logged it.
struct RequestRecord {
  std::string method;
  std::string path;   // without the query
  std::string query;  // raw, without "?"
  std::string body;
  std::string contentType;  // the request's Content-Type header
  int status = 0;     // 0 when the connection was dropped without an answer
  std::string fault;  // the injected fault, empty when none
};

class DevServer {
 public:
  // Starts the server and waits for its first line; throws std::runtime_error when it does not
  // come within the time-out.
  explicit DevServer(DevServerOptions options);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT"
  std::string baseUrl() const;
  // baseUrl() + path, e.g. url("/PatchManifest.json").
  std::string url(std::string_view path) const;

  // The server's request log, in arrival order (control requests not included).
  std::vector<RequestRecord> requests() const;
  // How many requests for exactly `path` the server has logged.
  std::size_t requestCount(std::string_view path) const;
  void clearRequests();
  // Replaces the fault table (JSON object: path or "prefix*" -> fault); throws when refused.
  void setFaults(const std::string& json);

  // Sends SIGTERM and waits (10 s, then SIGKILL); returns the exit status, 0 for a clean stop.
  int stop();
  bool running() const { return pid_ > 0; }

  // Where the devserver binary is (set by the build).
  static std::string binaryPath();

 private:
  pid_t pid_ = -1;
  int stdoutFd_ = -1;
  int port_ = 0;
};

// A fresh folder under the system's temporary folder, removed with its content at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` to `relative` (folders made as needed); returns the full path.
  std::filesystem::path write(const std::filesystem::path& relative, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace devtest
