// --render-sample: the render sample drawn once through the render features, as a PNG.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Vexil::App {

// Draws the sample at 1280 x 720 on the app's render context (made for the call when there is
// none yet) and writes it to `png`; the error's text when it could not.
std::optional<std::string> writeRenderSample(const std::filesystem::path& png);

}  // namespace Vexil::App
