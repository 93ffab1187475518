// NativeUpdateUI: the launcher's update screen. One message line (every state, progress and
// tip text), a progress bar (only ever hidden), two version lines in a layout group, the
// shared dialog and the notice line. The update flow drives it through IPatchwayVisual; the
// version check and the hot-update loader use its extra operations and poll UpdateDown.
//
//   [IPatchwayVisual]   StateChange, ShowDownloadProgress, HideDownloadProgress,
//                       DownloadConfirm, OnError, SetVersion
//   [Extras]            ShowTips, ShowDownloadProgress(tips, ...), Confirm
//   [State]             Instance, UpdateDown
//
// Every dialog operation shows the one dialog, fills and wires it; each button first hides
// the dialog, then calls back, and a second dialog call replaces the first one's texts and
// callbacks. Widgets are set in the template; the screen creates nothing. It puts its message
// line, version lines, progress bar and dialog on the UiWatchList for front ends that do not
// draw pixels. Frame thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "launcher/base/NativeConfirmUI.h"
#include "launcher/base/UIGameCopyRight.h"
#include "patchway/IPatchwayVisual.h"
#include "platform/core/Component.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiWatchList.h"

class NativeUpdateUI : public platform::Behaviour, public Patchway::Runtime::IPatchwayVisual {
 public:
  static constexpr const char* kTypeName = "NativeUpdateUI";

  platform::Ref<platform::Text> _message;      // the message line
  platform::Ref<platform::ProgressBar> _slider;
  platform::Ref<platform::Text> _curVersion;   // the local version line
  platform::Ref<platform::Text> _lastVersion;  // the remote version line
  platform::Ref<Game::NativeConfirmUI> _confirmUI;  // the dialog; its object starts hidden
  platform::Ref<UIGameCopyRight> _copyright;   // offered to the downloaded code
  platform::Ref<platform::LayoutGroup> versionNode;  // holds the two version lines

  // ---- [IPatchwayVisual] ---------------------------------------------------------------
  // Sets the message line by the state and clears UpdateDown; Complete sets it.
  void StateChange(Patchway::Runtime::EnumPatchwayState state) override;
  // Message "正在下载 <done>/<total>" in size texts.
  void ShowDownloadProgress(std::uint64_t downloadBytes, std::uint64_t totalBytes) override;
  // Hides the progress bar's object.
  void HideDownloadProgress() override;
  // The download dialog: "开始下载" answers true, "暂不下载" false.
  void DownloadConfirm(std::uint64_t totalSize, std::function<void(bool)> confirm) override;
  // The one-button error dialog (button "确定" when btnTxt is absent).
  void OnError(const std::string& msg, const std::optional<std::string>& btnTxt = std::nullopt,
               std::function<void()> callback = {}, const std::string& title = "错误") override;
  // Sets the version lines now and rebuilds their layout at the end of the frame.
  void SetVersion(const std::string& localVer, const std::string& remoteVer) override;

  // ---- [Extras] ------------------------------------------------------------------------
  // Message = tip.
  void ShowTips(const std::string& tip);
  // Message = tips; the byte counts are not shown.
  void ShowDownloadProgress(const std::string& tips, std::uint64_t downloadBytes, std::uint64_t totalBytes);
  // A one-button dialog whose "确定" runs confirm.
  void Confirm(const std::string& title, const std::string& content, std::function<void()> confirm);

  // ---- [State] -------------------------------------------------------------------------
  // The live update screen, or null when none exists.
  static NativeUpdateUI* Instance() { return s_instance.get(); }
  // True from the state Complete until the next state change.
  bool UpdateDown() const { return m_updateDown; }

 protected:
  void onCreate() override;
  // The widgets are all there from here on (references to later components are set after
  // onCreate), so the watch list entries are made here.
  void start() override;
  void onDestroy() override;

 private:
  // The byte-size text of the screen: "512B", "1.50KB", "5.00MB".
  static std::string GetByteSizeString(std::uint64_t bytes);
  // Shows the dialog and wires its buttons to hide it before calling back.
  void showDialog(const std::string& title, const std::string& text, const std::optional<std::string>& okText,
                  const std::optional<std::string>& cancelText, std::function<void()> confirm,
                  std::function<void()> cancel);

  static inline platform::Ref<NativeUpdateUI> s_instance{};
  bool m_updateDown = false;
  std::vector<platform::UiWatchList::Id> m_watchIds;
};
