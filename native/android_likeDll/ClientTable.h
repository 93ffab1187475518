// The library's clients by handle, and the configuration staged for the next NewTcpClient.
// A handle is a slot number counted from 1; a closed client's slot goes to the next
// NewTcpClient (the lowest free slot first), so handle values are reused.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "Client.h"

namespace android_like {

class ClientTable {
 public:
  static constexpr std::size_t kCapacity = 1024;

  static ClientTable& shared();

  void stageConfig(std::int32_t one, std::int32_t max, std::int32_t atime, const std::uint8_t* test,
                   std::int32_t size);
  void stageIPv6(std::int32_t value, std::int32_t h1, std::int32_t h2, std::int32_t version, std::int32_t code,
                 std::int32_t count, std::int32_t packageSize);

  // 0 when every slot is in use.
  TcpClientHandle create();
  // The client in use under `handle`, or null (0, unknown, closed).
  Client* find(TcpClientHandle handle) const;
  // 0 when a client was closed, -1 for a handle of none.
  std::int32_t close(TcpClientHandle handle);

 private:
  std::mutex m_mutex;
  ClientConfig m_staged;
  // Slots are made on first use and kept for the life of the process (see Client.h).
  std::array<std::atomic<Client*>, kCapacity> m_slots{};
};

}  // namespace android_like
