// Registers the UI's component types by full name, so scene and template data can hold them
// with their fields filled by name:
//   "platform.UiPlacement"   anchorMin, anchorMax, pivot, offset, sizeAdjust
//   "platform.Canvas"          sortingOrder
//   "platform.UiOpacity"  alpha
//   "platform.Graphic"         color (abstract base of the three below)
//   "platform.Text"            text, fontSize, alignment ("Centre", ...), wrap
//   "platform.Image"           sprite (a sprite asset's name), preserveAspect
//   "platform.ProgressBar"     value, backgroundColor
//   "platform.Button"          interactable
//   "platform.LayoutGroup"     axis ("Horizontal"/"Vertical"), spacing, padding, childAlignment,
//                              sizesChildWidth, sizesChildHeight, fitToContent
//   "platform.FitToContent"  horizontalFit, verticalFit ("Free"/"ContentSize")
// Vectors are {"x":..,"y":..}, colours {"r":..,"g":..,"b":..,"a":..} (0..1). Call once at start-up.
#pragma once

namespace platform {

void registerUiTypes();

}  // namespace platform
