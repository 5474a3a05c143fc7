// The object list: game objects in descending depth order under names unique without regard to
// case, with the per-frame update and the input broadcasts.
#include "framework/objects/ObjectList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "framework/app/ThrowErrorText.h"
#include "framework/objects/GenericObject.h"
#include "platform/win/kernel/AsciiCase.h"

namespace {

#ifdef NDEBUG
constexpr bool kCheckUndeclared = false;
#else
constexpr bool kCheckUndeclared = true;
#endif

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

ObjectList::Listings& ObjectList::AllListings() {
  // Never destroyed: lists that outlive the others at the end of the program still leave it.
  static Listings* listings = new Listings;
  return *listings;
}

void ObjectList::Insert(GenericObject* object) {
  if (!object) return;
  std::string name = plat::AsciiLower(object->GetName());
  if (m_names.count(name)) ThrowErrorText("Error: Object with duplicate name '%s'\n", object->GetName());
  auto link =
      std::make_unique<Link>(Link{object, this, nullptr, object->GetZ(), object->MayBeActive(), nullptr});
  const auto named = m_names.emplace(std::move(name), link.get()).first;
  try {
    AllListings().emplace(object, link.get());
  } catch (...) {
    m_names.erase(named);
    throw;
  }
  link->name = &named->first;
  ++m_count;
  if (link->mayBeActive) ++m_mayBeActive;
  Place(link.release());
}

void ObjectList::Remove(GenericObject* object) {
  Link* link = LinkOf(object);
  if (!link) return;
  Unplace(link);
  m_names.erase(m_names.find(*link->name));
  Listings& listings = AllListings();
  for (auto [at, end] = listings.equal_range(object); at != end; ++at) {
    if (at->second != link) continue;
    listings.erase(at);
    break;
  }
  if (link->mayBeActive) --m_mayBeActive;
  delete link;
  --m_count;
}

GenericObject* ObjectList::Find(const char* name) const {
  if (!name) return nullptr;
  const auto found = m_names.find(plat::AsciiLower(name));
  return found == m_names.end() ? nullptr : found->second->object;
}

GenericObject* ObjectList::At(int32_t index) const {
  if (index < 0) return nullptr;
  const size_t wanted = static_cast<size_t>(index);
  if (!m_atBlock || wanted < m_atFirst) {
    m_atBlock = m_first;
    m_atFirst = 0;
  }
  for (; m_atBlock; m_atBlock = m_atBlock->next) {
    if (wanted - m_atFirst < m_atBlock->count) return m_atBlock->entries[wanted - m_atFirst].object;
    m_atFirst += m_atBlock->count;
  }
  m_atFirst = 0;
  return nullptr;
}

void ObjectList::Clear() {
  Listings& listings = AllListings();
  for (Block* block = m_first; block;) {
    for (uint32_t i = 0; i < block->count; ++i) {
      Link* link = block->entries[i].link;
      // The object may be gone already: only its address is used.
      for (auto [at, end] = listings.equal_range(link->object); at != end; ++at) {
        if (at->second != link) continue;
        listings.erase(at);
        break;
      }
      delete link;
    }
    Block* next = block->next;
    delete block;
    block = next;
  }
  m_first = nullptr;
  m_last = nullptr;
  m_root = nullptr;
  m_atBlock = nullptr;
  m_atFirst = 0;
  m_names.clear();
  m_count = 0;
  m_mayBeActive = 0;
  // A walk that clears the list from inside a call ends there, and so does every walk around it.
  for (Cursor* cursor = m_walks; cursor; cursor = cursor->outer) cursor->held = nullptr;
}

void ObjectList::DepthChanged(const GenericObject& object) {
  for (auto [at, end] = AllListings().equal_range(&object); at != end; ++at) {
    Link* link = at->second;
    link->owner->SetDepth(link, object.GetZ());
  }
}

ObjectList::Link* ObjectList::LinkOf(const GenericObject* object) const {
  if (!object) return nullptr;
  for (auto [at, end] = AllListings().equal_range(object); at != end; ++at) {
    if (at->second->owner == this) return at->second;
  }
  return nullptr;
}

uint32_t ObjectList::PositionOf(const Link& link) {
  const Block& block = *link.block;
  uint32_t position = 0;
  while (block.entries[position].link != &link) ++position;
  return position;
}

ObjectList::Link* ObjectList::Following(const Link& link, uint32_t position) {
  const Block& block = *link.block;
  if (position + 1 < block.count) return block.entries[position + 1].link;
  return block.next ? block.next->entries[0].link : nullptr;
}

// In front of the first object, from the head, whose depth is equal or smaller; else at the end.
void ObjectList::Place(Link* link) {
  const int32_t z = link->z;
  if (Block* block = FirstRunAtMost(z)) {
    uint32_t position = 0;
    while (block->entries[position].link->z > z) ++position;
    PlaceAt(*block, position, link);
    return;
  }
  if (!m_last) {
    auto block = std::make_unique<Block>();
    block->priority = NextPriority();
    block->minZ = z;
    InsertRunAfter(nullptr, block.release());
  }
  PlaceAt(*m_last, m_last->count, link);
}

void ObjectList::HoldWalks() {
  for (Cursor* cursor = m_walks; cursor; cursor = cursor->outer)
    if (cursor->called && cursor->held == cursor->called)
      cursor->held = Following(*cursor->called, PositionOf(*cursor->called));
}

void ObjectList::PlaceAt(Block& block, uint32_t position, Link* link) {
  m_atBlock = nullptr;
  HoldWalks();
  std::copy_backward(block.entries.begin() + position, block.entries.begin() + block.count,
                     block.entries.begin() + block.count + 1);
  block.entries[position] = Entry{link->object, link};
  ++block.count;
  link->block = &block;
  if (block.count == 1 || link->z < block.minZ) {
    block.minZ = link->z;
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
  for (Cursor* cursor = m_walks; cursor; cursor = cursor->outer)
    if (cursor->held == link) cursor->held = following;
  std::copy(block.entries.begin() + position + 1, block.entries.begin() + block.count,
            block.entries.begin() + position);
  --block.count;
  if (block.count == 0) {
    EraseBlock(&block);
    return;
  }
  if (link->z == block.minZ) {
    FindMin(block);
    PullUp(&block);
  }
  // A run that shrank so far that it fits into the one before it joins that one.
  Block* previous = block.previous;
  if (!previous || previous->count + block.count > kLongestRun / 2) return;
  for (uint32_t i = 0; i < block.count; ++i) {
    previous->entries[previous->count + i] = block.entries[i];
    block.entries[i].link->block = previous;
  }
  previous->count += block.count;
  if (block.minZ < previous->minZ) {
    previous->minZ = block.minZ;
    PullUp(previous);
  }
  EraseBlock(&block);
}

void ObjectList::SetDepth(Link* link, int32_t z) {
  const int32_t old = link->z;
  link->z = z;
  Block& block = *link->block;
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
  std::copy(block.entries.begin() + half, block.entries.begin() + block.count, second->entries.begin());
  block.count = half;
  for (uint32_t i = 0; i < second->count; ++i) second->entries[i].link->block = second.get();
  FindMin(block);
  PullUp(&block);
  FindMin(*second);
  second->priority = NextPriority();
  InsertRunAfter(&block, second.release());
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
  block.minZ = block.entries[0].link->z;
  for (uint32_t i = 1; i < block.count; ++i) block.minZ = std::min(block.minZ, block.entries[i].link->z);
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
      const Entry entry = block->entries[position];
      cursor.called = entry.link;
      cursor.held = entry.link;
      if (visit(*entry.object)) return true;
      // Unless a call changed the places, the next object is the one beside it.
      if (cursor.held == entry.link) {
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
