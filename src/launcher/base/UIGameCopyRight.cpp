#include "launcher/base/UIGameCopyRight.h"

#include "framework/CDebug.h"
#include "launcher/base/AppEntry.h"
#include "platform/core/SceneObject.h"

void UIGameCopyRight::onCreate() {
  if (!isCopySet) {
    CopyRight->setText("");
  }
}

void UIGameCopyRight::SetCopyText(const std::string& copyRight) {
  isCopySet = true;
  CopyRight->setText(copyRight);
  const platform::SceneObject* parent = sceneObject()->parent();
  // Offered to the downloaded code, which may call it before a configuration is live.
  if (!Game::AppEntry::PkgConfig()) {
    CDEBUG_LOG_ERROR("UIGameCopyRight.SetCopyText: no live package configuration; the notice text is set without its info line");
    return;
  }
  CDEBUG_LOG("包号：" + std::to_string(Game::AppEntry::PkgConfig()->PackageID) + "|父级：" +
             (parent ? parent->name() : std::string()) + "|版权：" + copyRight);
}

void UIGameCopyRight::SetTip(const std::string& tip) { Tip->setText(tip); }
