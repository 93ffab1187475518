// BundleStore: the files of the bundle folder, for the update flow, the on-demand download and
// the bundle entity alike.
//
//   PathOf / CheckName     where a bundle's file lies, and whether its name can lie there
//   BodyLimit              how far a download may run past the manifest Size
//   StreamedWrite          a body streamed into a temporary beside its file, renamed into place
//                          once whole (Commit); a failed or dropped write leaves nothing
//   Flush                  makes written files durable, many at once
//   SweepLeftovers         removes the temporaries that writers which are gone left behind
//
// Temporaries are named "." + target + ".tmp-" + writer pid + "-" + [f] + number, the writers'
// one pattern (Files::replaceAtomically writes the manifest the same way).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/BodySink.h"

namespace Patchway::Runtime {

class Bundle;

class BundleStore {
 public:
  BundleStore() = delete;

  // The bundle folder: PatchwayX::LocalBundlePath().
  static std::filesystem::path Folder();
  // The stored file of the bundle named `bundleName`: Folder() + "/" + name.
  static std::filesystem::path PathOf(std::string_view bundleName);
  // Null when `name` can name a file directly in the bundle folder; otherwise why it cannot
  // (a folder part, "..", a drive prefix, the manifest's own name, a writer's temporary).
  static std::optional<std::string> CheckName(const std::optional<std::string>& name);
  // The most body bytes a download of `bundle` takes: factor x Size + slack (build settings).
  static std::uint64_t BodyLimit(const Bundle& bundle);

  // A bundle body streamed into a temporary beside `target`; the folder is made when missing.
  // The network thread writes it; Commit renames it into place. The file is not flushed here:
  // call Flush before a manifest lists it. A write neither committed nor kept is removed.
  class StreamedWrite final : public platform::BodySink {
   public:
    // `number` makes the temporary's name unique in this process (ReserveNumbers).
    StreamedWrite(std::filesystem::path target, std::uint64_t number);
    ~StreamedWrite() override;
    StreamedWrite(const StreamedWrite&) = delete;
    StreamedWrite& operator=(const StreamedWrite&) = delete;

    bool write(const char* bytes, std::size_t size) override;
    bool close(bool success) override;
    std::string failure() const override { return m_failure; }

    const std::filesystem::path& Temporary() const { return m_temporary; }
    // Renames the whole body into place, replacing any file there; the reason on failure.
    std::optional<std::string> Commit();

   private:
    bool Open();
    bool Fail(const std::string& what);

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    int m_fd = -1;
    bool m_closed = false;
    bool m_kept = false;  // closed whole: the temporary holds the body
    std::string m_failure;
  };

  // The temporary name StreamedWrite uses for `target` and `number`.
  static std::filesystem::path TemporaryOf(const std::filesystem::path& target, std::uint64_t number);
  // Reserves `count` consecutive temporary numbers; returns the first.
  static std::uint64_t ReserveNumbers(std::uint64_t count);
  // Makes the files durable (the writeback of all started first, so the flushes share journal
  // commits); throws platform::FileError naming the first that fails.
  static void Flush(const std::vector<std::filesystem::path>& files);
  // The pid of the writer whose temporary `fileName` is; none when it is no temporary.
  static std::optional<pid_t> TemporaryOwner(std::string_view fileName);
  // Removes from `folder` the temporaries of writers that are gone (killed runs). Every other
  // file stays.
  static void SweepLeftovers(const std::filesystem::path& folder);
};

}  // namespace Patchway::Runtime
