#include "platform/core/Asset.h"

#include <cstring>

namespace platform {

std::vector<std::byte> TextAsset::bytes() const {
  std::vector<std::byte> out(m_content.size());
  if (!out.empty()) std::memcpy(out.data(), m_content.data(), out.size());
  return out;
}

}  // namespace platform
