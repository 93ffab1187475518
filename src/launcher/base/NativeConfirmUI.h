// NativeConfirmUI: the update screen's dialog: a title, a text and two buttons. The update
// screen fills it (Set) and wires it (SetOnclickListener); each button's label is the Text on
// the button's first child object. Its widgets are set in the template; it creates nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/DialogView.h"

namespace Game {

class NativeConfirmUI : public platform::Behaviour {
 public:
  static constexpr const char* kTypeName = "Game.NativeConfirmUI";

  platform::Ref<platform::Text> _title;
  platform::Ref<platform::Text> _context;
  platform::Ref<platform::Button> _btnConfirm;
  platform::Ref<platform::Button> _btnCancel;

  // Sets the texts; the first button reads okText ("确定" when absent), the second cancelText
  // ("取消" when absent). An empty text stays empty.
  void Set(const std::string& title, const std::string& context,
           const std::optional<std::string>& okText = std::nullopt,
           const std::optional<std::string>& cancelText = std::nullopt);
  // Replaces the run-time listeners of both buttons: confirm on the first; cancel on the
  // second, which is hidden when cancel is absent and shown otherwise.
  void SetOnclickListener(std::function<void()> confirm, std::function<void()> cancel = {});

  // The dialog as the terminal front end sees it (its object, texts and buttons in order).
  platform::DialogView dialogView();
};

}  // namespace Game
