// LayoutGroup: places the active children of its object one after the other, vertically or
// horizontally, inside its rectangle less the padding, `spacing` apart, aligned by
// `childAlignment`. With sizesChildWidth/Height a child takes its preferred size in that
// direction (a Text's text size, a nested group's content size), else keeps its own size.
// With fitToContent the group's own rectangle takes the content's size.
//
// The renderer rebuilds the layouts of what it draws; rebuildLayoutImmediate() does it now,
// so positions can be read in the same frame (the version lines after new texts). A rebuild
// works innermost first: children's groups and ContentSizeFitters, then the object's own.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/ui/NamedEnumCodec.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

enum class LayoutAxis { Horizontal, Vertical };
inline constexpr std::array<std::string_view, 2> kLayoutAxisNames{"Horizontal", "Vertical"};
template <>
struct JsonCodec<LayoutAxis> : detail::NamedEnumCodec<LayoutAxis, kLayoutAxisNames> {};

struct LayoutPadding {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};
BOOST_DESCRIBE_STRUCT(LayoutPadding, (), (left, right, top, bottom))

class LayoutGroup : public Behaviour {
 public:
  LayoutAxis axis() const { return m_axis; }
  void setAxis(LayoutAxis axis) { m_axis = axis; }
  float spacing() const { return m_spacing; }
  void setSpacing(float spacing) { m_spacing = spacing; }
  LayoutPadding padding() const { return m_padding; }
  void setPadding(LayoutPadding padding) { m_padding = padding; }
  BoxAlignment childAlignment() const { return m_childAlignment; }
  void setChildAlignment(BoxAlignment alignment) { m_childAlignment = alignment; }
  bool sizesChildWidth() const { return m_sizesChildWidth; }
  void setSizesChildWidth(bool on) { m_sizesChildWidth = on; }
  bool sizesChildHeight() const { return m_sizesChildHeight; }
  void setSizesChildHeight(bool on) { m_sizesChildHeight = on; }
  bool fitToContent() const { return m_fitToContent; }
  void setFitToContent(bool on) { m_fitToContent = on; }

  // Rebuilds the layout of this group's object now (everything nested inside first).
  void rebuildLayoutImmediate();
  // Rebuilds every active layout group and size fitter under and on `root`, innermost first.
  static void rebuildLayoutImmediate(SceneObject& root);

  // The size the children take with padding and spacing (measured now).
  Vector2 contentSize() const;
  // The preferred width of an object in a layout: a group's content width, a Text's width on
  // one line, else its rectangle's width.
  static float preferredWidth(const SceneObject& object);
  // The preferred height at `width`: a group's content height, a Text's height wrapped at
  // that width, else its rectangle's height.
  static float preferredHeight(const SceneObject& object, float width);

 private:
  friend void registerUiTypes();
  void place();  // this group only
  Vector2 childSize(const SceneObject& child) const;
  static void rebuildTree(SceneObject& object);
  LayoutAxis m_axis = LayoutAxis::Vertical;
  float m_spacing = 0;
  LayoutPadding m_padding;
  BoxAlignment m_childAlignment = BoxAlignment::TopLeft;
  bool m_sizesChildWidth = false;
  bool m_sizesChildHeight = false;
  bool m_fitToContent = false;
};

}  // namespace platform
