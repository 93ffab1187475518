#include "hotfix/LoginServerXML.h"

namespace Vexil {

void LoginServerXML::Init() {
  // Texts are emplaced: g++ 12 at -O3 reports a false -Wrestrict for assigning a literal.
  xml_code = 0;
  xml_head.emplace("a1");
  xml_version = 0;
  xml_testcode.emplace("0");
  versionCheck.emplace("0.0");
  loginserver = std::make_shared<std::vector<LoginServerData>>();
}

}  // namespace Vexil
