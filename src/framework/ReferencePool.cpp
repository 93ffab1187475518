#include "framework/ReferencePool.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace Vexil {
namespace {

struct TypePool {
  std::vector<std::unique_ptr<PooledReference>> unused;
  std::size_t taken = 0;
  std::size_t released = 0;
};

std::mutex g_mutex;
std::unordered_map<std::type_index, TypePool>& pools() {
  static auto* all = new std::unordered_map<std::type_index, TypePool>();  // outlives statics
  return *all;
}

}  // namespace

PooledReference* ReferencePool::TakeUnused(std::type_index type) {
  std::lock_guard lock(g_mutex);
  TypePool& pool = pools()[type];
  if (pool.unused.empty()) return nullptr;
  ++pool.taken;
  PooledReference* kept = pool.unused.back().release();
  pool.unused.pop_back();
  return kept;
}

void ReferencePool::CountNew(std::type_index type) {
  std::lock_guard lock(g_mutex);
  ++pools()[type].taken;
}

void ReferencePool::Release(std::unique_ptr<PooledReference> reference) {
  if (!reference) return;
  reference->Clear();
  std::type_index type = typeid(*reference);
  std::lock_guard lock(g_mutex);
  TypePool& pool = pools()[type];
  ++pool.released;
  pool.unused.push_back(std::move(reference));
}

void ReferencePool::ClearAll() {
  std::vector<std::unique_ptr<PooledReference>> dropped;
  {
    std::lock_guard lock(g_mutex);
    for (auto& [type, pool] : pools()) {
      for (auto& kept : pool.unused) dropped.push_back(std::move(kept));
      pool.unused.clear();
    }
  }
  // Destructors run outside the lock.
}

std::size_t ReferencePool::Unused(std::type_index type) {
  std::lock_guard lock(g_mutex);
  auto found = pools().find(type);
  return found == pools().end() ? 0 : found->second.unused.size();
}

std::size_t ReferencePool::Taken(std::type_index type) {
  std::lock_guard lock(g_mutex);
  auto found = pools().find(type);
  return found == pools().end() ? 0 : found->second.taken;
}

std::size_t ReferencePool::Released(std::type_index type) {
  std::lock_guard lock(g_mutex);
  auto found = pools().find(type);
  return found == pools().end() ? 0 : found->second.released;
}

}  // namespace Vexil
