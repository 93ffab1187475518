// vexil-render-sample: draws the render sample once and writes it as a PNG.
//   vexil-render-sample --out FILE [--width W] [--height H]
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "SampleScene.h"
#include "platform/render/RenderContext.h"

// Parses the options, then draws and saves one frame. Help and bad options, such as a width of 8
// or a missing output path, return from the parse macro before a render context is made.
int main(int argc, char** argv) {
  CLI::App cli{"Draws the render sample through the render features and writes it as a PNG.", "vexil-render-sample"};
  std::filesystem::path out;
  int width = 1280;
  int height = 720;
  cli.add_option("--out", out, "The PNG file to write")->required();
  cli.add_option("--width", width, "Width in pixels")->check(CLI::Range(16, 8192))->capture_default_str();
  cli.add_option("--height", height, "Height in pixels")->check(CLI::Range(16, 8192))->capture_default_str();
  CLI11_PARSE(cli, argc, argv);
  try {
    platform::render::RenderContext context;
    // Declared after the context it borrows, so it is destroyed first. Exceptions from either one,
    // or from writing the PNG, end in exit code 1.
    Vexil::Samples::SampleScene sample(context, width, height);
    sample.writePng(out);
    std::printf("vexil-render-sample: %d x %d on %s written to %s\n", width, height, context.rendererName().c_str(),
                out.c_str());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vexil-render-sample: %s\n", error.what());
    return 1;
  }
}
