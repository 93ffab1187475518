#include "patchway/BundleStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

#include "patchway/Bundle.h"
#include "patchway/PatchwayX.h"
#include "platform/io/Files.h"
#include "vexil/BuildSettings.h"

namespace Patchway::Runtime {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kManifestFileName = "patchmanifest.json";  // compared case-blind

std::atomic<std::uint64_t> g_temporaryNumbers{0};

std::string Lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

fs::path BundleStore::Folder() { return PatchwayX::LocalBundlePath(); }

fs::path BundleStore::PathOf(std::string_view bundleName) {
  std::string path = PatchwayX::LocalBundlePath();
  path += '/';
  path += bundleName;
  return path;
}

std::optional<std::string> BundleStore::CheckName(const std::optional<std::string>& name) {
  if (!name || name->empty()) return std::string("invalid bundle name: the name is empty");
  const std::string& text = *name;
  const auto refuse = [&](std::string_view why) { return "invalid bundle name \"" + text + "\": " + std::string(why); };
  if (text.find('\0') != std::string::npos) return refuse("it holds a NUL character");
  if (text.find_first_of("/\\") != std::string::npos) return refuse("it holds a folder part");
  if (text.find("..") != std::string::npos || text == ".") return refuse("it holds \"..\" or is \".\"");
  // A drive prefix is a letter and ":" at the start; a ":" elsewhere names a plain file.
  if (text.size() >= 2 && text[1] == ':' && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')))
    return refuse("it holds a drive prefix");
  if (Lowered(text) == kManifestFileName) return refuse("it is the manifest's own name");
  if (TemporaryOwner(text)) return refuse("it is named like a writer's temporary");
  return std::nullopt;
}

std::uint64_t BundleStore::BodyLimit(const Bundle& bundle) {
  const std::uint64_t size = bundle.Size > 0 ? static_cast<std::uint64_t>(bundle.Size) : 0;
  constexpr std::uint64_t kFactor = vexil::build::kBundleBodyFactor;
  constexpr std::uint64_t kSlack = vexil::build::kBundleBodySlack;
  if (size > (UINT64_MAX - kSlack) / std::max<std::uint64_t>(kFactor, 1)) return UINT64_MAX;
  return kFactor * size + kSlack;
}

fs::path BundleStore::TemporaryOf(const fs::path& target, std::uint64_t number) {
  std::string name = ".";
  name.append(target.filename().string())
      .append(".tmp-")
      .append(std::to_string(::getpid()))
      .append("-f")
      .append(std::to_string(number));
  return target.parent_path() / name;
}

std::uint64_t BundleStore::ReserveNumbers(std::uint64_t count) { return g_temporaryNumbers.fetch_add(count); }

std::optional<pid_t> BundleStore::TemporaryOwner(std::string_view fileName) {
  const auto owner = platform::Files::temporaryOwner(fileName);
  if (!owner) return std::nullopt;
  return static_cast<pid_t>(*owner);
}

void BundleStore::SweepLeftovers(const fs::path& folder) { platform::Files::removeLeftoverTemporaries(folder); }

void BundleStore::Flush(const std::vector<fs::path>& files) {
  constexpr std::size_t kGroup = 128;  // bounds the open descriptors
  for (std::size_t first = 0; first < files.size(); first += kGroup) {
    const std::size_t last = std::min(files.size(), first + kGroup);
    std::vector<int> fds;
    std::string failure;
    for (std::size_t i = first; i < last; ++i) {
      const int fd = ::open(files[i].c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        failure = "Cannot open '" + files[i].string() + "': " + std::strerror(errno);
        break;
      }
      fds.push_back(fd);
#ifdef __linux__
      ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (failure.empty() && ::fdatasync(fds[i]) != 0)
        failure = "Cannot flush '" + files[first + i].string() + "': " + std::strerror(errno);
      ::close(fds[i]);
    }
    if (!failure.empty()) throw platform::FileError(failure);
  }
}

// ---- StreamedWrite ---------------------------------------------------------------------

BundleStore::StreamedWrite::StreamedWrite(fs::path target, std::uint64_t number)
    : m_target(std::move(target)), m_temporary(TemporaryOf(m_target, number)) {}

BundleStore::StreamedWrite::~StreamedWrite() {
  if (m_fd >= 0) ::close(m_fd);
  if (!m_temporary.empty() && (m_fd >= 0 || m_kept)) platform::Files::remove(m_temporary);
}

bool BundleStore::StreamedWrite::Fail(const std::string& what) {
  m_failure = what + " " + m_temporary.string() + ": " + std::strerror(errno);
  return false;
}

bool BundleStore::StreamedWrite::Open() {
  if (m_fd >= 0) return true;
  const auto create = [this] { return ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); };
  m_fd = create();
  if (m_fd < 0 && errno == ENOENT) {
    // The first bundle ever stored: make the folder, under the manifest lock like every writer.
    const fs::path folder = m_target.parent_path();
    bool made = false;
    {
      std::lock_guard lock(PatchwayX::ManifestLock());
      made = platform::Files::createFolders(folder);
    }
    if (!made) {
      m_failure = "cannot create the bundle folder " + folder.string();
      return false;
    }
    m_fd = create();
  }
  if (m_fd < 0) {
    if (errno == ENOTDIR) {
      m_failure = "cannot create the bundle folder " + m_target.parent_path().string() + ": a file is in the way";
      return false;
    }
    return Fail("Cannot create");
  }
  return true;
}

bool BundleStore::StreamedWrite::write(const char* bytes, std::size_t size) {
  if (!Open()) return false;
  while (size > 0) {
    const ssize_t n = ::write(m_fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail("Cannot write");
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool BundleStore::StreamedWrite::close(bool success) {
  if (m_closed) return m_kept || !success;
  m_closed = true;
  bool kept = success && Open();  // an empty body still makes its (empty) file
  if (m_fd >= 0 && ::close(m_fd) != 0 && kept) kept = Fail("Cannot write");
  m_fd = -1;
  m_kept = kept;
  if (!kept) platform::Files::remove(m_temporary);
  return kept || !success;
}

std::optional<std::string> BundleStore::StreamedWrite::Commit() {
  if (!m_kept) return m_failure.empty() ? std::string("the body was not stored whole") : m_failure;
  std::error_code error;
  fs::rename(m_temporary, m_target, error);
  if (error) {
    platform::Files::remove(m_temporary);
    m_kept = false;
    return "cannot store " + m_target.filename().string() + ": " + error.message();
  }
  m_kept = false;
  m_temporary.clear();
  return std::nullopt;
}

}  // namespace Patchway::Runtime
