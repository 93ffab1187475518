// The general value conversion (numbers, booleans, characters, text, dates), the date type's
// text forms, and the UTF-8 / UTF-16 conversions the text kinds rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/reflection/DateTime.h"
#include "platform/reflection/MemberInfo.h"
#include "platform/reflection/ValueConvert.h"
#include "platform/text/Utf16.h"

namespace platform {
namespace {

using Reason = ValueConversionError::Reason;

DateTime date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int us = 0) {
  return *DateTime::fromParts(y, mo, d, h, mi, s, us);
}

struct Converted {
  const char* name;
  Value from;
  ValueKind to;
  Value expected;
};

TEST(ValueConvertTest, ConvertsBetweenNumbersBooleansCharactersTextAndDates) {
  const std::vector<Converted> cases = {
      {"text to int32", Value("5"), ValueKind::Int32, Value(5)},
      {"text with blanks and sign", Value("  -12 "), ValueKind::Int64, Value(std::int64_t{-12})},
      {"plus sign", Value("+7"), ValueKind::UInt8, Value(std::uint8_t{7})},
      {"minus zero to unsigned", Value("-0"), ValueKind::UInt16, Value(std::uint16_t{0})},
      {"int32 widened", Value(1), ValueKind::Int64, Value(std::int64_t{1})},
      {"int64 min to text", Value(std::numeric_limits<std::int64_t>::min()), ValueKind::Text,
       Value("-9223372036854775808")},
      {"uint64 max to text", Value(std::numeric_limits<std::uint64_t>::max()), ValueKind::Text,
       Value("18446744073709551615")},
      {"int8 min", Value("-128"), ValueKind::Int8, Value(std::int8_t{-128})},
      {"half rounds to even, down", Value(2.5), ValueKind::Int32, Value(2)},
      {"half rounds to even, up", Value(3.5), ValueKind::Int32, Value(4)},
      {"negative half", Value(-0.5), ValueKind::Int32, Value(0)},
      {"float to int64", Value(-7.6f), ValueKind::Int64, Value(std::int64_t{-8})},
      {"int to double", Value(-3), ValueKind::Float64, Value(-3.0)},
      {"double to float", Value(0.5), ValueKind::Float32, Value(0.5f)},
      {"double shortest text", Value(0.1), ValueKind::Text, Value("0.1")},
      {"float shortest text", Value(0.1f), ValueKind::Text, Value("0.1")},
      {"exponent text", Value("1.5e3"), ValueKind::Float64, Value(1500.0)},
      {"leading point", Value(".25"), ValueKind::Float32, Value(0.25f)},
      {"infinity text", Value("-Infinity"), ValueKind::Float64, Value(-std::numeric_limits<double>::infinity())},
      {"infinity to text", Value(std::numeric_limits<double>::infinity()), ValueKind::Text, Value("Infinity")},
      {"bool to int", Value(true), ValueKind::Int32, Value(1)},
      {"bool to double", Value(false), ValueKind::Float64, Value(0.0)},
      {"bool to text", Value(true), ValueKind::Text, Value("True")},
      {"zero to bool", Value(0), ValueKind::Bool, Value(false)},
      {"fraction to bool", Value(0.25), ValueKind::Bool, Value(true)},
      {"text to bool in any case", Value(" TRUE "), ValueKind::Bool, Value(true)},
      {"text to char", Value("x"), ValueKind::Char, Value(u'x')},
      {"blank to char", Value(" "), ValueKind::Char, Value(u' ')},
      {"CJK text to char", Value("中"), ValueKind::Char, Value(u'\u4E2D')},
      {"char to int", Value(u'A'), ValueKind::Int32, Value(65)},
      {"int to char", Value(0x4E2D), ValueKind::Char, Value(u'\u4E2D')},
      {"char to text", Value(u'\u4E2D'), ValueKind::Text, Value("中")},
      {"text to date", Value("2024-06-01 10:00:00"), ValueKind::Date, Value(date(2024, 6, 1, 10))},
      {"date to text", Value(date(2024, 6, 1, 10, 0, 5)), ValueKind::Text, Value("2024-06-01 10:00:05")},
      {"same kind", Value(std::uint32_t{9}), ValueKind::UInt32, Value(std::uint32_t{9})},
      {"null stays null", Value(), ValueKind::Int32, Value()},
  };
  for (const Converted& c : cases) {
    SCOPED_TRACE(c.name);
    const Value got = ValueConvert::to(c.from, c.to);
    EXPECT_EQ(got.kind(), c.expected.kind());
    EXPECT_TRUE(got == c.expected) << got.typeName();
  }
  // NaN is no number equal to itself: its kind and text say it.
  const Value nan = ValueConvert::to(Value("NaN"), ValueKind::Float64);
  ASSERT_EQ(nan.kind(), ValueKind::Float64);
  EXPECT_TRUE(std::isnan(*nan.get<double>()));
  EXPECT_EQ(ValueConvert::to<std::string>(nan), "NaN");
}

struct Refused {
  const char* name;
  Value from;
  ValueKind to;
  Reason reason;
};

TEST(ValueConvertTest, ConversionsThatDoNotExistOrDoNotFitFailWithTheirReason) {
  const std::vector<Refused> cases = {
      {"no digits", Value("abc"), ValueKind::Int32, Reason::Format},
      {"empty text", Value(""), ValueKind::Int32, Reason::Format},
      {"only a sign", Value("-"), ValueKind::Int64, Reason::Format},
      {"decimal text to an integer", Value("1.5"), ValueKind::Int32, Reason::Format},
      {"digits then letters", Value("12ab"), ValueKind::Int32, Reason::Format},
      {"spelling the reader does not take", Value("inf"), ValueKind::Float64, Reason::Format},
      {"yes is no boolean", Value("yes"), ValueKind::Bool, Reason::Format},
      {"two characters", Value("xy"), ValueKind::Char, Reason::Format},
      {"no date", Value("2024-02-30"), ValueKind::Date, Reason::Format},
      {"above int32", Value("2147483648"), ValueKind::Int32, Reason::Overflow},
      {"above uint64", Value("18446744073709551616"), ValueKind::UInt64, Reason::Overflow},
      {"byte range", Value(300), ValueKind::UInt8, Reason::Overflow},
      {"negative to unsigned", Value(-1), ValueKind::UInt32, Reason::Overflow},
      {"uint64 max to int64", Value(std::numeric_limits<std::uint64_t>::max()), ValueKind::Int64, Reason::Overflow},
      {"NaN to an integer", Value(std::nan("")), ValueKind::Int32, Reason::Overflow},
      {"huge double to int64", Value(1e19), ValueKind::Int64, Reason::Overflow},
      {"double beyond float", Value(1e300), ValueKind::Float32, Reason::Overflow},
      {"text beyond double", Value("1e400"), ValueKind::Float64, Reason::Overflow},
      {"negative to char", Value(-1), ValueKind::Char, Reason::Overflow},
      {"char to double", Value(u'A'), ValueKind::Float64, Reason::NotSupported},
      {"char to bool", Value(u'A'), ValueKind::Bool, Reason::NotSupported},
      {"bool to char", Value(true), ValueKind::Char, Reason::NotSupported},
      {"double to char", Value(65.0), ValueKind::Char, Reason::NotSupported},
      {"double to date", Value(65.0), ValueKind::Date, Reason::NotSupported},
      {"date to int", Value(date(2024, 1, 1)), ValueKind::Int64, Reason::NotSupported},
      {"int to date", Value(5), ValueKind::Date, Reason::NotSupported},
      {"number to object", Value(5), ValueKind::Object, Reason::NotSupported},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ValueConvert::to(c.from, c.to);
      ADD_FAILURE() << "converted";
    } catch (const ValueConversionError& error) {
      EXPECT_EQ(error.reason(), c.reason) << error.what();
    }
  }
}

