// NginxServer: nginx from Debian as a static host for tests and benchmarks: it runs in the
// foreground with a config of its own on a free loopback port under a temporary prefix, serving
// one folder, and is stopped (quit, then killed) when the object goes.
//
//   if (auto binary = testsupport::findNginx()) { testsupport::NginxServer nginx(*binary, root); ... }
//
// As root nginx's worker runs as nobody: the served tree must be readable by everyone.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform_net/DevServerFixture.h"

extern char** environ;

namespace testsupport {

namespace nginx_detail {
namespace fs = std::filesystem;

inline int freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

inline bool accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

inline pid_t spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// Waits for `pid` up to `timeout`; true when it ended.
inline bool reap(pid_t pid, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

inline void writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}
}  // namespace nginx_detail

// Makes a tree readable by everyone (nginx's worker runs as nobody under root).
inline void openToEveryone(const std::filesystem::path& top) {
  ::chmod(top.c_str(), 0755);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(top))
    ::chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0644);
}

// The nginx binary, when one is installed.
inline std::optional<std::string> findNginx() {
  for (const char* candidate : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx"})
    if (::access(candidate, X_OK) == 0) return std::string(candidate);
  return std::nullopt;
}

class NginxServer {
 public:
  // Serves `webRoot`; `connections` bounds the worker's connections. Throws when it does not start.
  NginxServer(std::string binary, const std::filesystem::path& webRoot, int connections = 64)
      : m_binary(std::move(binary)) {
    using namespace nginx_detail;
    for (int attempt = 0; attempt < 3 && m_pid < 0; ++attempt) {
      m_port = freeLoopbackPort();
      const std::string p = m_prefix.path().string();
      m_config = m_prefix.path() / "nginx.conf";
      writeText(m_config, "worker_processes 1;\npid " + p + "/nginx.pid;\nerror_log " + p +
                              "/error.log;\nevents { worker_connections " + std::to_string(connections) +
                              "; }\nhttp {\n  access_log " + p +
                              "/access.log;\n  client_body_temp_path " + p + "/client_body;\n  proxy_temp_path " + p +
                              "/proxy;\n  fastcgi_temp_path " + p + "/fastcgi;\n  uwsgi_temp_path " + p +
                              "/uwsgi;\n  scgi_temp_path " + p + "/scgi;\n  types { application/json json; }\n"
                              "  default_type application/octet-stream;\n  keepalive_requests 100000;\n"
                              "  server {\n    listen 127.0.0.1:" +
                              std::to_string(m_port) + ";\n    root " + webRoot.string() + ";\n  }\n}\n");
      const pid_t pid = spawn({m_binary, "-c", m_config.string(), "-p", p + "/", "-g", "daemon off;"});
      if (pid < 0) continue;
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      bool up = false;
      while (!up && std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) break;  // could not listen: try another port
        up = accepts(m_port);
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (up) {
        m_pid = pid;
      } else {
        ::kill(pid, SIGKILL);
        reap(pid, std::chrono::seconds(5));
      }
    }
    if (m_pid < 0) throw std::runtime_error("nginx did not start; see " + (m_prefix.path() / "error.log").string());
  }
  ~NginxServer() {
    using namespace nginx_detail;
    const pid_t quit = spawn({m_binary, "-c", m_config.string(), "-p", m_prefix.path().string() + "/", "-s", "quit"});
    if (quit > 0) reap(quit, std::chrono::seconds(10));
    if (!reap(m_pid, std::chrono::seconds(10))) {
      ::kill(m_pid, SIGKILL);
      reap(m_pid, std::chrono::seconds(5));
    }
  }
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }
  std::string url(const std::string& path) const { return baseUrl() + path; }
  std::string accessLog() const { return nginx_detail::readText(m_prefix.path() / "access.log"); }

 private:
  std::string m_binary;
  devtest::TempFolder m_prefix;
  std::filesystem::path m_config;
  int m_port = 0;
  pid_t m_pid = -1;
};

}  // namespace testsupport
