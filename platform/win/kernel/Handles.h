// The handle table the file and find calls share: handles are checked tokens, never raw pointers.
#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/win/kernel/Types.h"

namespace plat::win::detail {

// What a handle stands for, an open file aside; each kind derives from this.
class KernelObject {
public:
  virtual ~KernelObject() = default;
  // Whether CloseHandle closes this kind; a find search is closed by FindClose alone.
  virtual bool ClosedByCloseHandle() const { return false; }
};

// An open file, kept in its handle's slot itself rather than as an object of its own: a file is
// opened at every resource load, and an object would cost an allocation and its release each time.
struct OpenFile {
  int fd = -1;
  bool canRead = false;
  bool canWrite = false;
  // The count of changes to files read before knownSize was (see Files.cpp).
  uint64_t changesAtOpen = 0;
  // The size at open when no other process may change the file, else negative.
  int64_t knownSize = -1;
};

// Where the table keeps one handle's object or open file.
struct HandleSlot;

// A fresh handle value: never null or INVALID_HANDLE_VALUE, and never one a handle still open or
// closed before has had (a slot's count of its uses would have to come round first, after 2^40 opens
// in that one slot). Null when the table is full.
HANDLE AddObject(std::shared_ptr<KernelObject> object);
// As AddObject, for an open file: its descriptor is the table's from here, closed when the handle is
// closed and its last use ends. Null when the table is full, and then the descriptor stays the
// caller's.
HANDLE AddFile(const OpenFile& file);
// Removes a handle of an open file when closesFiles, or of an object that accept takes (the closing
// call's kind); false for an unknown or closed handle and for one refused. What the handle stands
// for goes away when its last use ends.
bool RemoveObjectIf(HANDLE handle, bool closesFiles, bool (*accept)(const KernelObject&));

// The object behind an open handle, held in use until EndUse; null for an unknown or closed handle
// and for an open file's, and then slot is left alone.
KernelObject* BeginUse(HANDLE handle, HandleSlot*& slot);
void EndUse(HandleSlot* slot);

// An object in use through its handle: a handle closed meanwhile by another thread leaves it
// alive until the use ends, as the call that found it may still be reading its file.
template <class T>
class ObjectUse {
public:
  ObjectUse() = default;
  ObjectUse(T* object, HandleSlot* slot) : m_object(object), m_slot(slot) {}
  ~ObjectUse() {
    if (m_object) EndUse(m_slot);
  }
  ObjectUse(ObjectUse&& other) noexcept
      : m_object(std::exchange(other.m_object, nullptr)), m_slot(other.m_slot) {}
  ObjectUse& operator=(ObjectUse&&) = delete;
  ObjectUse(const ObjectUse&) = delete;

  explicit operator bool() const { return m_object != nullptr; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }

private:
  T* m_object = nullptr;
  HandleSlot* m_slot = nullptr;
};

// The object behind a handle when it is of kind T, else nothing: a find handle is no file handle.
// Every kind is a final class, so its exact type answers what a dynamic cast would, at every file
// read for less.
template <class T>
ObjectUse<T> FindObjectOf(HANDLE handle) {
  static_assert(std::is_final_v<T>, "a kind of kernel object is a final class");
  HandleSlot* slot = nullptr;
  KernelObject* object = BeginUse(handle, slot);
  if (!object) return {};
  if (typeid(*object) != typeid(T)) {
    EndUse(slot);
    return {};
  }
  return ObjectUse<T>(static_cast<T*>(object), slot);
}

// The open file behind a handle, in use until the answer goes; nothing for an unknown or closed
// handle and for one of another kind.
ObjectUse<const OpenFile> FindFile(HANDLE handle);

}  // namespace plat::win::detail
