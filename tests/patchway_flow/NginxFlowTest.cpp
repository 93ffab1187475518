// The update flow against nginx from Debian as the static host: nginx runs with a config of its
// own on a loopback port under a temporary prefix, serving the release folder, and is stopped
// at the end. Skipped only when the nginx binary is missing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "FlowTestBase.h"

extern char** environ;

namespace {

using namespace flowtest;

std::optional<std::string> findNginx() {
  for (const char* candidate : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx"})
    if (::access(candidate, X_OK) == 0) return std::string(candidate);
  return std::nullopt;
}

int freeLoopbackPort() {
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

bool accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

pid_t spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// Waits for `pid` up to `timeout`; true when it ended.
bool reap(pid_t pid, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// nginx in the foreground under a temporary prefix; stopped with "-s quit" (then SIGKILL).
class Nginx {
 public:
  Nginx(std::string binary, const fs::path& webRoot) : m_binary(std::move(binary)) {
    for (int attempt = 0; attempt < 3 && m_pid < 0; ++attempt) {
      m_port = freeLoopbackPort();
      const std::string p = m_prefix.path().string();
      m_config = m_prefix.path() / "nginx.conf";
      writeFile(m_config, "worker_processes 1;\npid " + p + "/nginx.pid;\nerror_log " + p +
                              "/error.log;\nevents { worker_connections 64; }\nhttp {\n  access_log " + p +
                              "/access.log;\n  client_body_temp_path " + p + "/client_body;\n  proxy_temp_path " + p +
                              "/proxy;\n  fastcgi_temp_path " + p + "/fastcgi;\n  uwsgi_temp_path " + p +
                              "/uwsgi;\n  scgi_temp_path " + p + "/scgi;\n  types { application/json json; }\n"
                              "  default_type application/octet-stream;\n  server {\n    listen 127.0.0.1:" +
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
  ~Nginx() {
    const pid_t quit = spawn({m_binary, "-c", m_config.string(), "-p", m_prefix.path().string() + "/", "-s", "quit"});
    if (quit > 0) reap(quit, std::chrono::seconds(10));
    if (!reap(m_pid, std::chrono::seconds(10))) {
      ::kill(m_pid, SIGKILL);
      reap(m_pid, std::chrono::seconds(5));
    }
  }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }
  std::string accessLog() const { return readFile(m_prefix.path() / "access.log"); }

 private:
  std::string m_binary;
  devtest::TempFolder m_prefix;
  fs::path m_config;
  int m_port = 0;
  pid_t m_pid = -1;
};

class NginxFlowTest : public FlowTestBase {
 protected:
  std::string serverRootUrl() override { return nginx->baseUrl(); }
  std::unique_ptr<Nginx> nginx;
};

TEST_F(NginxFlowTest, FirstStartDownloadsTheReleaseFromNginx) {
  const auto binary = findNginx();
  if (!binary) GTEST_SKIP() << "nginx binary not found (/usr/sbin/nginx): the nginx run is skipped";
  Release release(serverRoot.path(), "5.0");
  release.add({.name = "ui_main.ab", .bytes = std::string(300000, 'u')})
      .add({.name = "base", .bytes = std::string(1, 'b'), .hash = "h1"})
      .add({.name = "extra.ab", .bytes = "x", .optional = true});
  release.publish();
  writeManifest(installManifest(), release.entries({"base"}), "4.0");
  openToEveryone(serverRoot.path());  // nginx's worker runs as nobody under root
  nginx = std::make_unique<Nginx>(*binary, serverRoot.path());

  runAccepting();

  EXPECT_TRUE(visual().errors.empty()) << (visual().errors.empty() ? "" : visual().errors[0]);
  EXPECT_EQ(visual().callsBesidesProgress(),
            (std::vector<std::string>{"HideDownloadProgress", "StateChange(0)", "SetVersion(N/A,N/A)", "StateChange(1)",
                                      "StateChange(2)", "SetVersion(4.0,5.0)", "DownloadConfirm(300000)",
                                      "StateChange(3)", "HideDownloadProgress", "StateChange(4)"}));
  EXPECT_TRUE(visual().progressOnlyWhileDownloading());
  EXPECT_EQ(readFile(bundleFolder() / "ui_main.ab"), release.spec("ui_main.ab").bytes);
  EXPECT_FALSE(fs::exists(bundleFolder() / "base"));  // shipped in the package
  const auto persisted = readPersisted();
  EXPECT_EQ(persisted->Version, "5.0");
  EXPECT_EQ(namesOf(*persisted), (std::vector<std::string>{"base", "ui_main.ab"}));
  const std::string log = nginx->accessLog();
  EXPECT_NE(log.find("GET /line/Bundles/Android/PatchManifest.json HTTP/1.1\" 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET " + release.path("ui_main.ab") + " HTTP/1.1\" 200"), std::string::npos) << log;
  EXPECT_EQ(log.find("extra"), std::string::npos) << log;
  ASSERT_TRUE(PatchwayX::BundleMgr());
  EXPECT_EQ(PatchwayX::BundleMgr()->Version(), "5.0");
}

}  // namespace
