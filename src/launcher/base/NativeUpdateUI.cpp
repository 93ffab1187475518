#include "launcher/base/NativeUpdateUI.h"

#include <utility>

#include "launcher/base/StartupOutcome.h"
#include "patchway/ByteSizeText.h"
#include "platform/core/SceneObject.h"
#include "platform/routine/Routine.h"

using Patchway::Runtime::EnumPatchwayState;

namespace {

// Routine of SetVersion: lays the version lines out again once the frame's updates are done.
platform::Routine rebuildAtEndOfFrame(platform::Ref<platform::LayoutGroup> versionNode) {
  co_yield platform::WaitForEndOfFrame{};
  if (versionNode) {
    platform::LayoutGroup::rebuildLayoutImmediate(*versionNode->sceneObject());
  }
}

}  // namespace

std::string NativeUpdateUI::GetByteSizeString(std::uint64_t bytes) { return Patchway::Runtime::ByteSizeText(bytes); }

void NativeUpdateUI::onCreate() { s_instance = platform::Ref<NativeUpdateUI>(this); }

void NativeUpdateUI::start() {
  using platform::UiWatchList;
  m_watchIds = {UiWatchList::addText(_message, "message", true), UiWatchList::addText(_curVersion, "curVersion"),
                UiWatchList::addText(_lastVersion, "lastVersion"), UiWatchList::addProgress(_slider, "progress")};
  if (_confirmUI) {
    m_watchIds.push_back(UiWatchList::addDialog(_confirmUI->dialogView()));
  }
}

void NativeUpdateUI::onDestroy() {
  for (const auto id : m_watchIds) {
    platform::UiWatchList::remove(id);
  }
  m_watchIds.clear();
  if (s_instance == this) {
    s_instance.reset();
  }
}

void NativeUpdateUI::StateChange(EnumPatchwayState state) {
  m_updateDown = false;
  switch (state) {
    case EnumPatchwayState::Idle:
      _message->setText("准备更新");
      break;
    case EnumPatchwayState::FetchRemoteVersion:
      _message->setText("正在拉取版本信息");
      break;
    case EnumPatchwayState::CheckDownloadManifest:
      _message->setText("正在检查版本");
      break;
    case EnumPatchwayState::Downloading:
      _message->setText("正在更新");
      break;
    case EnumPatchwayState::Complete:
      _message->setText("更新完成");
      m_updateDown = true;
      break;
  }
}

void NativeUpdateUI::ShowDownloadProgress(std::uint64_t downloadBytes, std::uint64_t totalBytes) {
  _message->setText("正在下载 " + GetByteSizeString(downloadBytes) + "/" + GetByteSizeString(totalBytes));
}

void NativeUpdateUI::HideDownloadProgress() { _slider->sceneObject()->setActive(false); }

void NativeUpdateUI::DownloadConfirm(std::uint64_t totalSize, std::function<void(bool)> confirm) {
  const std::string text =
      "最新版本有" + GetByteSizeString(totalSize) + "资源需要更新(建议使用Wifi网络).\n是否开始下载?";
  auto answer = std::make_shared<std::function<void(bool)>>(std::move(confirm));
  showDialog("更新提示", text, "开始下载", "暂不下载", [answer] { (*answer)(true); },
             [answer] { (*answer)(false); });
}

void NativeUpdateUI::OnError(const std::string& msg, const std::optional<std::string>& btnTxt,
                             std::function<void()> callback, const std::string& title) {
  showDialog(title, msg, btnTxt, std::nullopt, std::move(callback), {});
}

void NativeUpdateUI::Confirm(const std::string& title, const std::string& content, std::function<void()> confirm) {
  showDialog(title, content, "确定", std::nullopt, std::move(confirm), {});
}

void NativeUpdateUI::showDialog(const std::string& title, const std::string& text,
                                const std::optional<std::string>& okText, const std::optional<std::string>& cancelText,
                                std::function<void()> confirm, std::function<void()> cancel) {
  Game::NativeConfirmUI& dialog = *_confirmUI;
  dialog.sceneObject()->setActive(true);
  dialog.Set(title, text, okText, cancelText);
  const bool choice = static_cast<bool>(cancel);
  Game::StartupOutcome::DialogShown(title, text, choice);

  // Each button hides the dialog first, so a callback that opens the next dialog keeps it up.
  const auto hideThen = [dialogRef = _confirmUI](std::function<void()> callback,
                                                 bool second) -> std::function<void()> {
    return [dialogRef, callback = std::move(callback), second] {
      Game::StartupOutcome::DialogAnswered(second);
      if (dialogRef) {
        dialogRef->sceneObject()->setActive(false);
      }
      if (callback) {
        callback();
      }
    };
  };
  dialog.SetOnclickListener(hideThen(std::move(confirm), false), cancel ? hideThen(std::move(cancel), true) : nullptr);
}

void NativeUpdateUI::SetVersion(const std::string& localVer, const std::string& remoteVer) {
  _curVersion->setText("当前版本:" + localVer);
  _lastVersion->setText("最新版本:" + remoteVer);
  startRoutine(rebuildAtEndOfFrame(versionNode));
}

void NativeUpdateUI::ShowTips(const std::string& tip) { _message->setText(tip); }

void NativeUpdateUI::ShowDownloadProgress(const std::string& tips, std::uint64_t, std::uint64_t) {
  _message->setText(tips);
}
