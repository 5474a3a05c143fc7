// The handle table the file and find calls share: handles are checked tokens, never raw pointers.
#include "platform/win/kernel/Handles.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace plat::win::detail {
namespace {

using Entry = std::pair<uintptr_t, std::shared_ptr<KernelObject>>;

struct HandleTable {
  std::mutex mutex;
  // In the order of the handles: each new one is above all before it, so adding one appends and
  // neither adding nor removing allocates once the table has grown to the handles open at a time.
  std::vector<Entry> objects;
  uintptr_t last = 0;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

// The entry of a handle, or the end; the table's lock is held.
std::vector<Entry>::iterator Find(HandleTable& table, HANDLE handle) {
  const auto value = reinterpret_cast<uintptr_t>(handle);
  const auto found = std::lower_bound(table.objects.begin(), table.objects.end(), value,
                                      [](const Entry& entry, uintptr_t key) { return entry.first < key; });
  return found != table.objects.end() && found->first == value ? found : table.objects.end();
}

}  // namespace

HANDLE AddObject(std::shared_ptr<KernelObject> object) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  // Multiples of 4 like the real ones; a stale handle can never name a newer object.
  table.last += 4;
  table.objects.emplace_back(table.last, std::move(object));
  return reinterpret_cast<HANDLE>(table.last);
}

std::shared_ptr<KernelObject> FindObject(HANDLE handle) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  const auto found = Find(table, handle);
  return found == table.objects.end() ? nullptr : found->second;
}

bool RemoveObjectIf(HANDLE handle, bool (*accept)(const KernelObject&)) {
  std::shared_ptr<KernelObject> removed;  // released outside the lock
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  const auto found = Find(table, handle);
  if (found == table.objects.end() || !accept(*found->second)) return false;
  removed = std::move(found->second);
  table.objects.erase(found);
  return true;
}

}  // namespace plat::win::detail
