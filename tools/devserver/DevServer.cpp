/*
 * Answers HTTP requests on the loopback address from a folder of canned replies and a static root,
 * with faults injected by path and each ordinary request logged. The owner binds first, then
 * serves, and ends it with a shutdown from another thread. One handler takes all routes: control
 * paths first, then the fault for the path, then a reply file, then a static file. File bodies are
 * streamed after the handler has returned, which is where cuts and stalls take effect. Pauses wait
 * on a condition variable so that a shutdown can interrupt them.
 */
#include "DevServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace devserver {

namespace fs = std::filesystem;

namespace {

// The most that one call of the content provider sends, and the size of its stack buffer.
constexpr std::size_t kChunk = 64 * 1024;

std::string contentType(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".json") return "application/json";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  if (ext == ".html" || ext == ".htm") return "text/html; charset=utf-8";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  return "application/octet-stream";  // bundles, modules and anything else: bytes as they are
}

// Taken from the raw target, so the log shows the query as it was sent, still percent-encoded.
std::string queryOf(const httplib::Request& req) {
  auto mark = req.target.find('?');
  return mark == std::string::npos ? std::string() : req.target.substr(mark + 1);
}

// Only a whole ".." segment is refused: "a/../b" fails, while "a..b" passes.
bool safeRelative(const std::string& path) {
  if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return false;
  std::stringstream parts(path);
  for (std::string part; std::getline(parts, part, '/');)
    if (part == "..") return false;
  return true;
}

// Other address families, such as Unix sockets, give -1, which equals no real port.
int portOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return -1;
}

// What a file response shares with its content provider: an open file, or the bytes of a
// reply file after the server's own address was put in (`inMemory`).
struct FileStream {
  // Owned by this object and closed when the last holder lets go of it.
  int fd = -1;
  bool inMemory = false;
  std::string bytes;
  // Here and in `stallAfter` a negative offset means that the fault is off.
  std::int64_t cutAfter = -1;
  std::int64_t stallAfter = -1;
  int stallMs = 0;
  bool stalled = false;
  ~FileStream() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

namespace {

// Shuts down connected sockets of this process that `match` their two ends: the handler API
// does not expose its socket, so it is found by its address. Returns how many it shut down.
template <class Match>
int shutDownSockets(Match match) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  // The descriptor limit can be huge or unlimited, so the scan stops at 65536.
  int maxFd = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 65536));
  int count = 0;
  for (int fd = 3; fd < maxFd; ++fd) {
    sockaddr_storage peer{}, local{};
    socklen_t peerLen = sizeof peer, localLen = sizeof local;
    // Fails for descriptors that are not connected sockets, which passes over files and the
    // listening socket.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
    if (!match(portOf(local), portOf(peer))) continue;
    // A linger time of zero makes the later close discard unsent data. The descriptor is only shut
    // down here, because the HTTP library still owns it and closes it itself.
    linger hard{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::shutdown(fd, SHUT_RDWR);
    ++count;
  }
  return count;
}

}  // namespace

bool dropConnection(const httplib::Request& req) {
  // Both ports are compared as the server's end sees them. With the server on 8080 and a client on
  // 50000, the server's socket (8080, 50000) matches, but the client's own socket in the same
  // process (50000, 8080) does not.
  return shutDownSockets([&](int local, int peer) { return local == req.local_port && peer == req.remote_port; }) > 0;
}

DevServer::DevServer(Settings settings) : settings_(std::move(settings)) {
  std::error_code ec;
  // Resolved once, because staticFile compares resolved paths against it.
  canonicalRoot_ = fs::weakly_canonical(settings_.root, ec);
  // Each open connection holds a worker while it idles (up to the keep-alive time-out), and
  // clients keep pools of them: enough workers that a busy test never queues behind idlers.
  server_.new_task_queue = [] { return new httplib::ThreadPool(128); };
  server_.set_keep_alive_max_count(10000);
  server_.set_keep_alive_timeout(1);
  // Head and body go out as separate writes: without this the body waits for a delayed ACK.
  server_.set_tcp_nodelay(true);
  server_.set_payload_max_length(16u << 20);
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
  server_.Get(".*", handler);
  server_.Post(".*", handler);
  server_.Delete(".*", handler);
}

// Calling listen again on a socket that already listens only changes the length of its queue.
void DevServer::Listener::widenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

