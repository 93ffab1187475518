/*
 * Keeps one process-wide text under a mutex; readers get a copy, so nothing refers to it after
 * unlocking.
 */
#include "platform/gui/Clipboard.h"

#include <mutex>

namespace platform {
namespace {
std::mutex g_mutex;
std::string g_text;
}  // namespace

void Clipboard::setText(std::string_view text) {
  std::lock_guard lock(g_mutex);
  g_text.assign(text);
}

std::string Clipboard::text() {
  std::lock_guard lock(g_mutex);
  return g_text;
}

}  // namespace platform
