// IPatchwayVisual: what the update flow drives on an update screen. The screen decides how
// each report is shown; the flow passes its texts as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "patchway/EnumPatchwayState.h"

namespace Patchway::Runtime {

class IPatchwayVisual {
 public:
  virtual ~IPatchwayVisual() = default;

  // The flow has entered `state`.
  virtual void StateChange(EnumPatchwayState state) = 0;
  // Bytes downloaded so far in this run (finished bundles plus the running request) of the total.
  virtual void ShowDownloadProgress(std::uint64_t downloadBytes, std::uint64_t totalBytes) = 0;
  // Hides any progress display.
  virtual void HideDownloadProgress() = 0;
  // Asks whether to download `totalSize` bytes; `confirm` is called once with the answer.
  virtual void DownloadConfirm(std::uint64_t totalSize, std::function<void(bool)> confirm) = 0;
  // Shows `msg` under `title` with one button labelled `btnTxt` (a default when absent) that runs
  // `callback`.
  virtual void OnError(const std::string& msg, const std::optional<std::string>& btnTxt,
                       std::function<void()> callback, const std::string& title) = 0;
  // Shows the local and the remote manifest version.
  virtual void SetVersion(const std::string& localVer, const std::string& remoteVer) = 0;
};

}  // namespace Patchway::Runtime
