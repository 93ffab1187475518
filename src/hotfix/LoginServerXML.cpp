#include "hotfix/LoginServerXML.h"

namespace Vexil {

void LoginServerXML::Init() {
  xml_code = 0;
  xml_head = "a1";
  xml_version = 0;
  xml_testcode = "0";
  versionCheck = "0.0";
  loginserver = std::make_shared<std::vector<LoginServerData>>();
}

}  // namespace Vexil
