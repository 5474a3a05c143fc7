// The object list: game objects in descending depth order under names unique without regard to
// case, with the per-frame update and the input broadcasts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app/InputEventInfo.h"

class GenericObject;

// The list does not own its objects. During a walk (an update or a broadcast) the object called
// may remove itself or any other object from the list, or list new ones; the walk goes on with the
// object that followed it before the call, wherever that stands now (a walk started inside the call
// keeps its own place). A new object's place is found by the depths the listed objects have at that
// moment, which their definition files often set after they were listed: the list learns of every
// change (DepthChanged), so that a file of thousands of objects is listed without a walk per object.
// Names are taken as they stand when an object is listed. An object destroyed while listed stays
// in its lists, unused, until each is cleared or destroyed; its destruction drops only what tied it
// to them, so that nothing made later at its address is taken for it.
class ObjectList {
  struct Link;

public:
  // What an object keeps of the lists that hold it, so that none needs a search to find its place;
  // only the lists read it.
  class Listings {
  public:
    Listings() = default;
    // The lists keep the object's places until they let them go, without reading the object.
    ~Listings();
    Listings(const Listings&) = delete;
    Listings& operator=(const Listings&) = delete;

  private:
    friend class ObjectList;
    Link* m_first = nullptr;
  };

  ObjectList() = default;
  // Frees the links only.
  ~ObjectList();
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;

  // In front of every object of equal or smaller depth. A name already listed, in any case,
  // throws "Error: Object with duplicate name '%s'\n" with the new object's name, as a C string,
  // and leaves the list as it was.
  void Insert(GenericObject* object);
  // An object that is not listed changes nothing; the object must still exist.
  void Remove(GenericObject* object);
  // Without regard to case; null for a null name.
  GenericObject* Find(const char* name) const;
  // From 0 in list order; null past the end.
  GenericObject* At(int32_t index) const;
  int32_t GetCount() const { return m_count; }
  void Clear();

  void UpdateAll();
  // The first object in list order that is active (GenericObject::IsActive) and hit at the screen
  // point; null when none is. Nodes, overlays and HUDs choose the cursor by it, every frame: objects
  // that have not declared they may be active (GenericObject::MayBeActive) are passed unasked.
  GenericObject* FindActiveAt(int32_t x, int32_t y);
  // Each stops at the first object that takes the input and answers whether one did.
  bool BroadcastLeftButtonDown(const InputEventInfo& input);
  bool BroadcastLeftButtonUp(const InputEventInfo& input);
  bool BroadcastRightButtonDown(const InputEventInfo& input);
  bool BroadcastRightButtonUp(const InputEventInfo& input);
  bool BroadcastChar(uint16_t code);
  bool BroadcastKeyUp(uint16_t code);
  bool BroadcastKeyDown(uint16_t code);

  // Called by the object whenever its depth changes, for every list that holds it.
  static void DepthChanged(const GenericObject& object);

private:
  struct Block;
  // One listing of an object. The links of a list are made in chunks and used again, so that a large
  // list's links lie together in memory; an object's links form a chain from its Listings. A link
  // needs no destructor, so that a chunk is let go without reading its links.
  struct Link {
    GenericObject* object = nullptr;
    ObjectList* owner = nullptr;
    Block* block = nullptr;
    // The object's next link; in the list's store of unused links, the next unused one.
    Link* nextOfObject = nullptr;
    // Whatever points at this link in the object's chain; null once the object is gone.
    Link** toThis = nullptr;
    uint32_t hash = 0;
    // Where it stands among the links the list has made: the name table refers to it by this.
    uint32_t index = 0;
    // The name folded to lower case: in the link when it fits, else on the heap.
    char* longName = nullptr;
    uint32_t length = 0;
    // As the object declared it when it was listed.
    bool mayBeActive = false;
    char shortName[32];
    const char* Name() const { return longName ? longName : shortName; }
  };
  // A place of the name table, open addressing with linear probing: the name's hash and the
  // link's index plus one, 0 for an empty place. Eight bytes, so that a table of many names stays
  // small enough to be read from the cache.
  struct Slot {
    uint32_t hash;
    uint32_t link;
  };
  static constexpr uint32_t kLongestRun = 64;
  // A run of objects in list order. The runs also form a tree in list order (a treap: ordered by
  // place, heaped by a random priority) in which each run knows the smallest depth beneath it, so
  // that the place of a new object is found in a number of steps that grows with the logarithm of
  // the count, however the depths lie.
  // The objects, their depths and their links stand in arrays of their own, so that a walk reads
  // the objects, a placing the depths and a search for a link the links, each from one array alone.
  struct Block {
    uint32_t count = 0;
    int32_t minZ = 0;
    // The smallest depth of this run and of every run beneath it in the tree.
    int32_t treeMinZ = 0;
    uint32_t priority = 0;
    Block* previous = nullptr;
    Block* next = nullptr;
    Block* parent = nullptr;
    Block* left = nullptr;
    Block* right = nullptr;
    std::array<int32_t, kLongestRun + 1> depths;
    std::array<GenericObject*, kLongestRun + 1> objects;
    std::array<Link*, kLongestRun + 1> links;
  };
  // The place of a running walk: the link it calls now and the one it calls next. The next is worked
  // out only when a call changes the places; until then it equals the one called. Walks started
  // inside a call stack up.
  struct Cursor {
    Link* called;
    Link* held;
    Cursor* outer;
  };
  class WalkScope;

