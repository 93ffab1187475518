/*
 * Resizes the object's rectangle to its preferred size in the directions set to PreferredSize; the
 * width is settled first because the height is measured at that width.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void ContentSizeFitter::fit() {
  SceneObject* object = sceneObject();
  if (!object) return;
  RectTransform* rt = RectTransform::ensure(*object);
  const UiRect own = rt->rect();
  const float width = m_horizontalFit == FitMode::PreferredSize ? LayoutGroup::preferredWidth(*object) : own.width;
  const float height =
      m_verticalFit == FitMode::PreferredSize ? LayoutGroup::preferredHeight(*object, width) : own.height;
  rt->setSize({width, height});
}

}  // namespace platform
