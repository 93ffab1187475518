#include "platform/gui/GuiRenderer.h"

namespace platform::detail {

std::unique_ptr<GuiRenderer> GuiRenderer::create() { return nullptr; }

}  // namespace platform::detail