  // Calls visit on each object until it answers true.
  template <typename Visit>
  bool Walk(Visit visit);
  // The walk of a list that is not empty.
  template <typename Visit>
  bool WalkRuns(Visit& visit);

  Link* LinkOf(const GenericObject* object) const;
  Link* NewLink();
  void FreeLink(Link* link);
  // Copies the name folded; false when there was no room for it.
  static bool SetName(Link& link, const char* name, size_t length);
  // Takes the link out of its object's chain, unless the object is gone.
  static void Unhook(Link& link);
  // The link listed under the name (of the length and hash given), compared without regard to case.
  Link* FindName(const char* name, size_t length, uint32_t hash) const;
  // The link of the index given.
  Link* LinkAt(uint32_t index) const;
  // Room for one more name, kept at most three quarters full.
  void ReserveName();
  void AddName(Link* link);
  void EraseName(const Link* link);
  size_t HomeOf(uint32_t hash) const {
    return static_cast<size_t>(static_cast<uint32_t>(hash * 0x9E3779B9u) >> m_slotShift);
  }
  static uint32_t PositionOf(const Link& link);
  // The link after it in list order; null for the last.
  static Link* Following(const Link& link, uint32_t position);
  // Before a change of places: each running walk learns which object it calls next.
  void HoldWalks();
  void Place(Link* link, int32_t z);
  void PlaceAt(Block& block, uint32_t position, Link* link, int32_t z);
  void Unplace(Link* link);
  void SetDepth(const Link& link, int32_t z);
  void Split(Block& block);
  // The count places from one run to another, or within a run, whether they overlap or not.
  static void MovePlaces(const Block& from, uint32_t first, uint32_t count, Block& to, uint32_t at);
  void EraseBlock(Block* block);
  static void FindMin(Block& block);
  // The first run in list order that holds a depth of z or smaller; null when none does.
  Block* FirstRunAtMost(int32_t z) const;
  void InsertRunAfter(Block* at, Block* block);
  void RotateUp(Block* block);
  // Carries a run's changed smallest depth up the tree.
  static void PullUp(Block* block);
  uint32_t NextPriority();

  int32_t m_count = 0;
  // How many of the objects may be active: with none, a hit test is over before it starts.
  int32_t m_mayBeActive = 0;
  Block* m_first = nullptr;
  Block* m_last = nullptr;
  Block* m_root = nullptr;
  uint32_t m_seed = 0x9E3779B9u;
  Cursor* m_walks = nullptr;
  // By name folded to lower case; a power of two of places, none before the first name and after a
  // clear.
  std::vector<Slot> m_slots;
  uint32_t m_slotShift = 32;
  // Chunks of links, each twice the one before up to a limit, and the unused links among them.
  std::vector<std::unique_ptr<Link[]>> m_chunks;
  Link* m_freeLinks = nullptr;
  uint32_t m_madeLinks = 0;
  // Where the last At found its run, so that a walk by index takes each run once; any change to
  // the runs forgets it.
  mutable const Block* m_atBlock = nullptr;
  mutable size_t m_atFirst = 0;
};
