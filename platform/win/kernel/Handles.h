// The handle table the file and find calls share: handles are checked tokens, never raw pointers.
#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/win/kernel/Types.h"

namespace plat::win::detail {

// What a handle stands for; each kind derives from this.
class KernelObject {
public:
  virtual ~KernelObject() = default;
  // Whether CloseHandle closes this kind; a find search is closed by FindClose alone.
  virtual bool ClosedByCloseHandle() const { return false; }
};

// A fresh handle value (never reused, never null or INVALID_HANDLE_VALUE).
HANDLE AddObject(std::shared_ptr<KernelObject> object);
// The object behind a handle, or null for an unknown or closed handle.
std::shared_ptr<KernelObject> FindObject(HANDLE handle);
// Removes a handle when accept takes its object (the closing call's kind), checked and removed in one
// lookup; false for an unknown or closed handle and for one refused. The object goes away with its
// last user.
bool RemoveObjectIf(HANDLE handle, bool (*accept)(const KernelObject&));

// The object behind a handle when it is of kind T, else null: a find handle is no file handle.
// Every kind is a final class, so its exact type answers what a dynamic cast would, at every file
// read for less.
template <class T>
std::shared_ptr<T> FindObjectOf(HANDLE handle) {
  static_assert(std::is_final_v<T>, "a kind of kernel object is a final class");
  std::shared_ptr<KernelObject> found = FindObject(handle);
  const KernelObject* object = found.get();
  if (!object || typeid(*object) != typeid(T)) return nullptr;
  return std::static_pointer_cast<T>(std::move(found));
}

}  // namespace plat::win::detail
