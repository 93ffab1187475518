/*
 * Passes the log wrapper's calls on to the engine; the templates in the header turn their message
 * into text first and then meet in Write.
 */
#include "framework/CDebug.h"

#include "platform/core/Application.h"

bool CDebug::isDebugBuild() { return platform::Application::isDebugBuild(); }

void CDebug::LogException(const std::exception& error, const platform::Object* context) {
  platform::Log::exception(error, context);
}

void CDebug::Write(platform::LogLevel level, const std::string& text, const platform::Object* context) {
  platform::Log::write(level, text, context);
}
