#include "ClientTable.h"

namespace android_like {

ClientTable& ClientTable::shared() {
  // Never destroyed: a network thread may still run while the process ends.
  static ClientTable* table = new ClientTable();
  return *table;
}

void ClientTable::stageConfig(std::int32_t one, std::int32_t max, std::int32_t atime, const std::uint8_t* test,
                              std::int32_t size) {
  std::lock_guard lock(m_mutex);
  m_staged.sendOne = one;
  m_staged.sendMax = max;
  m_staged.autoTime = atime;
  if (test != nullptr && size > 0) {
    m_staged.test.assign(test, test + size);
  } else {
    m_staged.test.clear();
  }
}

void ClientTable::stageIPv6(std::int32_t value, std::int32_t h1, std::int32_t h2, std::int32_t version,
                            std::int32_t code, std::int32_t count, std::int32_t packageSize) {
  std::lock_guard lock(m_mutex);
  m_staged.ipv6 = value != 0;
  m_staged.head1 = static_cast<std::uint8_t>(h1);
  m_staged.head2 = static_cast<std::uint8_t>(h2);
  m_staged.version = version;
  m_staged.code = static_cast<std::uint8_t>(code);
  m_staged.packageCount = count;
  m_staged.packageSize = packageSize;
}

TcpClientHandle ClientTable::create() {
  std::lock_guard lock(m_mutex);
  for (std::size_t i = 0; i < kCapacity; ++i) {
    Client* client = m_slots[i].load(std::memory_order_acquire);
    if (client != nullptr && client->inUse()) continue;
    if (client == nullptr) {
      client = new Client();
      m_slots[i].store(client, std::memory_order_release);
    }
    const auto handle = static_cast<TcpClientHandle>(i + 1);
    client->open(handle, m_staged);
    return handle;
  }
  return 0;
}

Client* ClientTable::find(TcpClientHandle handle) const {
  if (handle <= 0 || static_cast<std::size_t>(handle) > kCapacity) return nullptr;
  Client* client = m_slots[static_cast<std::size_t>(handle) - 1].load(std::memory_order_acquire);
  return client != nullptr && client->inUse() ? client : nullptr;
}

std::int32_t ClientTable::close(TcpClientHandle handle) {
  // Under the lock: two closes of one handle must not both stop its thread.
  std::lock_guard lock(m_mutex);
  Client* client = find(handle);
  if (client == nullptr) return -1;
  client->close();
  return 0;
}

}  // namespace android_like
