// The log wrapper with both build switches on (as the system is built), and, through
// CDebugSwitchesOff.cpp, a translation unit built without them.
#include "framework/CDebug.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/LogCapture.h"

namespace vexil_test {
// Defined in CDebugSwitchesOff.cpp (built without ENABLE_LOG_INFO / ENABLE_LOG_ERROR):
// makes every CDEBUG_* call once, each argument bumping `evaluated`.
void CallEverySiteWithoutSwitches(int& evaluated);
}  // namespace vexil_test

namespace {

using platform::LogLevel;
using vexil_test::CallEverySiteWithoutSwitches;

// Offers its text only through ToString, with no stream operator or string conversion, so "record
// text" can reach the log only if the wrapper calls that member.
struct Record {
  std::string ToString() const { return "record text"; }
};

const platform::Object* fakeContext() {
  // Being static, the anchor gives the same non-null address on each call, so a context logged by
  // one statement can be matched later by comparing pointers.
  static const int anchor = 0;
  return reinterpret_cast<const platform::Object*>(&anchor);  // only compared, never used
}

TEST(CDebugTest, EveryOperationReachesTheEngineLogAtItsLevelWithItsContext) {
  vexil_test::LogCapture log;
  const platform::Object* context = fakeContext();
  CDEBUG_LOG("info");
  CDEBUG_LOG("info ctx", context);
  CDEBUG_LOG_WARNING("warn");
  CDEBUG_LOG_WARNING("warn ctx", context);
  CDEBUG_LOG_ERROR("error");
  CDEBUG_LOG_ERROR("error ctx", context);
  CDEBUG_LOG_EXCEPTION(std::runtime_error("boom"));
  CDEBUG_LOG_EXCEPTION(std::runtime_error("boom ctx"), context);

  struct Expected {
    LogLevel level;
    const char* message;
    const platform::Object* context;
  };
  const Expected expected[] = {
      {LogLevel::Log, "info", nullptr},         {LogLevel::Log, "info ctx", context},
      {LogLevel::Warning, "warn", nullptr},     {LogLevel::Warning, "warn ctx", context},
      {LogLevel::Error, "error", nullptr},      {LogLevel::Error, "error ctx", context},
      {LogLevel::Exception, "boom", nullptr},   {LogLevel::Exception, "boom ctx", context},
  };
  auto entries = log.entries();
  // Must be an ASSERT: the loop below indexes expected by the number of captured entries, so one
  // surplus entry would read past the end of the array.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(expected[i].message);
    EXPECT_EQ(entries[i].level, expected[i].level);
    // The captured message is a std::string, so this compares text and not pointer values.
    EXPECT_EQ(entries[i].message, expected[i].message);
    EXPECT_EQ(entries[i].context, expected[i].context);
  }
}

TEST(CDebugTest, MessagesOfAnyKindAreWrittenInTheirTextForm) {
  vexil_test::LogCapture log;
  std::string empty;
  const char* nullText = nullptr;
  std::optional<std::string> absent;
  CDEBUG_LOG(Record{});
  CDEBUG_LOG(42);
  CDEBUG_LOG(true);
  CDEBUG_LOG(empty);
  CDEBUG_LOG(nullText);  // a null text is written, not dereferenced
  CDEBUG_LOG(nullptr);
  CDEBUG_LOG_WARNING(absent);
  CDEBUG_LOG_ERROR(std::optional<std::string>("there"));
  // True is written with a capital and an empty string stays empty. A null character pointer,
  // nullptr and an optional without a value all become "Null", while an optional with a value is
  // written as that value.
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{"record text", "42", "True", "", "Null", "Null", "Null", "there"}));
}

TEST(CDebugTest, AssertDoesNothingEvenWhenItsConditionIsFalse) {
  vexil_test::LogCapture log;
  CDEBUG_ASSERT(false);
  CDEBUG_ASSERT(false, "message");
  CDEBUG_ASSERT(false, Record{});
  CDEBUG_ASSERT(false, fakeContext());
  CDEBUG_ASSERT(false, "message", fakeContext());
  CDEBUG_ASSERT(false, Record{}, fakeContext());
  EXPECT_TRUE(log.entries().empty());
}

TEST(CDebugTest, WithoutTheSwitchesCallsVanishAndArgumentsAreNotEvaluated) {
  vexil_test::LogCapture log;
  int evaluated = 0;
  CallEverySiteWithoutSwitches(evaluated);
  // Zero shows that the argument expressions themselves were dropped; had they been evaluated and
  // only their output suppressed, the counter would have moved.
  EXPECT_EQ(evaluated, 0);
  EXPECT_TRUE(log.entries().empty());
}

TEST(CDebugTest, WithTheSwitchesArgumentsAreEvaluatedOnce) {
  vexil_test::LogCapture log;
  int evaluated = 0;
  // Each call returns the new count as text, so the messages also reveal a double evaluation: if
  // the first site evaluated its argument twice, it would log "2" and not "1".
  auto bump = [&evaluated] { return std::to_string(++evaluated); };
  CDEBUG_LOG(bump());
  CDEBUG_LOG_ERROR(bump());
  CDEBUG_ASSERT(false, bump());
  // The count is three but only two messages follow, because the assert evaluates its message
  // argument and then writes nothing.
  EXPECT_EQ(evaluated, 3);
  EXPECT_EQ(log.messages(), (std::vector<std::string>{"1", "2"}));
}

}  // namespace

