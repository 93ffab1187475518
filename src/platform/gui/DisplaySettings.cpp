/*
 * Holds three process-wide values behind plain getters and setters; there is no lock, so calls
 * must stay on one thread.
 */
#include "platform/gui/DisplaySettings.h"

namespace platform {
namespace {
float g_dpi = 96;
int g_refreshRate = 60;
int g_sleepTimeout = -1;
}  // namespace

float DisplaySettings::dpi() { return g_dpi; }
int DisplaySettings::refreshRate() { return g_refreshRate; }
int DisplaySettings::sleepTimeout() { return g_sleepTimeout; }
// Zero, negative and NaN values fail the test and keep the current density: setDpi(0) at 96 leaves
// 96.
void DisplaySettings::setDpi(float dpi) { g_dpi = dpi > 0 ? dpi : g_dpi; }
void DisplaySettings::setRefreshRate(int hertz) { g_refreshRate = hertz > 0 ? hertz : g_refreshRate; }
void DisplaySettings::setSleepTimeout(int seconds) { g_sleepTimeout = seconds; }

}  // namespace platform
