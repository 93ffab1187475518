// ManifestWriteBehind: keeps the persisted "PatchManifest.json" up to date behind the update
// flow. The flow records each stored bundle here and goes on with the next download; one pool
// thread at a time makes the stored files of what is waiting durable (one flush for the whole
// batch), then applies the records to the in-memory local manifest and replaces the file
// atomically, both under the package's manifest lock (the rule the on-demand writer follows
// too). So the manifest never lists a bundle file that a power cut could still lose. Records
// that arrive while a write runs go into the next write: the cost of rewriting a large manifest
// and of flushing stays bounded by the time the downloads take, not by one full rewrite and
// one flush per bundle.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Patchway::Runtime {

class Bundle;
class BundleManifest;

class ManifestWriteBehind {
 public:
  // `manifest` is the in-memory local manifest; the file is `folder` + "/PatchManifest.json".
  ManifestWriteBehind(std::shared_ptr<BundleManifest> manifest, std::filesystem::path folder);
  // A write still running finishes on its own.
  ~ManifestWriteBehind();
  ManifestWriteBehind(const ManifestWriteBehind&) = delete;
  ManifestWriteBehind& operator=(const ManifestWriteBehind&) = delete;

  // Records `bundle` (UpdateBundleData), whose file was just stored as `file`, and asks for a
  // rewrite; the file is flushed before the manifest lists it. Frame thread.
  void Record(std::shared_ptr<Bundle> bundle, std::filesystem::path file);
  // Sets the manifest's version and asks for a rewrite. Frame thread.
  void SetVersion(std::optional<std::string> version);
  // Nothing recorded is waiting to be written and no write runs. Any thread.
  bool Idle() const;
  // Why the first failed write failed; empty while every write has succeeded. Any thread.
  std::optional<std::string> Failure() const;
  // Manifest files written by all writers of this process so far (for measurements).
  static std::uint64_t WritesDone();

  struct State;  // shared with the pool thread (internal)

 private:
  void Schedule();
  std::shared_ptr<State> m_state;
};

}  // namespace Patchway::Runtime
