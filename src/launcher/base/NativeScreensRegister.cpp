#include "launcher/base/NativeScreensRegister.h"

#include "launcher/base/NativeConfirmUI.h"
#include "launcher/base/NativePrivacyAgreementUI.h"
#include "launcher/base/NativeUpdateUI.h"
#include "launcher/base/StartBMG.h"
#include "launcher/base/UIGameCopyRight.h"
#include "platform/types/TypeRegistry.h"

namespace Game {

void RegisterNativeScreenTypes() {
  using platform::TypeInfo;
  auto& registry = platform::TypeRegistry::shared();

  registry.add(TypeInfo::of<NativeConfirmUI>(NativeConfirmUI::kTypeName, {"platform.Behaviour"})
                   .field("_title", &NativeConfirmUI::_title)
                   .field("_context", &NativeConfirmUI::_context)
                   .field("_btnConfirm", &NativeConfirmUI::_btnConfirm)
                   .field("_btnCancel", &NativeConfirmUI::_btnCancel));

  registry.add(TypeInfo::of<UIGameCopyRight>(UIGameCopyRight::kTypeName, {"platform.Behaviour"})
                   .field("Tip", &UIGameCopyRight::Tip)
                   .field("CopyRight", &UIGameCopyRight::CopyRight));

  registry.add(TypeInfo::of<NativeUpdateUI>(NativeUpdateUI::kTypeName, {"platform.Behaviour"})
                   .field("_message", &NativeUpdateUI::_message)
                   .field("_slider", &NativeUpdateUI::_slider)
                   .field("_curVersion", &NativeUpdateUI::_curVersion)
                   .field("_lastVersion", &NativeUpdateUI::_lastVersion)
                   .field("_confirmUI", &NativeUpdateUI::_confirmUI)
                   .field("_copyright", &NativeUpdateUI::_copyright)
                   .field("versionNode", &NativeUpdateUI::versionNode));

  registry.add(TypeInfo::of<NativePrivacyAgreementUI>(NativePrivacyAgreementUI::kTypeName, {"platform.Behaviour"})
                   .field("panel", &NativePrivacyAgreementUI::panel)
                   .field("txtTitle", &NativePrivacyAgreementUI::txtTitle)
                   .field("txtContent", &NativePrivacyAgreementUI::txtContent)
                   .field("btnConfirm", &NativePrivacyAgreementUI::btnConfirm)
                   .field("btnCancel", &NativePrivacyAgreementUI::btnCancel));

  registry.add(TypeInfo::of<StartBMG>(StartBMG::kTypeName, {"platform.Behaviour"}));
}

}  // namespace Game
