#include "hotfix/FileData.h"

namespace Vexil {

std::string FileData::toString() const {
  return "FileData : " + filename.value_or("") + ", " + hash.value_or("") + ", " + std::to_string(length);
}

}  // namespace Vexil
