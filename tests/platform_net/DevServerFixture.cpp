/*
 * Launches a devserver child process with its standard output on a pipe and learns the port from
 * the first line printed there. From then on the test talks to it over HTTP: reading or clearing
 * the request log and replacing the faults go through short-lived clients, and a failed call
 * becomes a std::runtime_error. stop() ends and reaps the child, and both a failing constructor
 * and the destructor rely on it. Temporary folders know nothing of the server, so the caller keeps
 * a served folder alive while the server runs.
 */
#include "platform_net/DevServerFixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <httplib.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>

namespace devtest {

namespace {

using Clock = std::chrono::steady_clock;

// Reads one byte at a time so that nothing after the newline is taken from the pipe. The time left
// is worked out anew on each pass, so interrupted waits share one deadline instead of restarting
// it. The newline is not returned, and 512 bytes without one are refused.
std::string readFirstLine(int fd, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  std::string line;
  while (line.size() < 512) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) throw std::runtime_error("devserver did not report its port in time");
    pollfd waitFor{fd, POLLIN, 0};
    int ready = ::poll(&waitFor, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char c = 0;
    ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    // A read of 0 bytes means the child's end is closed. That can only be seen because the parent
    // closes its own copy of the write end after the fork.
    if (n <= 0) throw std::runtime_error("devserver ended before reporting its port");
    if (c == '\n') return line;
    line += c;
  }
  throw std::runtime_error("devserver's first line is too long");
}

httplib::Client control(int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  client.set_write_timeout(10);
  return client;
}

}  // namespace

std::string DevServer::binaryPath() { return VEXIL_DEVSERVER_PATH; }

DevServer::DevServer(DevServerOptions options) {
  std::vector<std::string> args{binaryPath(), "--root", options.root.string(), "--port", "0"};
  if (options.replies) args.insert(args.end(), {"--replies", options.replies->string()});
  if (options.faults) args.insert(args.end(), {"--faults", options.faults->string()});
  if (options.log) args.insert(args.end(), {"--log", options.log->string()});
  // execv takes a null-terminated array of writable pointers. They point into the strings of args,
  // which must not change from here on, and building the array before the fork keeps allocation
  // out of the child.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  // Close-on-exec keeps both original descriptors out of the started program, while the copy that
  // dup2 puts on standard output does not inherit the flag and stays open.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for the devserver");
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    throw std::runtime_error("cannot start the devserver");
  }
  if (pid == 0) {
    // Child: only async-signal-safe calls until exec.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Had the parent died before prctl took effect, no death signal would ever come; a changed
    // parent id shows this.
    if (::getppid() != parent) ::_exit(127);
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  pid_ = pid;
  stdoutFd_ = pipeFds[0];
  try {
    std::string line = readFirstLine(stdoutFd_, options.startTimeout);
    const std::string prefix = "listening on http://127.0.0.1:";
    if (!line.starts_with(prefix)) throw std::runtime_error("unexpected devserver line: " + line);
    port_ = std::stoi(line.substr(prefix.size()));
  } catch (...) {
    // The destructor does not run when a constructor throws, so the child and the pipe are
    // released here.
    stop();
    throw;
  }
}

DevServer::~DevServer() { stop(); }

// After a first stop pid_ is -1, so a further call, such as the destructor's, just returns -1. A
// child that had to be killed also gives -1. One ended by the first signal itself gives 128 plus
// its number: 143 for SIGTERM, 15.
int DevServer::stop() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  auto deadline = Clock::now() + std::chrono::seconds(10);
  pid_t done = 0;
  while ((done = ::waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (done == 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    status = -1;
  }
  // Once reaped, the id may be given to another process, so it must not be signalled again.
  pid_ = -1;
  if (stdoutFd_ >= 0) ::close(stdoutFd_);
  stdoutFd_ = -1;
  if (status == -1) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string DevServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string DevServer::url(std::string_view path) const { return baseUrl() + std::string(path); }

std::vector<RequestRecord> DevServer::requests() const {
  auto client = control(port_);
  auto reply = client.Get("/__requests");
  if (!reply || reply->status != 200) throw std::runtime_error("devserver did not give its request log");
  std::vector<RequestRecord> records;
  boost::json::value log = boost::json::parse(reply->body);
  for (const auto& item : log.as_array()) {
    const auto& o = item.as_object();
    records.push_back({std::string(o.at("method").as_string()), std::string(o.at("path").as_string()),
                       std::string(o.at("query").as_string()), std::string(o.at("body").as_string()),
                       std::string(o.at("contentType").as_string()),
                       static_cast<int>(o.at("status").as_int64()), std::string(o.at("fault").as_string())});
  }
  return records;
}

// Fetches the whole log on each call, so the server must still be running. Queries are logged
// apart from the path: "/a?x=1" counts for "/a".
std::size_t DevServer::requestCount(std::string_view path) const {
  std::size_t count = 0;
  for (const RequestRecord& record : requests())
    if (record.path == path) ++count;
  return count;
}

void DevServer::clearRequests() {
  auto client = control(port_);
  auto reply = client.Delete("/__requests");
  if (!reply || reply->status != 200) throw std::runtime_error("devserver did not clear its request log");
}

void DevServer::setFaults(const std::string& json) {
  auto client = control(port_);
  auto reply = client.Post("/__faults", json, "application/json");
  if (!reply || reply->status != 200)
    throw std::runtime_error("devserver refused the faults: " + (reply ? reply->body : std::string("no answer")));
}

TempFolder::TempFolder() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("vexil-test-" + std::to_string(random()));
    // False means the name is already taken, so another one is tried; other errors throw.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

// The path must not start with a slash, as joining an absolute path would replace the folder
// instead of extending it.
std::filesystem::path TempFolder::write(const std::filesystem::path& relative, std::string_view bytes) const {
  auto file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

}  // namespace devtest