// Port 0 picks a free port. The result is the bound port or -1, and origin() depends on it.
int DevServer::bind(int port) {
  if (port == 0)
    port_ = server_.bind_to_any_port("127.0.0.1");
  else
    port_ = server_.bind_to_port("127.0.0.1", port) ? port : -1;
  if (port_ > 0) server_.widenBacklog();
  return port_;
}

bool DevServer::serve() { return server_.listen_after_bind(); }

void DevServer::shutdown() {
  {
    // Set under the mutex, so a pause that has just tested the flag and is about to sleep cannot
    // miss the wake-up.
    std::lock_guard lock(stopMutex_);
    stopping_ = true;
  }
  stopCv_.notify_all();
  server_.stop();
  // Idle keep-alive connections would hold their workers until their time-out.
  shutDownSockets([this](int local, int) { return local == port_; });
}

bool DevServer::pause(int ms) {
  std::unique_lock lock(stopMutex_);
  // True when the whole time went by, false when a shutdown cut it short.
  return !stopCv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

bool DevServer::handleControl(const httplib::Request& req, httplib::Response& res) {
  // Each path with this prefix is claimed here, even an unknown one, so control calls neither
  // reach the log nor take a fault.
  if (!req.path.starts_with("/__")) return false;
  if (req.path == "/__requests" && req.method == "GET") {
    res.set_content(log_.toJson(), "application/json");
  } else if (req.path == "/__requests" && req.method == "DELETE") {
    log_.clear();
    res.set_content("[]", "application/json");
  } else if (req.path == "/__faults" && req.method == "POST") {
    try {
      // A body that does not parse throws before the assignment, so the earlier table stays in
      // force.
      settings_.faults = FaultTable::parse(req.body);
      res.set_content("{}", "application/json");
    } catch (const std::exception& error) {
      res.status = 400;
      res.set_content(error.what(), "text/plain");
    }
  } else {
    res.status = 404;
  }
  return true;
}

std::optional<fs::path> DevServer::replyFile(const std::string& path) const {
  if (!settings_.replies || path.size() < 2 || path.find('\0') != std::string::npos) return std::nullopt;
  std::string name = path.substr(1);
  // Separators become underscores, so a reply is a single file name directly in the folder:
  // "/api/v1/login" looks for "api_v1_login.json". "/a/b" and "/a_b" therefore share one file.
  std::replace(name.begin(), name.end(), '/', '_');
  std::replace(name.begin(), name.end(), '\\', '_');
  fs::path file = *settings_.replies / (name + ".json");
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

std::optional<fs::path> DevServer::staticFile(const std::string& path) const {
  if (!safeRelative(path)) return std::nullopt;
  // Leading slashes must go, because joining an absolute path to the root would replace the root.
  std::string relative = path;
  while (relative.starts_with("/")) relative.erase(0, 1);
  if (relative.empty()) return std::nullopt;
  std::error_code ec;
  fs::path file = fs::weakly_canonical(canonicalRoot_ / relative, ec);
  if (ec || !fs::is_regular_file(file, ec)) return std::nullopt;
  // Links must not lead out of the root either.
  auto [rootEnd, fileIt] = std::mismatch(canonicalRoot_.begin(), canonicalRoot_.end(), file.begin(), file.end());
  // The comparison goes by path component, not by character: for the root /srv/www, the file
  // /srv/www2/a stops at "www2" before the root's end and is refused.
  if (rootEnd != canonicalRoot_.end()) return std::nullopt;
  return file;
}

std::string DevServer::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

void DevServer::serveFile(const fs::path& file, const std::optional<Fault>& fault, httplib::Response& res,
                          bool withOrigin) {
  // Shared with the provider, which runs after this method has returned and still needs the
  // descriptor or the bytes.
  auto stream = std::make_shared<FileStream>();
  stream->fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  if (stream->fd < 0 || ec) {
    res.status = 500;
    res.set_content("cannot read the file\n", "text/plain");
    return;
  }
  if (withOrigin) {
    // Reply files name this server as "{{ORIGIN}}" (its port is only known at run time).
    std::string text(static_cast<std::size_t>(size), '\0');
    if (size > 0 && ::pread(stream->fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
      res.status = 500;
      res.set_content("cannot read the file\n", "text/plain");
      return;
    }
    static constexpr std::string_view kMarker = "{{ORIGIN}}";
    const std::string address = origin();
    // The search goes on behind the inserted address. Each replacement changes the length, 10
    // characters becoming 21 for port 8080, so the size is taken again below.
    for (std::size_t at = text.find(kMarker); at != std::string::npos; at = text.find(kMarker, at + address.size()))
      text.replace(at, kMarker.size(), address);
    stream->inMemory = true;
    stream->bytes = std::move(text);
    size = stream->bytes.size();
  }
  res.status = 200;
  // With no body there is nothing to cut or stall, so the provider is left out.
  if (size == 0) {
    res.set_content("", contentType(file));
    return;
  }
  if (fault) {
    stream->cutAfter = fault->cutAfterBytes;
    stream->stallAfter = fault->stallAfterBytes;
    stream->stallMs = fault->stallMs;
  }
  // The library calls the provider with a growing offset until the promised size is sent;
  // returning false ends the connection early. With a cut at 100000, the calls send 65536 and
  // 34464 bytes, and the third returns false, leaving the client short of its Content-Length.
  res.set_content_provider(
      static_cast<std::size_t>(size), contentType(file),
      [this, stream](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        auto at = static_cast<std::int64_t>(offset);
        if (stream->cutAfter >= 0 && at >= stream->cutAfter) return false;  // closes mid-body
        if (stream->stallAfter >= 0 && at >= stream->stallAfter && !stream->stalled) {
          // Without this flag each later chunk would pause again.
          stream->stalled = true;
          if (!pause(stream->stallMs)) return false;
        }
        std::size_t chunk = std::min(length, kChunk);
        if (stream->cutAfter >= 0) chunk = std::min<std::size_t>(chunk, static_cast<std::size_t>(stream->cutAfter - at));
        // Ends the chunk at the stall point, so the next call begins exactly there: a stall at
        // 1000 sends 1000 bytes, pauses, then goes on.
        if (stream->stallAfter > at) chunk = std::min<std::size_t>(chunk, static_cast<std::size_t>(stream->stallAfter - at));
        if (stream->inMemory) {
          if (offset >= stream->bytes.size()) return false;
          chunk = std::min(chunk, stream->bytes.size() - offset);
          return sink.write(stream->bytes.data() + offset, chunk);
        }
        char buffer[kChunk];
        ssize_t n = ::pread(stream->fd, buffer, chunk, static_cast<off_t>(offset));
        // A file that became shorter while being sent ends the connection here instead of looping.
        if (n <= 0) return false;
        return sink.write(buffer, static_cast<std::size_t>(n));
      });
}

void DevServer::handle(const httplib::Request& req, httplib::Response& res) {
  if (handleControl(req, res)) return;
  std::optional<Fault> fault = settings_.faults.take(req.path);
  // Logged before any delay, so a request that is still waiting already shows; the status 0 is
  // filled in at the end.
  std::size_t place = log_.add({req.method, req.path, queryOf(req), req.body, req.get_header_value("Content-Type"), 0,
                                fault ? fault->describe() : std::string()});
  std::string note;
  bool dropped = false;

  // A delay that runs its full time makes this condition false and falls through to the branches
  // below, so it combines with them: 200 ms with status 500 waits, then answers 500.
  if (fault && fault->delayMs > 0 && !pause(fault->delayMs)) {
    res.status = 503;  // shutting down
  } else if (fault && fault->refuse) {
    dropped = dropConnection(req);
    if (!dropped) {
      note = " (connection not found)";
      res.status = 503;
    }
  } else if (fault && fault->status > 0) {
    res.status = fault->status;
    res.set_content("injected status " + std::to_string(fault->status) + "\n", "text/plain");
  } else if (auto reply = replyFile(req.path)) {
    // Replies serve any routed method and come before static files, which only GET can reach.
    serveFile(*reply, fault, res, true);
  } else if (auto file = req.method == "GET" ? staticFile(req.path) : std::nullopt) {
    serveFile(*file, fault, res);
  } else {
    res.status = 404;
    res.set_content("not found\n", "text/plain");
  }
  // Runs before the body is streamed, so a file that is later cut is still logged as 200. A
  // dropped connection is logged as 0.
  log_.answered(place, dropped ? 0 : res.status, note);
}

}  // namespace devserver
