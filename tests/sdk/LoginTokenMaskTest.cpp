// The login token mask on the texts an SDK may send: JSON, JSON held in a string, texts cut
// short and texts that are no JSON at all.
#include "sdk/LoginTokenMask.h"

#include <gtest/gtest.h>

namespace {

TEST(LoginTokenMask, MasksEveryTokenValueOnTheTextItself) {
  struct Case {
    const char* text;
    const char* masked;
  };
  const Case cases[] = {
      {R"({"status":2000,"loginInfo":{"umid":"u1","token":"KT-0123456789"}})",
       R"({"status":2000,"loginInfo":{"umid":"u1","token":"KT***89"}})"},
      {R"({"token" : "abcdefgh"})", R"({"token" : "ab***gh"})"},
      // Short values are masked whole: four characters or fewer, and up to seven.
      {R"({"token":"abcd"})", R"({"token":"***"})"},
      {R"({"token":"abcdefg"})", R"({"token":"***"})"},
      {R"({"token":""})", R"({"token":"***"})"},
      {R"({"token":12345678901})", R"({"token":12***01})"},
      {R"({"token":null})", R"({"token":***})"},
      // Any member naming a token, in any case; other members stay.
      {R"({"accessToken":"secret-secret","refresh_token":"abc","tokenless":"x"})",
       R"({"accessToken":"se***et","refresh_token":"***","tokenless":"***"})"},
      {R"({"userName":"tokenholder","nickName":"token"})", R"({"userName":"tokenholder","nickName":"token"})"},
      // Escapes inside the value do not end it.
      {R"({"token":"ab\/cd\"ef"})", R"({"token":"ab***ef"})"},
      // JSON held in a string.
      {R"({"loginInfo":"{\"token\":\"KT-0123456789\"}"})", R"({"loginInfo":"{\"token\":\"KT***89\"}"})"},
      {R"({"a":"{\"b\":\"{\\\"token\\\":\\\"KT-0123456789\\\"}\"}"})",
       R"({"a":"{\"b\":\"{\\\"token\\\":\\\"KT***89\\\"}\"}"})"},
      // Not JSON: cut short, a query, a bare name.
      {R"({"status":2000,"loginInfo":{"token":"KT-0123456789)", R"({"status":2000,"loginInfo":{"token":"KT***89)"},
      {"status=2000&token=KT-0123456789&umid=u1", "status=2000&token=KT***89&umid=u1"},
      {"token: KT-0123456789 and more", "token: KT***89 and more"},
      {"token=", "token=***"},
      {"no token here", "no token here"},
      {"", ""},
      // Characters, not bytes, are kept.
      {R"({"token":"令牌abcdef值值"})", R"({"token":"令牌***值值"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Game::MaskLoginToken(c.text), c.masked);
  }
}

}  // namespace
