// Listing the objects of a large object-definition file as a node does (each listed at its class's
// depth and given its own depth after, then listed again in the node by index and name, then taken
// out), against the same two listings done with plain vectors: each with a set of its folded names
// (the least that the duplicate rule costs) and sorted by depth as the list orders them (deepest
// first, the newest first among equals), in the same run; and the cost per object at 64,000 objects
// against that at 1,000, which stays flat while the listing is linear. Beside it, without a goal, the
// same ratio for the objects' own part of the listing alone (each name read as a list reads it when
// it lists the object, the depth set, the name asked for by the node), in the order the listing
// touches them: what the objects' memory alone makes a large file cost, which no list can avoid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "Interleaved.h"
#include "RatioReporter.h"
#include "framework/objects/GenericObject.h"
#include "framework/objects/ObjectList.h"
#include "graphics/scene/SceneObjectGroup.h"
#include "platform/win/kernel/AsciiCase.h"

namespace {

class Plain : public GenericObject {
public:
  explicit Plain(int index) {
    auto group = std::make_shared<Qel::SceneObjectGroup>();
    group->SetName("Object" + std::to_string(index));
    SetSceneObject(group);
  }
};

// A file's depths: runs of equal depth among scattered ones, as layered scenery gives.
int32_t DepthOf(int index) {
  return index % 7 == 0 ? 100 + index % 13 : (index * 37) % 500;
}

std::vector<std::unique_ptr<Plain>>& Objects(int count) {
  static std::vector<std::unique_ptr<Plain>> objects;
  while (static_cast<int>(objects.size()) < count)
    objects.push_back(std::make_unique<Plain>(static_cast<int>(objects.size())));
  return objects;
}

void ResetDepths(std::vector<std::unique_ptr<Plain>>& objects, int count) {
  for (int i = 0; i < count; ++i) objects[static_cast<size_t>(i)]->SetZ(0);
}

void ObjectListLoad(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Plain>>& objects = Objects(count);
  for (auto _ : state) {
    state.PauseTiming();
    ResetDepths(objects, count);
    state.ResumeTiming();
    ObjectList loaded;
    for (int i = 0; i < count; ++i) {
      Plain* object = objects[static_cast<size_t>(i)].get();
      loaded.Insert(object);
      object->SetZ(DepthOf(i));
    }
    ObjectList node;
    for (int32_t i = 0; GenericObject* object = loaded.At(i); ++i) {
      if (node.Find(object->GetName()) == object) continue;
      node.Insert(object);
    }
    while (GenericObject* object = loaded.At(0)) {
      loaded.Remove(object);
      node.Remove(object);
    }
    benchmark::DoNotOptimize(node.GetCount());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

// The order the node lists the objects in: the order the first listing leaves them in, once their
// depths are set.
const std::vector<GenericObject*>& ListedOrder(int count) {
  static std::vector<GenericObject*> order;
  order.clear();
  std::vector<std::unique_ptr<Plain>>& objects = Objects(count);
  ResetDepths(objects, count);
  ObjectList loaded;
  for (int i = 0; i < count; ++i) {
    Plain* object = objects[static_cast<size_t>(i)].get();
    loaded.Insert(object);
    object->SetZ(DepthOf(i));
  }
  for (int32_t i = 0; GenericObject* object = loaded.At(i); ++i) order.push_back(object);
  return order;
}

size_t NameLength(const GenericObject& object) {
  return std::strlen(object.GetName());
}

// What ObjectListLoad asks of the objects themselves, in its order and as often: the name read when
// each is listed, its depth set, then in the node's order the name looked up and read again to list
// it there.
void ObjectTouches(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Plain>>& objects = Objects(count);
  const std::vector<GenericObject*>& order = ListedOrder(count);
  for (auto _ : state) {
    state.PauseTiming();
    ResetDepths(objects, count);
    state.ResumeTiming();
    size_t read = 0;
    for (int i = 0; i < count; ++i) {
      Plain* object = objects[static_cast<size_t>(i)].get();
      read += NameLength(*object);
      object->SetZ(DepthOf(i));
    }
    for (GenericObject* object : order) {
      read += NameLength(*object);
      read += NameLength(*object);
    }
    benchmark::DoNotOptimize(read);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

// Deepest first and, among equal depths, the object listed last first, as the list places them.
void SortAsTheListDoes(std::vector<GenericObject*>& objects) {
  std::reverse(objects.begin(), objects.end());
  std::stable_sort(objects.begin(), objects.end(),
                   [](const GenericObject* a, const GenericObject* b) { return a->GetZ() > b->GetZ(); });
}

void VectorSortWithNames(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Plain>>& objects = Objects(count);
  for (auto _ : state) {
    state.PauseTiming();
    ResetDepths(objects, count);
    state.ResumeTiming();
    std::vector<GenericObject*> loaded;
    std::unordered_set<std::string> loadedNames;
    for (int i = 0; i < count; ++i) {
      Plain* object = objects[static_cast<size_t>(i)].get();
      if (!loadedNames.insert(plat::AsciiLower(object->GetName())).second) std::abort();
      loaded.push_back(object);
      object->SetZ(DepthOf(i));
    }
    SortAsTheListDoes(loaded);
    std::vector<GenericObject*> node;
    std::unordered_set<std::string> nodeNames;
    for (GenericObject* object : loaded) {
      if (!nodeNames.insert(plat::AsciiLower(object->GetName())).second) continue;
      node.push_back(object);
    }
    SortAsTheListDoes(node);
    benchmark::DoNotOptimize(node.data());
    loaded.clear();
    node.clear();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

}  // namespace

int main(int argc, char** argv) {
  // Each size under a name of its own, so that the ratios below pair the sizes they name.
  for (const int count : {1000, 4000, 16000, 64000}) {
    const std::string size = std::to_string(count);
    benchmark::RegisterBenchmark(("ObjectListLoad" + size).c_str(), ObjectListLoad)
        ->Arg(count)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3);
    benchmark::RegisterBenchmark(("VectorSortWithNames" + size).c_str(), VectorSortWithNames)
        ->Arg(count)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3);
    benchmark::RegisterBenchmark(("ObjectTouches" + size).c_str(), ObjectTouches)
        ->Arg(count)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3);
  }
  // Goals: listing 16,000 objects twice over in depth order, with their names and index, stays within
  // 20 times the vectors' time (a speed of at least 0.05 of theirs): tens of milliseconds, where a
  // walk per object took seconds. An object costs at most 1.3 times as much among 64,000 as among
  // 1,000 (a speed per object of at least 0.77 of the small file's).
  bench::RatioReporter reporter("items_per_second",
                                {{"ObjectListLoad16000", "VectorSortWithNames16000", 0.05},
                                 {"ObjectListLoad64000", "ObjectListLoad1000", 0.77},
                                 {"VectorSortWithNames64000", "VectorSortWithNames1000", 0},
                                 {"ObjectTouches64000", "ObjectTouches1000", 0}});
  const int status = bench::RunInterleaved(argc, argv, &reporter);
  Objects(0).clear();
  return status;
}
