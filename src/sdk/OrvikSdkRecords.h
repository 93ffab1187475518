// The records the Orvik SDK wrapper hands to its listener, read from the SDK's message texts
// (the engine serialiser: missing keys keep their defaults, extra keys are ignored).
//
//   OrvikError       a failed initialisation or login: errCode, errMsg
//   OrvikUserInfo    the account of a login or account switch
//   OrvikPayResult   the outcome of a payment
#pragma once

#include <boost/describe.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace Orvik {

struct OrvikError {
  std::int32_t errCode = 0;
  std::optional<std::string> errMsg;
};
BOOST_DESCRIBE_STRUCT(OrvikError, (), (errCode, errMsg))

struct OrvikUserInfo {
  std::optional<std::string> userId;
  std::optional<std::string> userName;
  std::optional<std::string> token;
};
BOOST_DESCRIBE_STRUCT(OrvikUserInfo, (), (userId, userName, token))

struct OrvikPayResult {
  std::int32_t code = 0;
  std::optional<std::string> orderId;
  std::optional<std::string> productId;
  std::optional<std::string> msg;
};
BOOST_DESCRIBE_STRUCT(OrvikPayResult, (), (code, orderId, productId, msg))

}  // namespace Orvik
