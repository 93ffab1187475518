// Login-server records for the downloaded code: one server address, and the list the login
// configuration carries with its header fields. The constructor leaves texts and the list
// null and numbers 0; Init gives every field its starting value and a new, empty list.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/types/Reflected.h"

namespace Vexil {

class LoginServerData : public platform::Reflected {
 public:
  std::optional<std::string> ip;
  std::int32_t port = 0;
};

class LoginServerXML : public platform::Reflected {
 public:
  std::int32_t xml_code = 0;
  std::optional<std::string> xml_head;
  std::int32_t xml_version = 0;
  std::optional<std::string> xml_testcode;
  std::optional<std::string> versionCheck;
  // Shared like any list the code hands around; Init replaces it with a new one.
  std::shared_ptr<std::vector<LoginServerData>> loginserver;

  // xml_code 0, xml_head "a1", xml_version 0, xml_testcode "0", versionCheck "0.0", a new empty list.
  void Init();
};

}  // namespace Vexil
