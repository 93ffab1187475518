/*
 * Keeps one screen size for the whole process in two file-local integers.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

namespace platform {

namespace {
int g_width = 1280;
int g_height = 720;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::setResolution(int width, int height) {
  // A minimum of 1 keeps both sides positive, as encodePng needs.
  g_width = std::clamp(width, 1, 8192);
  g_height = std::clamp(height, 1, 8192);
}

UiRect Screen::rect() { return {0, 0, static_cast<float>(g_width), static_cast<float>(g_height)}; }

}  // namespace platform
