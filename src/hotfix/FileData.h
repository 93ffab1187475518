// File-list records for the downloaded code: one file (name, hash text, length) and a list
// of them. Both are serialisable: the engine's serialiser reads and writes their public
// fields under their names, in declaration order.
#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/types/Reflected.h"

namespace Vexil {

class FileData : public platform::Reflected {
 public:
  std::optional<std::string> filename;
  std::optional<std::string> hash;
  std::int32_t length = 0;

  // "FileData : <filename>, <hash>, <length>" (an absent text prints as nothing).
  std::string toString() const;
};
BOOST_DESCRIBE_STRUCT(FileData, (), (filename, hash, length))

class FileList : public platform::Reflected {
 public:
  std::optional<std::vector<FileData>> listinfo;
};
BOOST_DESCRIBE_STRUCT(FileList, (), (listinfo))

}  // namespace Vexil
