// The handle table the file and find calls share: handles are checked tokens, never raw pointers.
#include "platform/win/kernel/Handles.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace plat::win::detail {

// A handle names a slot and the round of its uses (its generation); the slot's state holds the
// round it is in, whether its handle is open, whether it is an open file's, and how many calls use
// its object or file now. Every find
// of a handle, made at every file read, changes that one word and takes no lock: the object stays
// put while the word counts a use, and only the last use of a closed handle lets it go.
struct HandleSlot {
  std::atomic<uint64_t> state{0};
  std::shared_ptr<KernelObject> object;  // null for an open file
  OpenFile file;                         // its descriptor -1 but for an open file
  uint32_t index = 0;                    // its place in the table
};

namespace {

// Uses at once of one handle: far more than there are threads.
constexpr unsigned kUseBits = 22;
constexpr uint64_t kUses = (uint64_t{1} << kUseBits) - 1;
// The kind is kept beside the round so that a find and a close tell a file from an object by the
// word they change anyway, without reading the slot's other fields first.
constexpr uint64_t kFile = uint64_t{1} << kUseBits;
constexpr uint64_t kOpen = uint64_t{1} << (kUseBits + 1);
constexpr unsigned kRoundShift = kUseBits + 2;  // the rest of the word, 40 bits
constexpr uint64_t kRounds = (uint64_t{1} << (64 - kRoundShift)) - 1;

// A handle is (round << 24) | (slot << 2): multiples of 4 like the real ones, and never null as no
// round is 0.
constexpr unsigned kSlotBits = 22;
constexpr unsigned kChunkBits = 10;
constexpr uint32_t kChunkSlots = 1u << kChunkBits;
constexpr uint32_t kChunks = 1u << (kSlotBits - kChunkBits);
static_assert(2 + kSlotBits + (64 - kRoundShift) == 64, "a handle holds its slot and round");

struct HandleTable {
  // Slots come in chunks that never move once made, so a find reads them without the lock.
  std::atomic<HandleSlot*> chunks[kChunks] = {};
  // Adding and retiring take the lock, but for the slot a thread keeps: the free slots and the
  // chunks' owners are kept under it.
  std::mutex mutex;
  std::unique_ptr<HandleSlot[]> owned[kChunks];
  std::vector<uint32_t> free;
  uint32_t used = 0;  // slots ever handed out
};

// Made before any code runs and never destroyed, so that a handle closed by a destructor at the
// program's end, whatever the order of those, still finds its table.
union LastingTable {
  HandleTable table;
  constexpr LastingTable() : table() {}
  ~LastingTable() {}
};
constinit LastingTable gLastingTable;
constinit HandleTable& gTable = gLastingTable.table;

HandleSlot* SlotOf(uintptr_t value) {
  if (value & 3) return nullptr;
  const auto index = static_cast<uint32_t>(value >> 2) & ((1u << kSlotBits) - 1);
  HandleSlot* chunk = gTable.chunks[index >> kChunkBits].load(std::memory_order_acquire);
  return chunk ? &chunk[index & (kChunkSlots - 1)] : nullptr;
}

// One more use of an open handle of the round and kind (kFile or 0); false for any other.
bool Use(HandleSlot& slot, uint64_t round, uint64_t kind) {
  uint64_t state = slot.state.load(std::memory_order_acquire);
  do {
    if ((state >> kRoundShift) != round || (state & (kOpen | kFile)) != (kOpen | kind)) return false;
  } while (!slot.state.compare_exchange_weak(state, state + 1, std::memory_order_acquire,
                                             std::memory_order_acquire));
  return true;
}

// The slot this thread retired last, which its next add takes again without the table's lock: a
// resource load opens and closes its file on one thread, so that pair takes no lock at all. Given
// back to the table when the thread ends; a handle closed after that, by a destructor that runs
// later, retires to the table. Both are plain values, which stay readable while the thread's other
// objects are destroyed.
thread_local HandleSlot* tSpare = nullptr;
thread_local bool tThreadEnding = false;
struct SpareReturn {
  ~SpareReturn() {
    tThreadEnding = true;
    if (!tSpare) return;
    std::lock_guard lock(gTable.mutex);
    gTable.free.push_back(std::exchange(tSpare, nullptr)->index);
  }
};
thread_local SpareReturn tSpareReturn;

// The handle is closed and nothing uses it: its object or file goes and the slot is free for a new
// round.
void Retire(HandleSlot& slot) {
  std::shared_ptr<KernelObject> object = std::move(slot.object);  // released outside the lock
  if (slot.file.fd >= 0) close(std::exchange(slot.file.fd, -1));
  if (!tSpare && !tThreadEnding) {
    // Made on the thread's first spare, so that the slot goes back when the thread ends.
    static_cast<void>(&tSpareReturn);
    tSpare = &slot;
    return;
  }
  std::lock_guard lock(gTable.mutex);
  gTable.free.push_back(slot.index);
}

// A slot for a new handle, now this caller's alone; null when the table is full.
HandleSlot* TakeSlot() {
  if (tSpare) return std::exchange(tSpare, nullptr);
  std::lock_guard lock(gTable.mutex);
  uint32_t index;
  if (!gTable.free.empty()) {
    index = gTable.free.back();
    gTable.free.pop_back();
  } else {
    if (gTable.used == kChunks * kChunkSlots) return nullptr;
    index = gTable.used;
    const uint32_t chunk = index >> kChunkBits;
    if (!gTable.owned[chunk]) {
      gTable.owned[chunk] = std::make_unique<HandleSlot[]>(kChunkSlots);
      for (uint32_t i = 0; i < kChunkSlots; ++i) gTable.owned[chunk][i].index = index + i;
      // Room for every slot there is, so that retiring one, at the end of a use, never allocates.
      gTable.free.reserve(index + kChunkSlots);
      gTable.chunks[chunk].store(gTable.owned[chunk].get(), std::memory_order_release);
    }
    ++gTable.used;
  }
  return &gTable.chunks[index >> kChunkBits].load(std::memory_order_relaxed)[index & (kChunkSlots - 1)];
}

// The handle of a slot just filled, its object or file published with its new round: a find that
// sees the round open sees what the handle stands for too.
HANDLE Open(HandleSlot& slot, uint64_t kind) {
  uint64_t round = (slot.state.load(std::memory_order_relaxed) >> kRoundShift) + 1;
  if (round > kRounds) round = 1;
  slot.state.store((round << kRoundShift) | kOpen | kind, std::memory_order_release);
  return reinterpret_cast<HANDLE>((round << (kSlotBits + 2)) | (uintptr_t{slot.index} << 2));
}

uint64_t RoundOf(uintptr_t value) {
  return value >> (kSlotBits + 2);
}

// The slot of an open handle of the kind, with one more use of it; null for an unknown or closed
// handle and for one of the other kind.
HandleSlot* UseOf(HANDLE handle, uint64_t kind) {
  const auto value = reinterpret_cast<uintptr_t>(handle);
  HandleSlot* found = SlotOf(value);
  return found && Use(*found, RoundOf(value), kind) ? found : nullptr;
}

}  // namespace

