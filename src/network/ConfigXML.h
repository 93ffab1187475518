// ConfigXML: the configuration a native TCP client starts from. `xml` is the active one: the
// downloaded code sets it before its first RunClient, and every RunClient reads it (which
// fields reach the library, and as what, is said at each field).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Game {

class ConfigXML {
 public:
  // The active configuration; the system never assigns it.
  static std::shared_ptr<ConfigXML> xml;

  std::int32_t ID = 0;                  // carried only
  std::uint8_t Type = 0;                // carried only
  std::uint16_t Port = 0;               // carried only (RunClient takes the port)
  std::uint8_t RCode = 0;               // setIPv6 code
  std::int32_t Version = 0;             // setIPv6 version
  std::int32_t ReceOne = 0;             // carried only
  std::int32_t ReceMax = 0;             // carried only
  std::int32_t SendOne = 0;             // setCongfigXML one
  std::int32_t SendMax = 0;             // setCongfigXML max
  float HeartTime = 0;                  // carried only
  float AutoTime = 0;                   // setCongfigXML atime, truncated toward zero
  std::optional<std::string> SafeCode;  // its UTF-8 bytes: setCongfigXML test and size
  std::vector<std::uint8_t> Head;       // bytes 0 and 1: setIPv6 h1 and h2
  std::int32_t ClientCode = 0;          // runClient id
  std::uint8_t IsIPv6 = 0;              // setIPv6 value
  std::int32_t package_count = 0;       // setIPv6 p_count
  std::int32_t package_size = 0;        // setIPv6 p_size

  // Sets one field from each parameter and validates nothing (RunClient does). Note the
  // pairing: auto_con sets AutoTime, herat_time sets HeartTime.
  ConfigXML(std::uint8_t c_code, std::vector<std::uint8_t> c_head, std::int32_t c_version, std::int32_t c_r_one,
            std::int32_t c_r_max, std::int32_t c_s_one, std::int32_t c_s_max, std::optional<std::string> safe_code,
            float auto_con = 3.0f, float herat_time = 20.0f, std::uint8_t ipv6 = 0, std::int32_t p_count = 1000,
            std::int32_t p_size = 1024);
};

}  // namespace Game
