// CDebug: the launcher's static log wrapper over the engine log.
//
//   CDebug            Log / LogWarning / LogError / LogException (each with an optional context
//                     object), Assert (does nothing in any build), isDebugBuild
//   CDEBUG_* macros   the call sites. Each belongs to a build switch: CDEBUG_LOG and
//                     CDEBUG_LOG_WARNING to ENABLE_LOG_INFO; CDEBUG_LOG_ERROR,
//                     CDEBUG_LOG_EXCEPTION and CDEBUG_ASSERT to ENABLE_LOG_ERROR. In code built
//                     without the switch the call vanishes and its arguments are not evaluated
//                     (they are still type-checked, so both builds stay honest).
//
// The framework target defines both switches for every target that links it. Any thread may
// call; CDebug holds no state and passes straight to the engine log.
#pragma once

#include <exception>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/log/Log.h"

namespace platform {
class Object;
}

namespace cdebug_detail {

// The text form of a message: texts as they are (a null text reads "Null"), records through
// their ToString(), numbers and anything printable through a stream.
template <class T>
std::string TextOf(const T& message) {
  if constexpr (std::is_same_v<T, std::nullptr_t>) {
    return "Null";
  } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, const char*>) {
    return message == nullptr ? std::string("Null") : std::string(message);
  } else if constexpr (requires { message.has_value(); *message; }) {
    return message.has_value() ? TextOf(*message) : std::string("Null");
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(message));
  } else if constexpr (requires { message.ToString(); }) {
    return std::string(message.ToString());
  } else if constexpr (requires { message->ToString(); }) {
    return message == nullptr ? std::string("Null") : std::string(message->ToString());
  } else if constexpr (std::is_same_v<T, bool>) {
    return message ? "True" : "False";
  } else {
    static_assert(requires(std::ostream& out) { out << message; },
                  "CDebug: the message has no text form");
    std::ostringstream out;
    out << message;
    return out.str();
  }
}

}  // namespace cdebug_detail

class CDebug {
 public:
  // True when the engine runs a debug build.
  static bool isDebugBuild();

  // Info line.
  template <class T>
  static void Log(const T& message, const platform::Object* context = nullptr) {
    Write(platform::LogLevel::Log, cdebug_detail::TextOf(message), context);
  }
  // Warning line.
  template <class T>
  static void LogWarning(const T& message, const platform::Object* context = nullptr) {
    Write(platform::LogLevel::Warning, cdebug_detail::TextOf(message), context);
  }
  // Error line.
  template <class T>
  static void LogError(const T& message, const platform::Object* context = nullptr) {
    Write(platform::LogLevel::Error, cdebug_detail::TextOf(message), context);
  }
  // Exception entry.
  static void LogException(const std::exception& error, const platform::Object* context = nullptr);

  // The assert operations do nothing: no test, no log line.
  static void Assert(bool) {}
  template <class M>
  static void Assert(bool, const M&) {}
  template <class M>
  static void Assert(bool, const M&, const platform::Object*) {}

 private:
  static void Write(platform::LogLevel level, const std::string& text, const platform::Object* context);
};

// A call that is compiled away: the call is type-checked in an unevaluated operand only.
#define CDEBUG_DETAIL_VANISH(call) static_cast<void>(sizeof(decltype(call)*))

#if defined(ENABLE_LOG_INFO)
#define CDEBUG_LOG(...) ::CDebug::Log(__VA_ARGS__)
#define CDEBUG_LOG_WARNING(...) ::CDebug::LogWarning(__VA_ARGS__)
#else
#define CDEBUG_LOG(...) CDEBUG_DETAIL_VANISH(::CDebug::Log(__VA_ARGS__))
#define CDEBUG_LOG_WARNING(...) CDEBUG_DETAIL_VANISH(::CDebug::LogWarning(__VA_ARGS__))
#endif

#if defined(ENABLE_LOG_ERROR)
#define CDEBUG_LOG_ERROR(...) ::CDebug::LogError(__VA_ARGS__)
#define CDEBUG_LOG_EXCEPTION(...) ::CDebug::LogException(__VA_ARGS__)
#define CDEBUG_ASSERT(...) ::CDebug::Assert(__VA_ARGS__)
#else
#define CDEBUG_LOG_ERROR(...) CDEBUG_DETAIL_VANISH(::CDebug::LogError(__VA_ARGS__))
#define CDEBUG_LOG_EXCEPTION(...) CDEBUG_DETAIL_VANISH(::CDebug::LogException(__VA_ARGS__))
#define CDEBUG_ASSERT(...) CDEBUG_DETAIL_VANISH(::CDebug::Assert(__VA_ARGS__))
#endif
