#include "platform/ui/RegisterUiTypes.h"

#include "platform/types/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

void registerUiTypes() {
  TypeRegistry& registry = TypeRegistry::shared();
  constexpr const char* kComponent = "platform.Component";
  constexpr const char* kBehaviour = "platform.Behaviour";
  constexpr const char* kGraphic = "platform.Graphic";

  registry.add(TypeInfo::of<RectTransform>("platform.RectTransform", {kComponent})
                   .field("anchorMin", &RectTransform::m_anchorMin)
                   .field("anchorMax", &RectTransform::m_anchorMax)
                   .field("pivot", &RectTransform::m_pivot)
                   .field("anchoredPosition", &RectTransform::m_anchoredPosition)
                   .field("sizeDelta", &RectTransform::m_sizeDelta));
  registry.add(TypeInfo::of<Canvas>("platform.Canvas", {kComponent}).field("sortingOrder", &Canvas::m_sortingOrder));
  registry.add(
      TypeInfo::of<CanvasRenderer>("platform.CanvasRenderer", {kComponent}).field("alpha", &CanvasRenderer::m_alpha));
  registry.add(TypeInfo::abstractOf<Graphic>(kGraphic, {kBehaviour}).field("color", &Graphic::m_color));
  registry.add(TypeInfo::of<Text>("platform.Text", {kGraphic})
                   .field("text", &Text::m_text)
                   .field("fontSize", &Text::m_fontSize)
                   .field("alignment", &Text::m_alignment)
                   .field("wrap", &Text::m_wrap));
  registry.add(TypeInfo::of<Image>("platform.Image", {kGraphic})
                   .field("sprite", &Image::m_sprite)
                   .field("preserveAspect", &Image::m_preserveAspect));
  registry.add(TypeInfo::of<ProgressBar>("platform.ProgressBar", {kGraphic})
                   .field("value", &ProgressBar::m_value)
                   .field("backgroundColor", &ProgressBar::m_backgroundColor));
  registry.add(TypeInfo::of<Button>("platform.Button", {kBehaviour}).field("interactable", &Button::m_interactable));
  registry.add(TypeInfo::of<LayoutGroup>("platform.LayoutGroup", {kBehaviour})
                   .field("axis", &LayoutGroup::m_axis)
                   .field("spacing", &LayoutGroup::m_spacing)
                   .field("padding", &LayoutGroup::m_padding)
                   .field("childAlignment", &LayoutGroup::m_childAlignment)
                   .field("childControlWidth", &LayoutGroup::m_childControlWidth)
                   .field("childControlHeight", &LayoutGroup::m_childControlHeight)
                   .field("fitToContent", &LayoutGroup::m_fitToContent));
  registry.add(TypeInfo::of<ContentSizeFitter>("platform.ContentSizeFitter", {kBehaviour})
                   .field("horizontalFit", &ContentSizeFitter::m_horizontalFit)
                   .field("verticalFit", &ContentSizeFitter::m_verticalFit));
}

}  // namespace platform
