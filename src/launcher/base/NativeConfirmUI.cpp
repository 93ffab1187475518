#include "launcher/base/NativeConfirmUI.h"

#include <utility>

#include "platform/core/SceneObject.h"

namespace Game {

namespace {
constexpr const char* kDefaultOk = "确定";
constexpr const char* kDefaultCancel = "取消";

void setLabel(platform::Button& button, const std::string& text) {
  if (platform::Text* label = button.label()) {
    label->setText(text);
  }
}
}  // namespace

void NativeConfirmUI::Set(const std::string& title, const std::string& context,
                          const std::optional<std::string>& okText, const std::optional<std::string>& cancelText) {
  _title->setText(title);
  _context->setText(context);
  setLabel(*_btnConfirm, okText.value_or(kDefaultOk));
  setLabel(*_btnCancel, cancelText.value_or(kDefaultCancel));
}

void NativeConfirmUI::SetOnclickListener(std::function<void()> confirm, std::function<void()> cancel) {
  _btnConfirm->onClick().removeAllListeners();
  _btnCancel->onClick().removeAllListeners();
  _btnConfirm->onClick().addListener(std::move(confirm));
  if (!cancel) {
    _btnCancel->sceneObject()->setActive(false);
    return;
  }
  _btnCancel->sceneObject()->setActive(true);
  _btnCancel->onClick().addListener(std::move(cancel));
}

platform::DialogView NativeConfirmUI::dialogView() {
  return platform::DialogView{platform::Ref<platform::SceneObject>(sceneObject()), _title, _context,
                              {_btnConfirm, _btnCancel}};
}

}  // namespace Game
