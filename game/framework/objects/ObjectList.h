// The object list: game objects in descending depth order under names unique without regard to
// case, with the per-frame update and the input broadcasts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/app/InputEventInfo.h"

class GenericObject;

// The list does not own its objects. During a walk (an update or a broadcast) the object called
// may remove itself or any other object from the list, or list new ones; the walk goes on with the
// object that followed it before the call, wherever that stands now (a walk started inside the call
// keeps its own place). A new object's place is found by the depths the listed objects have at that
// moment, which their definition files often set after they were listed: the list learns of every
// change (DepthChanged), so that a file of thousands of objects is listed without a walk per object.
// Names are taken as they stand when an object is listed.
class ObjectList {
public:
  ObjectList() = default;
  // Frees the links only.
  ~ObjectList();
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;

  // In front of every object of equal or smaller depth. A name already listed, in any case,
  // throws "Error: Object with duplicate name '%s'\n" with the new object's name, as a C string,
  // and leaves the list as it was.
  void Insert(GenericObject* object);
  // An object that is not listed changes nothing.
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
  struct Link {
    GenericObject* object;
    ObjectList* owner;
    Block* block;
    // The object's depth as it is now, and the key of its name.
    int32_t z;
    // As the object declared it when it was listed.
    bool mayBeActive;
    const std::string* name;
  };
  // The object beside its link, so that a walk reads the objects from the runs alone.
  struct Entry {
    GenericObject* object;
    Link* link;
  };
  static constexpr uint32_t kLongestRun = 64;
  // A run of objects in list order. The runs also form a tree in list order (a treap: ordered by
  // place, heaped by a random priority) in which each run knows the smallest depth beneath it, so
  // that the place of a new object is found in a number of steps that grows with the logarithm of
  // the count, however the depths lie.
  struct Block {
    std::array<Entry, kLongestRun + 1> entries;
    uint32_t count = 0;
    int32_t minZ = 0;
    Block* previous = nullptr;
    Block* next = nullptr;
    Block* parent = nullptr;
    Block* left = nullptr;
    Block* right = nullptr;
    uint32_t priority = 0;
    // The smallest depth of this run and of every run beneath it in the tree.
    int32_t treeMinZ = 0;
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
  using Listings = std::unordered_multimap<const GenericObject*, Link*>;

  // Calls visit on each object until it answers true.
  template <typename Visit>
  bool Walk(Visit visit);
  // The walk of a list that is not empty.
  template <typename Visit>
  bool WalkRuns(Visit& visit);

  // Every link of every list, by object.
  static Listings& AllListings();
  Link* LinkOf(const GenericObject* object) const;
  static uint32_t PositionOf(const Link& link);
  // The link after it in list order; null for the last.
  static Link* Following(const Link& link, uint32_t position);
  // Before a change of places: each running walk learns which object it calls next.
  void HoldWalks();
  void Place(Link* link);
  void PlaceAt(Block& block, uint32_t position, Link* link);
  void Unplace(Link* link);
  void SetDepth(Link* link, int32_t z);
  void Split(Block& block);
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
  // By name folded to lower case.
  std::unordered_map<std::string, Link*> m_names;
  // Where the last At found its run, so that a walk by index takes each run once; any change to
  // the runs forgets it.
  mutable const Block* m_atBlock = nullptr;
  mutable size_t m_atFirst = 0;
};
