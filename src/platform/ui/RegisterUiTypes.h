// Registers the UI's component types by full name, so scene and template data can hold them
// with their fields filled by name:
//   "platform.RectTransform"   anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta
//   "platform.Canvas"          sortingOrder
//   "platform.CanvasRenderer"  alpha
//   "platform.Graphic"         color (abstract base of the three below)
//   "platform.Text"            text, fontSize, alignment ("MiddleCenter", ...), wrap
//   "platform.Image"           sprite (a sprite asset's name), preserveAspect
//   "platform.ProgressBar"     value, backgroundColor
//   "platform.Button"          interactable
//   "platform.LayoutGroup"     axis ("Horizontal"/"Vertical"), spacing, padding, childAlignment,
//                              childControlWidth, childControlHeight, fitToContent
//   "platform.ContentSizeFitter"  horizontalFit, verticalFit ("Unconstrained"/"PreferredSize")
// Vectors are {"x":..,"y":..}, colours {"r":..,"g":..,"b":..,"a":..} (0..1). Call once at start-up.
#pragma once

namespace platform {

void registerUiTypes();

}  // namespace platform
