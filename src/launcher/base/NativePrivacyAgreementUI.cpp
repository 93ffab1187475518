#include "launcher/base/NativePrivacyAgreementUI.h"

#include <utility>

#include "platform/ui/LayoutGroup.h"

namespace {

// The first Text among the button's children (depth first, hidden ones included).
platform::Text* labelOf(const platform::Button& button) {
  for (platform::SceneObject* child : button.sceneObject()->children()) {
    if (platform::Text* text = child->getComponentInChildren<platform::Text>(true)) {
      return text;
    }
  }
  return nullptr;
}

void setLabel(const platform::Button& button, const std::string& text) {
  if (platform::Text* label = labelOf(button)) {
    label->setText(text);
  }
}

}  // namespace

void NativePrivacyAgreementUI::onCreate() {
  self = platform::Ref<NativePrivacyAgreementUI>(this);
  panel->setActive(false);
  const platform::Ref<NativePrivacyAgreementUI> me(this);
  btnConfirm->onClick().addListener([me] {
    if (me) me->answer(true);
  });
  btnCancel->onClick().addListener([me] {
    if (me) me->answer(false);
  });
  m_watchId = platform::UiWatchList::addDialog(dialogView());
}

void NativePrivacyAgreementUI::onDestroy() { platform::UiWatchList::remove(m_watchId); }

void NativePrivacyAgreementUI::answer(bool accepted) {
  // A copy: the callback may replace the kept one (Show from inside) while it runs.
  const std::function<void(bool)> callback = onAgreement;
  if (callback) {
    callback(accepted);
  }
  Hide();
}

void NativePrivacyAgreementUI::showPanel(const std::string& title, const std::string& content,
                                         std::function<void(bool)> callback) {
  txtTitle->setText(title);
  txtContent->setText(content);
  onAgreement = std::move(callback);
  panel->setActive(true);
  btnConfirm->sceneObject()->setActive(true);
  btnCancel->sceneObject()->setActive(true);
}

void NativePrivacyAgreementUI::Show(const std::string& title, const std::string& content,
                                    std::function<void(bool)> callback) {
  showPanel(title, content, std::move(callback));
  setLabel(*btnConfirm, "同意");
  setLabel(*btnCancel, "拒绝");
  platform::LayoutGroup::rebuildLayoutImmediate(*txtContent->sceneObject());
}

void NativePrivacyAgreementUI::ShowError(const std::string& title, const std::string& content,
                                         std::function<void(bool)> callback) {
  showPanel(title, content, std::move(callback));
  btnConfirm->sceneObject()->setActive(false);
  setLabel(*btnCancel, "确定");
  platform::LayoutGroup::rebuildLayoutImmediate(*txtContent->sceneObject());
}

void NativePrivacyAgreementUI::Hide() {
  panel->setActive(false);
  onAgreement = nullptr;
}

platform::DialogView NativePrivacyAgreementUI::dialogView() {
  return platform::DialogView{panel, txtTitle, txtContent, {btnConfirm, btnCancel}};
}
