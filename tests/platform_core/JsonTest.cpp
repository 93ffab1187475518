/*
 * Checks the conversion between C++ values and JSON text in two ways: through Boost.Describe
 * member lists for plain structs, and through field tables in a TypeRegistry for types known by
 * name. Text goes through parsing and then a per-type codec, which reads either leniently, keeping
 * defaults where a value does not fit, or strictly, throwing JsonError. The registry tests build
 * their own local TypeRegistry, so their types do not reach the shared one.
 */
#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <cmath>

#include "platform/json/Json.h"
#include "platform/types/TypeRegistry.h"

namespace platform::test {
namespace {

struct Inner {
  int id = 0;
  std::string tag = "t";
};
// Boost.Describe sees just the members listed here. A new member has to be added to the list to be
// written or read, and its place in the list sets its place in the output.
BOOST_DESCRIBE_STRUCT(Inner, (), (id, tag))

enum class Mode { Off = 0, On = 1 };

// Most defaults are neither zero nor empty, so the lenient tests can tell a field left alone from
// one that was cleared.
struct Record {
  std::string name = "default";
  int count = 3;
  float ratio = 0.5f;
  double precise = 0.1;
  bool flag = true;
  std::optional<std::string> note;
  std::vector<Inner> items;
  Mode mode = Mode::Off;
  std::uint64_t big = 0;
};
BOOST_DESCRIBE_STRUCT(Record, (), (name, count, ratio, precise, flag, note, items, mode, big))

TEST(JsonTest, CompactFormKeepsDeclarationOrderAndPlainNumbers) {
  Record r;
  r.items = {{1, "a"}, {2, "b"}};
  // Widened to double, 0.1f is 0.10000000149011612. The expected text is 0.1, so floats must be
  // printed with the digits a float needs.
  r.ratio = 0.1f;
  r.note = "n";
  // The largest 64-bit unsigned value fits neither a signed 64-bit integer nor a double exactly,
  // so it must stay unsigned all the way to the text.
  r.big = 18446744073709551615ull;
  EXPECT_EQ(toJson(r),
            R"({"name":"default","count":3,"ratio":0.1,"precise":0.1,"flag":true,"note":"n",)"
            R"("items":[{"id":1,"tag":"a"},{"id":2,"tag":"b"}],"mode":0,"big":18446744073709551615})");
}

TEST(JsonTest, PrettyFormPutsOneKeyOnALine) {
  Inner i{4, "x"};
  EXPECT_EQ(toJson(i, Indent::Pretty), "{\n    \"id\": 4,\n    \"tag\": \"x\"\n}");
  Record r;
  const std::string pretty = toJson(r, Indent::Pretty);
  // An empty list stays on its key's line, and an empty optional is written as null instead of
  // being left out.
  EXPECT_NE(pretty.find("\n    \"items\": [],\n"), std::string::npos);
  EXPECT_NE(pretty.find("\n    \"note\": null,\n"), std::string::npos);
}

TEST(JsonTest, FloatsPrintAsNormalNumbersAndReadBack) {
  struct Case {
    double value;
    const char* text;
  };
  // Whole values keep a ".0", so 1.0 reads back as a floating-point number and not as an integer.
  const Case cases[] = {{2.5, "2.5"}, {1.0, "1.0"}, {-0.25, "-0.25"}, {1e21, "1e+21"}, {0.0, "0.0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(serializeJson(boost::json::value(c.value)), c.text);
    EXPECT_EQ(parseJson(c.text).to_number<double>(), c.value);
  }
  // These values have no short exact decimal form or lie near the ends of the float range. Each
  // must come back equal after its trip through text.
  for (float f : {0.1f, 1.0f / 3.0f, 123456.7f, 3.4e38f, 1e-7f}) {
    float back = 0;
    JsonCodec<float>::read(parseJson(serializeJson(JsonCodec<float>::write(f))), back, {});
    EXPECT_EQ(back, f);
  }
  // JSON has no form for NaN or infinity, so both are written as null.
  EXPECT_EQ(serializeJson(JsonCodec<float>::write(std::nanf(""))), "null");
  EXPECT_EQ(serializeJson(JsonCodec<double>::write(INFINITY)), "null");
}

TEST(JsonTest, RoundTripsBothForms) {
  Record r;
  // Non-ASCII text, quotes and a line break must survive escaping and parsing in both forms.
  r.name = "名字 \"quoted\"\n";
  r.count = -7;
  r.ratio = 2.75f;
  r.flag = false;
  r.items = {{9, ""}};
  r.mode = Mode::On;
  for (Indent indent : {Indent::Compact, Indent::Pretty}) {
    const Record back = fromJson<Record>(toJson(r, indent));
    EXPECT_EQ(back.name, r.name);
    EXPECT_EQ(back.count, r.count);
    EXPECT_EQ(back.ratio, r.ratio);
    EXPECT_EQ(back.flag, r.flag);
    EXPECT_EQ(back.note, std::nullopt);
    ASSERT_EQ(back.items.size(), 1u);
    EXPECT_EQ(back.items[0].id, 9);
    EXPECT_EQ(back.mode, Mode::On);
  }
}

TEST(JsonTest, LenientReadKeepsDefaultsForMissingIgnoresExtraAndWrongKinds) {
  // Each entry is a separate case: "ratio" is text and stays 0.5, "flag" is a number and stays
  // true, "extra" is ignored, and the id 2.0 is accepted as the int 2 because it has no fraction.
  // The item lacks a tag and keeps "t".
  const Record r = fromJson<Record>(R"({"count": 8, "extra": {"deep": [1,2]}, "ratio": "wrong", "note": null,
                                       "items": [{"id": 2.0}], "flag": 0})");
  EXPECT_EQ(r.name, "default");
  EXPECT_EQ(r.count, 8);
  EXPECT_EQ(r.ratio, 0.5f);
  EXPECT_TRUE(r.flag);
  EXPECT_EQ(r.note, std::nullopt);
  ASSERT_EQ(r.items.size(), 1u);
  EXPECT_EQ(r.items[0].id, 2);
  EXPECT_EQ(r.items[0].tag, "t");
  // Even a root of the wrong kind is no error here; the result is a Record with its defaults.
  EXPECT_EQ(fromJson<Record>("[]").count, 3);
  EXPECT_EQ(fromJson<Record>(R"({"note": "text"})").note, std::optional<std::string>("text"));
}

TEST(JsonTest, StrictReadFailsOnWrongKindsAndBothFailOnNonJson) {
  // Strict reading refuses what lenient reading skips. 1.5 would lose its fraction as an int, and
  // 99999999999 is beyond the 32-bit limit of 2147483647.
  const char* wrong[] = {R"({"count": "8"})", R"({"count": 1.5})", R"({"name": 3})", R"({"items": {}})",
                         R"({"flag": 1})",    R"({"count": 99999999999})", "[1]"};
  for (const char* text : wrong) {
    EXPECT_THROW(fromJsonStrict<Record>(text), JsonError) << text;
  }
  // Strictness is about kinds, not about extra keys: an unknown name is still passed over.
  EXPECT_EQ(fromJsonStrict<Record>(R"({"count": 4, "unknown": 1})").count, 4);
  EXPECT_EQ(fromJsonStrict<Record>(R"({"Count": 4})").count, 3);  // names match exactly
  for (const char* text : {"", "{", "{'a': 1}", "{\"a\": 1,}", "nul", "{} x"}) {
    EXPECT_THROW(fromJson<Record>(text), JsonError) << text;
    EXPECT_THROW(fromJsonStrict<Record>(text), JsonError) << text;
  }
  try {
    // The bad value sits in "id" inside a list, and the message must still name the outer field
    // "items" so that the place can be found.
    fromJsonStrict<Record>(R"({"items": [{"id": "x"}]})");
    FAIL();
  } catch (const JsonError& error) {
    EXPECT_NE(std::string(error.what()).find("\"items\""), std::string::npos);
  }
}

// Registry-described types: field tables by name, base fields first.
struct StepBase : Reflected {
  float Duration = 1;
};
struct ImageStep : StepBase {
  std::string m_path;
  std::vector<int> frames;
};

TEST(TypeRegistryTest, FieldTablesFillAndWriteByNameWithBasesFirst) {
  TypeRegistry registry;
  registry.add(TypeInfo::abstractOf<StepBase>("Test.StepBase").field("Duration", &StepBase::Duration));
  registry.add(TypeInfo::of<ImageStep>("Test.ImageStep", {"Test.StepBase"})
                   .field("m_path", &ImageStep::m_path)
                   .field("frames", &ImageStep::frames));
  const TypeInfo* info = registry.find("Test.ImageStep");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->shortName(), "ImageStep");