HANDLE AddObject(std::shared_ptr<KernelObject> object) {
  HandleSlot* slot = TakeSlot();
  if (!slot) return nullptr;
  slot->object = std::move(object);
  return Open(*slot, 0);
}

HANDLE AddFile(const OpenFile& file) {
  HandleSlot* slot = TakeSlot();
  if (!slot) return nullptr;
  slot->file = file;
  return Open(*slot, kFile);
}

KernelObject* BeginUse(HANDLE handle, HandleSlot*& slot) {
  HandleSlot* found = UseOf(handle, 0);
  if (!found) return nullptr;
  slot = found;
  return found->object.get();
}

ObjectUse<const OpenFile> FindFile(HANDLE handle) {
  HandleSlot* found = UseOf(handle, kFile);
  if (!found) return {};
  return ObjectUse<const OpenFile>(&found->file, found);
}

void EndUse(HandleSlot* slot) {
  const uint64_t before = slot->state.fetch_sub(1, std::memory_order_acq_rel);
  if ((before & (kOpen | kUses)) == 1) Retire(*slot);
}

bool RemoveObjectIf(HANDLE handle, bool closesFiles, bool (*accept)(const KernelObject&)) {
  const auto value = reinterpret_cast<uintptr_t>(handle);
  HandleSlot* slot = SlotOf(value);
  if (!slot) return false;
  const uint64_t round = RoundOf(value);
  uint64_t state = slot->state.load(std::memory_order_acquire);
  if (state & kFile) {
    // A file's kind is in the word itself, so its handle closes in one change of the word, with no
    // use taken and given back: the closing call of every resource load.
    do {
      if ((state >> kRoundShift) != round || (state & (kOpen | kFile)) != (kOpen | kFile) || !closesFiles)
        return false;
    } while (!slot->state.compare_exchange_weak(state, state & ~kOpen, std::memory_order_acq_rel,
                                                std::memory_order_acquire));
    if (!(state & kUses)) Retire(*slot);
    return true;
  }
  if (!Use(*slot, round, 0)) return false;
  // The use holds the round: only this call or another closing one can end it.
  bool closed = accept(*slot->object);
  if (closed) {
    state = slot->state.load(std::memory_order_relaxed);
    do {
      closed = (state & kOpen) != 0;
    } while (closed && !slot->state.compare_exchange_weak(state, state & ~kOpen, std::memory_order_acq_rel,
                                                          std::memory_order_relaxed));
  }
  EndUse(slot);
  return closed;
}

}  // namespace plat::win::detail
