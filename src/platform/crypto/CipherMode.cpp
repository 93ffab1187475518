#include "platform/crypto/CipherMode.h"

namespace platform {

std::string_view toString(CipherMode mode) {
  switch (mode) {
    case CipherMode::CBC: return "CBC";
    case CipherMode::ECB: return "ECB";
    case CipherMode::OFB: return "OFB";
    case CipherMode::CFB: return "CFB";
    case CipherMode::CTS: return "CTS";
  }
  return "?";
}

std::string_view toString(PaddingMode padding) {
  switch (padding) {
    case PaddingMode::None: return "None";
    case PaddingMode::PKCS7: return "PKCS7";
    case PaddingMode::Zeros: return "Zeros";
    case PaddingMode::ANSIX923: return "ANSIX923";
    case PaddingMode::ISO10126: return "ISO10126";
  }
  return "?";
}

}  // namespace platform
