/*
 * Describes the UI component classes to the shared TypeRegistry: a full type name, the names of
 * its bases, and a pointer to member for each listed field. The strings are the keys that scene
 * and template data use, so changing one cuts off data written with the old name, while a C++
 * member can be renamed if its string stays. A field added to one of these classes needs its own
 * entry here to be filled from data.
 */
#include "platform/ui/RegisterUiTypes.h"

#include "platform/types/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiOpacity.h"
#include "platform/ui/FitToContent.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/Text.h"

namespace platform {

// Classes such as Text name this function as a friend, which lets it take pointers to their
// private members; it must keep this name, signature and namespace.
void registerUiTypes() {
  TypeRegistry& registry = TypeRegistry::shared();
  constexpr const char* kComponent = "platform.Component";
  constexpr const char* kBehaviour = "platform.Behaviour";
  constexpr const char* kGraphic = "platform.Graphic";

  registry.add(TypeInfo::of<UiPlacement>("platform.UiPlacement", {kComponent})
                   .field("anchorMin", &UiPlacement::m_anchorMin)
                   .field("anchorMax", &UiPlacement::m_anchorMax)
                   .field("pivot", &UiPlacement::m_pivot)
                   .field("offset", &UiPlacement::m_offset)
                   .field("sizeAdjust", &UiPlacement::m_sizeAdjust));
  registry.add(TypeInfo::of<Canvas>("platform.Canvas", {kComponent}).field("sortingOrder", &Canvas::m_sortingOrder));
  registry.add(
      TypeInfo::of<UiOpacity>("platform.UiOpacity", {kComponent}).field("alpha", &UiOpacity::m_alpha));
  // Text, Image and ProgressBar list only their own fields; the colour is declared once here, on
  // the base they name.
  registry.add(TypeInfo::abstractOf<Graphic>(kGraphic, {kBehaviour}).field("color", &Graphic::m_color));
  registry.add(TypeInfo::of<Text>("platform.Text", {kGraphic})
                   .field("text", &Text::m_text)
                   .field("fontSize", &Text::m_fontSize)
                   .field("alignment", &Text::m_alignment)
                   .field("wrap", &Text::m_wrap));
  registry.add(TypeInfo::of<Image>("platform.Image", {kGraphic})
                   .field("sprite", &Image::m_sprite)
                   .field("preserveAspect", &Image::m_preserveAspect));
  // The pointer reaches m_value itself, so a value filled in this way skips the clamp in
  // setValue() and relies on the one in draw().
  registry.add(TypeInfo::of<ProgressBar>("platform.ProgressBar", {kGraphic})
                   .field("value", &ProgressBar::m_value)
                   .field("backgroundColor", &ProgressBar::m_backgroundColor));
  registry.add(TypeInfo::of<Button>("platform.Button", {kBehaviour}).field("interactable", &Button::m_interactable));
  registry.add(TypeInfo::of<LayoutGroup>("platform.LayoutGroup", {kBehaviour})
                   .field("axis", &LayoutGroup::m_axis)
                   .field("spacing", &LayoutGroup::m_spacing)
                   .field("padding", &LayoutGroup::m_padding)
                   .field("childAlignment", &LayoutGroup::m_childAlignment)
                   .field("sizesChildWidth", &LayoutGroup::m_sizesChildWidth)
                   .field("sizesChildHeight", &LayoutGroup::m_sizesChildHeight)
                   .field("fitToContent", &LayoutGroup::m_fitToContent));
  registry.add(TypeInfo::of<FitToContent>("platform.FitToContent", {kBehaviour})
                   .field("horizontalFit", &FitToContent::m_horizontalFit)
                   .field("verticalFit", &FitToContent::m_verticalFit));
}

}  // namespace platform
