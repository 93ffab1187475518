/*
 * Measures the object through LayoutGroup and writes the size back in one call; a direction not
 * set to ContentSize keeps the extent read from the rectangle beforehand.
 */
#include "platform/ui/FitToContent.h"

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiPlacement.h"

namespace platform {

void FitToContent::fit() {
  SceneObject* object = sceneObject();
  if (!object) return;
  UiPlacement* rt = UiPlacement::ensure(*object);
  const UiRect own = rt->rect();
  const float width = m_horizontalFit == FitMode::ContentSize ? LayoutGroup::preferredWidth(*object) : own.width;
  const float height =
      m_verticalFit == FitMode::ContentSize ? LayoutGroup::preferredHeight(*object, width) : own.height;
  rt->setSize({width, height});
}

}  // namespace platform