TEST(ValueConvertTest, ParameterTypesTakeAnyValueAsItIsAndGiveClassesNoConversion) {
  EXPECT_TRUE(ValueConvert::changeType(Value("7"), ParameterType::anyValue()) == Value("7"));
  EXPECT_TRUE(ValueConvert::changeType(Value("7"), ParameterType::of(ValueKind::Int16)) == Value(std::int16_t{7}));
  EXPECT_THROW(ValueConvert::changeType(Value("7"), ParameterType::objectOf<Reflected>(true)), ValueConversionError);
}

TEST(DateTimeTest, ReadsTheInvariantFormsAndWritesOne) {
  const std::vector<std::pair<const char*, std::optional<DateTime>>> cases = {
      {"2024-06-01", date(2024, 6, 1)},
      {" 2024-06-01 10:00 ", date(2024, 6, 1, 10)},
      {"2024-06-01T10:00:05Z", date(2024, 6, 1, 10, 0, 5)},
      {"2024/06/01 23:59:59.5", date(2024, 6, 1, 23, 59, 59, 500000)},
      {"0001-01-01 00:00:00.000001", date(1, 1, 1, 0, 0, 0, 1)},
      {"2024-02-29", date(2024, 2, 29)},
      {"2023-02-29", std::nullopt},
      {"2024-06-01 24:00", std::nullopt},
      {"2024-06/01", std::nullopt},
      {"24-06-01", std::nullopt},
      {"2024-06-01 10:00:05.1234567", std::nullopt},
      {"2024-06-01x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DateTime::parse(text), expected);
  }
  const DateTime moment = date(9999, 12, 31, 23, 59, 59, 999999);
  EXPECT_EQ(moment.toText(), "9999-12-31 23:59:59.999999");
  EXPECT_EQ(DateTime::parse(moment.toText()), moment);
  EXPECT_EQ(DateTime().toText(), "0001-01-01 00:00:00");
  EXPECT_FALSE(DateTime::fromParts(10000, 1, 1));
}

TEST(Utf16Test, ConvertsBothWaysAndReplacesWhatDoesNotDecode) {
  const std::vector<std::pair<std::string, std::u16string>> roundTrips = {
      {"", u""}, {"abc", u"abc"}, {"热更新", u"热更新"}, {"\xF0\x9F\x98\x80", u"\U0001F600"}};
  for (const auto& [utf8, units] : roundTrips) {
    EXPECT_EQ(utf16::fromUtf8(utf8), units);
    EXPECT_EQ(utf16::toUtf8(units), utf8);
  }
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_EQ(utf16::fromUtf8("a\xFF"
                            "b"),
            u"a\uFFFDb");                                               // not a lead byte
  EXPECT_EQ(utf16::fromUtf8("\xE4\xB8"), u"\uFFFD");                    // cut short
  EXPECT_EQ(utf16::fromUtf8("\xC0\xAF"), u"\uFFFD");                    // overlong
  EXPECT_EQ(utf16::toUtf8(std::u16string(1, u'\xD800')), replacement);  // lone surrogate

  EXPECT_EQ(utf16::toLittleEndian(u"A\u4E2D"), (std::vector<std::uint8_t>{0x41, 0x00, 0x2D, 0x4E}));
  const std::vector<std::uint8_t> odd = {0x41, 0x00, 0x42};
  EXPECT_EQ(utf16::fromLittleEndian(odd), "A" + replacement);
}

}  // namespace
}  // namespace platform
