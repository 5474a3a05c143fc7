// The object list: game objects in descending depth order under names unique without regard to
// case, with the per-frame update and the input broadcasts.
#include "framework/objects/ObjectList.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "framework/app/ThrowErrorText.h"
#include "framework/objects/GenericObject.h"
#include "platform/win/kernel/AsciiCase.h"

namespace {

#ifdef NDEBUG
constexpr bool kCheckUndeclared = false;
#else
constexpr bool kCheckUndeclared = true;
#endif

constexpr size_t kFirstChunk = 8;
constexpr size_t kLargestChunk = 1024;

// FNV-1a over the name folded to lower case, with its length: a name is hashed where it stands,
// without a folded copy.
uint32_t HashFolded(const char* name, size_t& length) {
  uint64_t hash = 0xCBF29CE484222325ull;
  const char* at = name;
  for (; *at; ++at) {
    hash ^= static_cast<unsigned char>(plat::AsciiToLower(*at));
    hash *= 0x100000001B3ull;
  }
  length = static_cast<size_t>(at - name);
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// False, for a walk to go on; an undeclared object that is active ends the program.
bool CheckUndeclared(GenericObject& object) {
  if (object.MayBeActive() || !object.IsActive()) return false;
  std::fprintf(stderr, "Object '%s' is active without having declared that it may be\n", object.GetName());
  std::abort();
}

}  // namespace

// Enters a walk's cursor on the list's stack of walks and takes it off again, also when a call
// throws, so that no removal later writes through the cursor of a walk that is over.
class ObjectList::WalkScope {
public:
  WalkScope(ObjectList& list, Cursor& cursor) : m_list(list), m_cursor(cursor) {
    m_cursor.outer = m_list.m_walks;
    m_list.m_walks = &m_cursor;
  }
  ~WalkScope() { m_list.m_walks = m_cursor.outer; }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

private:
  ObjectList& m_list;
  Cursor& m_cursor;
};

ObjectList::~ObjectList() {
  Clear();
}

ObjectList::Listings::~Listings() {
  for (Link* link = m_first; link;) {
    Link* next = link->nextOfObject;
    link->toThis = nullptr;
    link->nextOfObject = nullptr;
    link = next;
  }
  m_first = nullptr;
}

void ObjectList::Insert(GenericObject* object) {
  if (!object) return;
  const char* name = object->GetName();
  size_t length = 0;
  const uint32_t hash = HashFolded(name, length);
  if (FindName(name, length, hash)) ThrowErrorText("Error: Object with duplicate name '%s'\n", name);
  // Everything that may fail to allocate comes first: the list stays as it was.
  ReserveName();
  Link* link = NewLink();
  if (!SetName(*link, name, length)) {
    FreeLink(link);
    throw std::bad_alloc();
  }
  link->object = object;
  link->owner = this;
  link->hash = hash;
  link->mayBeActive = object->MayBeActive();
  AddName(link);
  Link*& first = object->GetListings().m_first;
  link->nextOfObject = first;
  link->toThis = &first;
  if (first) first->toThis = &link->nextOfObject;
  first = link;
  ++m_count;
  if (link->mayBeActive) ++m_mayBeActive;
  Place(link, object->GetZ());
}

void ObjectList::Remove(GenericObject* object) {
  Link* link = LinkOf(object);
  if (!link) return;
  Unplace(link);
  EraseName(link);
  Unhook(*link);
  if (link->mayBeActive) --m_mayBeActive;
  FreeLink(link);
  --m_count;
}

GenericObject* ObjectList::Find(const char* name) const {
  if (!name) return nullptr;
  size_t length = 0;
  const uint32_t hash = HashFolded(name, length);
  const Link* link = FindName(name, length, hash);
  return link ? link->object : nullptr;
}

GenericObject* ObjectList::At(int32_t index) const {
  if (index < 0) return nullptr;
  const size_t wanted = static_cast<size_t>(index);
  if (!m_atBlock || wanted < m_atFirst) {
    m_atBlock = m_first;
    m_atFirst = 0;
  }
  for (; m_atBlock; m_atBlock = m_atBlock->next) {
    if (wanted - m_atFirst < m_atBlock->count) return m_atBlock->objects[wanted - m_atFirst];
    m_atFirst += m_atBlock->count;
  }
  m_atFirst = 0;
  return nullptr;
}

void ObjectList::Clear() {
  for (Block* block = m_first; block;) {
    // An object that is gone has cut its links loose already, and is not read.
    for (uint32_t i = 0; i < block->count; ++i) {
      Unhook(*block->links[i]);
      delete[] block->links[i]->longName;
    }
    Block* next = block->next;
    delete block;
    block = next;
  }
  m_chunks.clear();
  m_freeLinks = nullptr;
  m_slots.clear();
  m_slotShift = 32;
  m_madeLinks = 0;
  m_first = nullptr;
  m_last = nullptr;
  m_root = nullptr;
  m_atBlock = nullptr;
  m_atFirst = 0;
  m_count = 0;
  m_mayBeActive = 0;
  // A walk that clears the list from inside a call ends there, and so does every walk around it.
  for (Cursor* cursor = m_walks; cursor; cursor = cursor->outer) cursor->held = nullptr;
}

void ObjectList::DepthChanged(const GenericObject& object) {
  for (const Link* link = object.GetListings().m_first; link; link = link->nextOfObject)
    link->owner->SetDepth(*link, object.GetZ());
}

ObjectList::Link* ObjectList::LinkOf(const GenericObject* object) const {
  if (!object) return nullptr;
  for (Link* link = object->GetListings().m_first; link; link = link->nextOfObject)
    if (link->owner == this) return link;
  return nullptr;
}

ObjectList::Link* ObjectList::NewLink() {
  static_assert(std::is_trivially_destructible_v<Link>, "a chunk is let go without reading its links");
  if (!m_freeLinks) {
    size_t size = kFirstChunk;
    for (size_t i = 0; i < m_chunks.size() && size < kLargestChunk; ++i) size *= 2;
    m_chunks.push_back(std::unique_ptr<Link[]>(new Link[size]));
    Link* chunk = m_chunks.back().get();
    // Handed out in the order they lie.
    for (size_t i = size; i-- > 0;) {
      chunk[i].index = m_madeLinks + static_cast<uint32_t>(i);
      chunk[i].nextOfObject = m_freeLinks;
      m_freeLinks = &chunk[i];
    }
    m_madeLinks += static_cast<uint32_t>(size);
  }
  Link* link = m_freeLinks;
  m_freeLinks = link->nextOfObject;
  link->nextOfObject = nullptr;
  return link;
}

bool ObjectList::SetName(Link& link, const char* name, size_t length) {
  char* folded = link.shortName;
  if (length >= sizeof link.shortName) {
    folded = new (std::nothrow) char[length];
    if (!folded) return false;
    link.longName = folded;
  }
  for (size_t i = 0; i < length; ++i) folded[i] = plat::AsciiToLower(name[i]);
  link.length = static_cast<uint32_t>(length);
  return true;
}

void ObjectList::FreeLink(Link* link) {
  delete[] link->longName;
  link->longName = nullptr;
  link->object = nullptr;
  link->block = nullptr;
  link->toThis = nullptr;
  link->nextOfObject = m_freeLinks;
  m_freeLinks = link;
}

void ObjectList::Unhook(Link& link) {
  if (!link.toThis) return;
  *link.toThis = link.nextOfObject;
  if (link.nextOfObject) link.nextOfObject->toThis = link.toThis;
  link.toThis = nullptr;
  link.nextOfObject = nullptr;
}

ObjectList::Link* ObjectList::LinkAt(uint32_t index) const {
  // The chunks double from kFirstChunk links up to kLargestChunk, and hold that many from then on.
  constexpr uint32_t kGrowing = 7;
  static_assert(kFirstChunk << kGrowing == kLargestChunk);
  constexpr uint32_t kInGrowing = kFirstChunk * ((1u << kGrowing) - 1);
  if (index >= kInGrowing) {
    const uint32_t beyond = index - kInGrowing;
    return &m_chunks[kGrowing + beyond / kLargestChunk][beyond % kLargestChunk];
  }
  const uint32_t chunk = static_cast<uint32_t>(std::bit_width(index / kFirstChunk + 1)) - 1;
  return &m_chunks[chunk][index - kFirstChunk * ((1u << chunk) - 1)];
}

ObjectList::Link* ObjectList::FindName(const char* name, size_t length, uint32_t hash) const {
  if (m_slots.empty()) return nullptr;
  const size_t mask = m_slots.size() - 1;
  for (size_t at = HomeOf(hash);; at = (at + 1) & mask) {
    const Slot& slot = m_slots[at];
    if (!slot.link) return nullptr;
    if (slot.hash != hash) continue;
    Link* link = LinkAt(slot.link - 1);
    if (link->length != length) continue;
    const char* stored = link->Name();
    size_t i = 0;
    while (i < length && plat::AsciiToLower(name[i]) == stored[i]) ++i;
    if (i == length) return link;
  }
}

void ObjectList::ReserveName() {
  const size_t capacity = m_slots.size();
  if (4 * (static_cast<size_t>(m_count) + 1) <= 3 * capacity) return;
  std::vector<Slot> old(capacity ? 2 * capacity : 16, Slot{0, 0});
  old.swap(m_slots);
  m_slotShift = 32 - static_cast<uint32_t>(std::countr_zero(m_slots.size()));
  const size_t mask = m_slots.size() - 1;
  for (const Slot& slot : old) {
    if (!slot.link) continue;
    size_t at = HomeOf(slot.hash);
    while (m_slots[at].link) at = (at + 1) & mask;
    m_slots[at] = slot;
  }
}

void ObjectList::AddName(Link* link) {
  const size_t mask = m_slots.size() - 1;
  size_t at = HomeOf(link->hash);
  while (m_slots[at].link) at = (at + 1) & mask;
  m_slots[at] = Slot{link->hash, link->index + 1};
}

void ObjectList::EraseName(const Link* link) {
  const size_t mask = m_slots.size() - 1;
  size_t hole = HomeOf(link->hash);
  while (m_slots[hole].link != link->index + 1) hole = (hole + 1) & mask;
  // Each later name of the same cluster that may stand in the hole moves into it, so that no search
  // stops short at the hole.
  for (size_t at = (hole + 1) & mask; m_slots[at].link; at = (at + 1) & mask) {
    const size_t home = HomeOf(m_slots[at].hash);
    const bool between = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
    if (between) continue;
    m_slots[hole] = m_slots[at];
    hole = at;
  }
  m_slots[hole] = Slot{0, 0};
}

uint32_t ObjectList::PositionOf(const Link& link) {
  const Block& block = *link.block;
  uint32_t position = 0;
  while (block.links[position] != &link) ++position;
  return position;
}

ObjectList::Link* ObjectList::Following(const Link& link, uint32_t position) {
  const Block& block = *link.block;
  if (position + 1 < block.count) return block.links[position + 1];
  return block.next ? block.next->links[0] : nullptr;
}

// In front of the first object, from the head, whose depth is equal or smaller; else at the end.
void ObjectList::Place(Link* link, int32_t z) {
  if (Block* block = FirstRunAtMost(z)) {
    uint32_t position = 0;
    while (block->depths[position] > z) ++position;
    PlaceAt(*block, position, link, z);
    return;
  }
  if (!m_last) {
    auto block = std::make_unique<Block>();
    block->priority = NextPriority();
    block->minZ = z;
    InsertRunAfter(nullptr, block.release());
  }
  PlaceAt(*m_last, m_last->count, link, z);
}

void ObjectList::HoldWalks() {
  for (Cursor* cursor = m_walks; cursor; cursor = cursor->outer)
    if (cursor->called && cursor->held == cursor->called)
      cursor->held = Following(*cursor->called, PositionOf(*cursor->called));
}

void ObjectList::PlaceAt(Block& block, uint32_t position, Link* link, int32_t z) {
  m_atBlock = nullptr;
  HoldWalks();
  MovePlaces(block, position, block.count - position, block, position + 1);
  block.depths[position] = z;
  block.objects[position] = link->object;
  block.links[position] = link;
  ++block.count;
  link->block = &block;
  if (block.count == 1 || z < block.minZ) {
    block.minZ = z;
    PullUp(&block);
  }
  if (block.count > kLongestRun) Split(block);
}

void ObjectList::Unplace(Link* link) {
  m_atBlock = nullptr;
  HoldWalks();
  Block& block = *link->block;
  const uint32_t position = PositionOf(*link);
  // A walk whose next object leaves goes on with the one after it.
  Link* following = Following(*link, position);
  const int32_t z = block.depths[position];
  for (Cursor* cursor = m_walks; cursor; cursor = cursor->outer)
    if (cursor->held == link) cursor->held = following;
  MovePlaces(block, position + 1, block.count - position - 1, block, position);
  --block.count;
  if (block.count == 0) {
    EraseBlock(&block);
    return;
  }
  if (z == block.minZ) {
    FindMin(block);
    PullUp(&block);
  }
  // A run that shrank so far that it fits into the one before it joins that one.
  Block* previous = block.previous;
  if (!previous || previous->count + block.count > kLongestRun / 2) return;
  MovePlaces(block, 0, block.count, *previous, previous->count);
  for (uint32_t i = 0; i < block.count; ++i) block.links[i]->block = previous;
  previous->count += block.count;
  if (block.minZ < previous->minZ) {
    previous->minZ = block.minZ;
    PullUp(previous);
  }
  EraseBlock(&block);
}

void ObjectList::SetDepth(const Link& link, int32_t z) {
  Block& block = *link.block;
  int32_t& stored = block.depths[PositionOf(link)];
  const int32_t old = stored;
  stored = z;
  if (z < block.minZ) {
    block.minZ = z;
    PullUp(&block);
  } else if (old == block.minZ && z > old) {
    FindMin(block);
    PullUp(&block);
  }
}

void ObjectList::Split(Block& block) {
  auto second = std::make_unique<Block>();
  const uint32_t half = block.count / 2;
  second->count = block.count - half;
  MovePlaces(block, half, second->count, *second, 0);
  block.count = half;
  for (uint32_t i = 0; i < second->count; ++i) second->links[i]->block = second.get();
  FindMin(block);
  PullUp(&block);
  FindMin(*second);
  second->priority = NextPriority();
  InsertRunAfter(&block, second.release());
}

void ObjectList::MovePlaces(const Block& from, uint32_t first, uint32_t count, Block& to, uint32_t at) {
  // memmove: the places of one run overlap when they shift.
  std::memmove(to.depths.data() + at, from.depths.data() + first, count * sizeof(int32_t));
  std::memmove(to.objects.data() + at, from.objects.data() + first, count * sizeof(GenericObject*));
  std::memmove(to.links.data() + at, from.links.data() + first, count * sizeof(Link*));
}

void ObjectList::EraseBlock(Block* block) {
  // Down to a leaf, keeping the heap order, then cut off.
  while (block->left || block->right) {
    Block* child = !block->right || (block->left && block->left->priority > block->right->priority)
                       ? block->left
                       : block->right;
    RotateUp(child);
  }
  Block* parent = block->parent;
  if (!parent) {
    m_root = nullptr;
  } else {
    (parent->left == block ? parent->left : parent->right) = nullptr;
    PullUp(parent);
  }
  (block->previous ? block->previous->next : m_first) = block->next;
  (block->next ? block->next->previous : m_last) = block->previous;
  delete block;
}

void ObjectList::FindMin(Block& block) {
  block.minZ = *std::min_element(block.depths.begin(), block.depths.begin() + block.count);
}

ObjectList::Block* ObjectList::FirstRunAtMost(int32_t z) const {
  Block* block = m_root;
  if (!block || block->treeMinZ > z) return nullptr;
  for (;;) {
    if (block->left && block->left->treeMinZ <= z) {
      block = block->left;
    } else if (block->minZ <= z) {
      return block;
    } else {
      block = block->right;
    }
  }
}

// At the head when at is null.
void ObjectList::InsertRunAfter(Block* at, Block* block) {
  Block*& next = at ? at->next : m_first;
  block->previous = at;
  block->next = next;
  (next ? next->previous : m_last) = block;
  next = block;
  // In the tree the run's place in order is the leftmost of the right of the run before it, or the
  // right of that run; the run before a run put at the head is none, its place the leftmost.
  Block* parent = at ? at->right : m_root;
  bool asLeft = !at;
  if (parent) {
    while (parent->left) parent = parent->left;
    asLeft = true;
  } else {
    parent = at;
  }
  block->parent = parent;
  if (!parent)
    m_root = block;
  else
    (asLeft ? parent->left : parent->right) = block;
  // The runs above have not seen this one: from its parent up, each is recomputed until one stays.
  block->treeMinZ = block->minZ;
  PullUp(parent);
  while (block->parent && block->priority > block->parent->priority) RotateUp(block);
}

void ObjectList::RotateUp(Block* block) {
  Block* parent = block->parent;
  Block* grand = parent->parent;
  if (parent->left == block) {
    parent->left = block->right;
    if (block->right) block->right->parent = parent;
    block->right = parent;
  } else {
    parent->right = block->left;
    if (block->left) block->left->parent = parent;
    block->left = parent;
  }
  parent->parent = block;
  block->parent = grand;
  if (!grand)
    m_root = block;
  else
    (grand->left == parent ? grand->left : grand->right) = block;
  // The two swapped places; every run above sees the same runs beneath it as before.
  for (Block* changed : {parent, block}) {
    changed->treeMinZ = changed->minZ;
    if (changed->left) changed->treeMinZ = std::min(changed->treeMinZ, changed->left->treeMinZ);
    if (changed->right) changed->treeMinZ = std::min(changed->treeMinZ, changed->right->treeMinZ);
  }
}

void ObjectList::PullUp(Block* block) {
  for (; block; block = block->parent) {
    int32_t least = block->minZ;
    if (block->left) least = std::min(least, block->left->treeMinZ);
    if (block->right) least = std::min(least, block->right->treeMinZ);
    // Nothing above changes once a run's smallest depth beneath it stays.
    if (least == block->treeMinZ && block->parent) {
      block->treeMinZ = least;
      return;
    }
    block->treeMinZ = least;
  }
}

uint32_t ObjectList::NextPriority() {
  // xorshift: the priorities only need to look random to the order the runs are made in.
  m_seed ^= m_seed << 13;
  m_seed ^= m_seed >> 17;
  m_seed ^= m_seed << 5;
  return m_seed;
}

template <typename Visit>
bool ObjectList::Walk(Visit visit) {
  // The lists of a HUD or an overlay are often empty, and every input passes them: the walk's
  // setup is kept apart, so that passing an empty list costs a test and a return.
  return m_first && WalkRuns(visit);
}

template <typename Visit>
[[gnu::noinline]] bool ObjectList::WalkRuns(Visit& visit) {
  Cursor cursor{nullptr, nullptr, nullptr};
  WalkScope scope(*this, cursor);
  for (const Block* block = m_first; block; block = block->next) {
    for (uint32_t position = 0; position < block->count;) {
      Link* const link = block->links[position];
      cursor.called = link;
      cursor.held = link;
      if (visit(*block->objects[position])) return true;
      // Unless a call changed the places, the next object is the one beside it.
      if (cursor.held == link) {
        ++position;
        continue;
      }
      if (!cursor.held) return false;
      block = cursor.held->block;
      position = PositionOf(*cursor.held);
    }
  }
  return false;
}

void ObjectList::UpdateAll() {
  Walk([](GenericObject& object) {
    object.Update();
    return false;
  });
}

GenericObject* ObjectList::FindActiveAt(int32_t x, int32_t y) {
  // Most objects of a scene keep the default answer, never active, and are passed without a call;
  // the debug build asks them all the same, so that a class that answers true without having said
  // so is caught by its tests.
  if (m_mayBeActive == 0) {
    if constexpr (kCheckUndeclared) Walk([](GenericObject& object) { return CheckUndeclared(object); });
    return nullptr;
  }
  GenericObject* found = nullptr;
  Walk([&found, x, y](GenericObject& object) {
    if (!object.MayBeActive()) return kCheckUndeclared && CheckUndeclared(object);
    if (!object.IsActive() || !object.HitTest(x, y)) return false;
    found = &object;
    return true;
  });
  return found;
}

bool ObjectList::BroadcastLeftButtonDown(const InputEventInfo& input) {
  return Walk([&input](GenericObject& object) { return object.OnLeftButtonDown(input); });
}

bool ObjectList::BroadcastLeftButtonUp(const InputEventInfo& input) {
  return Walk([&input](GenericObject& object) { return object.OnLeftButtonUp(input); });
}

bool ObjectList::BroadcastRightButtonDown(const InputEventInfo& input) {
  return Walk([&input](GenericObject& object) { return object.OnRightButtonDown(input); });
}

bool ObjectList::BroadcastRightButtonUp(const InputEventInfo& input) {
  return Walk([&input](GenericObject& object) { return object.OnRightButtonUp(input); });
}

bool ObjectList::BroadcastChar(uint16_t code) {
  return Walk([code](GenericObject& object) { return object.OnChar(code); });
}

bool ObjectList::BroadcastKeyUp(uint16_t code) {
  return Walk([code](GenericObject& object) { return object.OnKeyUp(code); });
}

bool ObjectList::BroadcastKeyDown(uint16_t code) {
  return Walk([code](GenericObject& object) { return object.OnKeyDown(code); });
}
