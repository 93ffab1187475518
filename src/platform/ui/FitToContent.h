// FitToContent: sizes its object's rectangle to the preferred size of what it holds (a
// layout group's content, a Text's text; the height at the fitted width, so a wrapped text
// grows downwards), in the directions set to ContentSize. Applied by layout rebuilds.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/ui/NamedEnumCodec.h"

namespace platform {

enum class FitMode { Free, ContentSize };
inline constexpr std::array<std::string_view, 2> kFitModeNames{"Free", "ContentSize"};
template <>
struct JsonCodec<FitMode> : detail::NamedEnumCodec<FitMode, kFitModeNames> {};

class FitToContent : public Behaviour {
 public:
  FitMode horizontalFit() const { return m_horizontalFit; }
  void setHorizontalFit(FitMode mode) { m_horizontalFit = mode; }
  FitMode verticalFit() const { return m_verticalFit; }
  void setVerticalFit(FitMode mode) { m_verticalFit = mode; }

  // Resizes the rectangle now.
  void fit();

 private:
  friend void registerUiTypes();
  FitMode m_horizontalFit = FitMode::Free;
  FitMode m_verticalFit = FitMode::Free;
};

}  // namespace platform