  // Keys may come in any order and "other" has no field, so it is ignored. Writing back uses table
  // order instead, which puts Duration from the base first.
  auto made = info->fromJson(R"({"m_path": "Art/logo.png", "Duration": 2.5, "other": 1})");
  auto* step = dynamic_cast<ImageStep*>(made.get());
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->m_path, "Art/logo.png");
  EXPECT_EQ(step->Duration, 2.5f);
  EXPECT_EQ(info->toJson(*step), R"({"Duration":2.5,"m_path":"Art/logo.png","frames":[]})");
  // Blank text means no object and gives null, while text that starts a value and breaks off
  // throws.
  EXPECT_EQ(info->fromJson("  \n"), nullptr);
  EXPECT_THROW(info->fromJson("{"), JsonError);
  // A type registered with abstractOf can be found and described but not made, so create() gives
  // null.
  EXPECT_EQ(registry.find("Test.StepBase")->create(), nullptr);
  EXPECT_EQ(registry.create<ImageStep>("Test.ImageStep")->Duration, 1.0f);
}

TEST(TypeRegistryTest, DerivesFromQueries) {
  TypeRegistry registry;
  registry.add(TypeInfo::abstractOf<StepBase>("Test.StepBase"));
  registry.add(TypeInfo::of<ImageStep>("Test.ImageStep", {"Test.StepBase"}));
  registry.add(TypeInfo::abstractOf<Inner>("Test.Loose"));
  EXPECT_TRUE(registry.derivesFrom("Test.ImageStep", "Test.StepBase"));
  EXPECT_TRUE(registry.derivesFrom("Test.ImageStep", "Test.ImageStep"));
  EXPECT_FALSE(registry.derivesFrom("Test.StepBase", "Test.ImageStep"));
  EXPECT_FALSE(registry.derivesFrom("Test.Missing", "Test.StepBase"));
  // A name derives from itself even when it was not registered, as comparing the two names is
  // enough.
  EXPECT_TRUE(registry.derivesFrom("Test.Missing", "Test.Missing"));
  auto derived = registry.typesDerivedFrom("Test.StepBase");
  // The base itself is not part of the result, although derivesFrom counts a type as derived from
  // itself.
  ASSERT_EQ(derived.size(), 1u);
  EXPECT_EQ(derived[0]->name(), "Test.ImageStep");
  // Nothing in this test added the platform types, so a new registry already knows them.
  EXPECT_TRUE(registry.derivesFrom("platform.Behaviour", "platform.Object"));
  EXPECT_EQ(registry.find<ImageStep>()->name(), "Test.ImageStep");
}

}  // namespace
}  // namespace platform::test
