// BundleDownloadAsyncOpeation: the on-demand download of one bundle, as a wait a routine can
// yield. A poll (keepWaiting) answers true while the request runs, then true again while the
// background writer stores the file and records it in the local manifest (PatchwayX.PrepareFile,
// PatchwayX.Download.cpp), then false for good.
//
// Operations live in a shared_ptr (PatchwayX.DownloadBundleAsync makes them): the background
// write keeps its operation alive until it has finished. Frame thread only, except where a
// line says otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/WebRequest.h"
#include "platform/routine/Wait.h"

namespace Patchway::Runtime {

class Bundle;
class BundleManifest;

class BundleDownloadAsyncOpeation final : public platform::CustomYield,
                                          public std::enable_shared_from_this<BundleDownloadAsyncOpeation> {
 public:
  using Ptr = std::shared_ptr<BundleDownloadAsyncOpeation>;

  // Keeps the entry and the manifest, creates the GET request for `downloadURL` and sends it;
  // the body streams into a temporary beside the bundle's file (BundleStore). An entry whose
  // BundleName cannot name a file in the bundle folder sends nothing: the operation is done at
  // once and failed, with the reason in Error. A body far past the entry's Size fails it (4).
  BundleDownloadAsyncOpeation(std::string downloadURL, std::shared_ptr<Bundle> bundle,
                              std::shared_ptr<BundleManifest> localManifest);
  ~BundleDownloadAsyncOpeation() override;
  BundleDownloadAsyncOpeation(const BundleDownloadAsyncOpeation&) = delete;
  BundleDownloadAsyncOpeation& operator=(const BundleDownloadAsyncOpeation&) = delete;

  // True while a waiter must go on waiting: the request runs, or its file is being written.
  // Once it has answered false it answers false on every later poll, whoever polls.
  bool keepWaiting() override;
  // The request ended without error (and, once the wait is over, the file was stored).
  bool Success() const { return m_isDone && !m_error; }
  // Bytes the request has received so far.
  std::uint64_t downloadingBytes() const;
  // Aborts a running request: done at once, Error "Canceled" until the next poll.
  void Cancel();
  // Null while running and after success; the failure's text otherwise.
  const std::optional<std::string>& Error() const { return m_error; }

  // True once a poll has answered false: the file is on disk and recorded, or the download
  // failed. Callers that share an operation use this, not m_isDone, to tell whether its
  // background write may still be running.
  bool IsWaitOver() const { return m_waitOver; }

  // ---- package-internal ----------------------------------------------------------------
  platform::WebRequest::Ptr m_downloadReq;          // released when the wait is over; its sink is a BundleStore::StreamedWrite
  std::shared_ptr<BundleManifest> m_localManifest;  // where the finished bundle is recorded
  std::shared_ptr<Bundle> m_downloadBundle;         // the remote manifest entry
  bool m_isDone = false;                            // the request has ended (last poll), or cancelled

 private:
  friend class PatchwayX;

  // Refreshes m_isDone and Error from the request.
  void Do();

  std::optional<std::string> m_error;
  bool m_waitOver = false;
  std::uint64_t m_finalBytes = 0;  // byte count kept when the request is released
  // Set by the background writer when it fails; read under the pending-table lock.
  std::optional<std::string> m_writeError;
};

}  // namespace Patchway::Runtime
