// What the app says about itself (build settings) and the version of the engine it runs on.
#pragma once

#include <string>

namespace platform {

class ApplicationInfo {
 public:
  static std::string productName();
  static std::string identifier();  // the package identifier ("com.vexil.launcher")
  static std::string companyName();
  static std::string version();     // Application::version()
  static std::string engineVersion();
};

}  // namespace platform
