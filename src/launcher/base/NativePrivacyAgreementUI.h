// NativePrivacyAgreementUI: the privacy agreement dialog the Orvik bridge shows before its SDK
// starts. Show asks with "同意" (answers true) and "拒绝" (false); ShowError has the single
// button "确定" (false). Each press answers the kept callback once, then hides the dialog.
// Its widgets are set in the template (the panel starts hidden); the dialog goes on the
// UiWatchList for front ends that do not draw pixels. Frame thread only.
#pragma once

#include <functional>
#include <string>

#include "launcher/base/NativeScreensRegister.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiWatchList.h"
#include "platform/ui/DialogView.h"

class NativePrivacyAgreementUI : public platform::Behaviour {
 public:
  static constexpr const char* kTypeName = "NativePrivacyAgreementUI";

  // The live dialog (set at creation).
  static inline platform::Ref<NativePrivacyAgreementUI> self{};

  // Shows the agreement with "同意" (true) and "拒绝" (false) and keeps the callback.
  void Show(const std::string& title, const std::string& content, std::function<void(bool)> callback);
  // Shows an error with the single button "确定" (false) and keeps the callback.
  void ShowError(const std::string& title, const std::string& content, std::function<void(bool)> callback);
  // Hides the dialog and drops the callback.
  void Hide();

  // The dialog as the terminal front end sees it (panel, texts, buttons in order).
  platform::DialogView dialogView();

 protected:
  // Sets `self`, hides the panel and wires the two buttons.
  void onCreate() override;
  void onDestroy() override;

 private:
  friend void Game::RegisterNativeScreenTypes();

  // Fills both texts, keeps the callback, shows the panel and both buttons.
  void showPanel(const std::string& title, const std::string& content, std::function<void(bool)> callback);
  // A button's press: the answer to the kept callback (when there is one), then Hide().
  void answer(bool accepted);

  platform::Ref<platform::SceneObject> panel;
  platform::Ref<platform::Text> txtTitle;
  platform::Ref<platform::Text> txtContent;
  platform::Ref<platform::Button> btnConfirm;
  platform::Ref<platform::Button> btnCancel;
  std::function<void(bool)> onAgreement;
  platform::UiWatchList::Id m_watchId = 0;
};
