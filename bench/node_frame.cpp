// One frame of a game node with 50, 200 and 3,200 objects, 10 timers and a heads-up display (its
// update, its always-update and 20 routed mouse buttons) against the object list's own update and
// the same 20 broadcasts over the same objects, in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Interleaved.h"
#include "RatioReporter.h"
#include "WorkFolder.h"
#include "framework/app/GameEvents.h"
#include "framework/app/InputEventInfo.h"
#include "framework/app/MainApp.h"
#include "framework/nodes/GameNode.h"
#include "framework/nodes/GameTimer.h"
#include "framework/nodes/Hud.h"
#include "framework/objects/GenericObject.h"
#include "graphics/scene/SceneObjectGroup.h"
#include "support/NodeContent.h"
#include "support/ObjectStage.h"

namespace {

constexpr int kSizes[] = {50, 200, 3200};
constexpr int kTimers = 10;
constexpr int kMouseEvents = 20;

// A named game object that takes no input: every broadcast runs over the whole list.
class Plain : public GenericObject {
public:
  explicit Plain(int index) {
    auto group = std::make_shared<Qel::SceneObjectGroup>();
    group->SetName("plain" + std::to_string(index));
    SetSceneObject(group);
    SetZ(index);
  }
  // Counted on both sides, so that each run shows that every broadcast reached every object.
  bool OnLeftButtonDown(const InputEventInfo&) override {
    ++offers;
    return false;
  }
  bool OnLeftButtonUp(const InputEventInfo&) override {
    ++offers;
    return false;
  }
  static inline int64_t offers = 0;
};

// A node of count objects, and the same objects in a list of their own for the reference.
struct Scene {
  explicit Scene(int objectCount) : count(objectCount) {
    node = std::make_unique<GameNode>();
    node->Activate();
    for (int i = 0; i < count; ++i) {
      objects.push_back(std::make_unique<Plain>(i));
      node->AddObject(objects.back().get());
    }
    for (int i = 0; i < kTimers; ++i)
      node->AddTimer(("timer" + std::to_string(i)).c_str(), 3600000)->Start(0);
    hud = std::make_unique<Hud>("bench");
    node->ShowHud(hud.get());
    for (const std::unique_ptr<Plain>& object : objects) list.Insert(object.get());
  }
  ~Scene() {
    node->HideHud(hud.get());
    for (const std::unique_ptr<Plain>& object : objects) node->RemoveObject(object.get());
    node->Deactivate();
    node.reset();
    list.Clear();
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int count;
  // Its own mouse handlers do nothing, so that only the routing is measured.
  std::unique_ptr<GameNode> node;
  std::unique_ptr<Hud> hud;
  std::vector<std::unique_ptr<Plain>> objects;
  ObjectList list;
};

struct Setup {
  // Entered first and left last: the stage writes its settings into the working folder.
  bench::WorkFolder folder;

  Setup() {
    stage = std::make_unique<test::ObjectStage>();
    if (!stage->IsReady()) std::abort();
    test::ProvideNodeSprites();
    input.position.Set(400, 300);
    input.button = 1;
  }
  ~Setup() {
    scene.reset();
    stage.reset();
  }
  // One node at a time, since each takes the mouse cursor into its scene: the pairs run interleaved,
  // so a size's scene is made again whenever another size ran in between.
  Scene& SceneOf(int count) {
    if (!scene || scene->count != count) {
      scene.reset();
      scene = std::make_unique<Scene>(count);
    }
    return *scene;
  }
  std::unique_ptr<test::ObjectStage> stage;
  std::unique_ptr<Scene> scene;
  InputEventInfo input;
};

Setup& Get() {
  static Setup* setup = new Setup;
  return *setup;
}

void Report(benchmark::State& state, const Scene& scene) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.counters["offers_per_object"] =
      static_cast<double>(Plain::offers) / static_cast<double>(state.iterations()) / scene.count;
}

void NodeFrame(benchmark::State& state) {
  Setup& s = Get();
  Scene& scene = s.SceneOf(static_cast<int>(state.range(0)));
  Plain::offers = 0;
  for (auto _ : state) {
    scene.node->Update();
    scene.node->UpdateAlways();
    for (int i = 0; i < kMouseEvents; ++i)
      scene.node->HandleEvent(kEventInput, i % 2 ? EventId::MouseUp : EventId::MouseDown, &s.input);
  }
  Report(state, scene);
}

void ObjectListFrame(benchmark::State& state) {
  Setup& s = Get();
  Scene& scene = s.SceneOf(static_cast<int>(state.range(0)));
  Plain::offers = 0;
  for (auto _ : state) {
    scene.list.UpdateAll();
    for (int i = 0; i < kMouseEvents; ++i) {
      if (i % 2)
        benchmark::DoNotOptimize(scene.list.BroadcastLeftButtonUp(s.input));
      else
        benchmark::DoNotOptimize(scene.list.BroadcastLeftButtonDown(s.input));
    }
  }
  Report(state, scene);
}

}  // namespace

int main(int argc, char** argv) {
  // Headless: the stage opens the display on SDL's dummy driver.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Each size under a name of its own, so that the ratios below pair the sizes they name. Goal: a
  // node frame takes at most about 5 % more time than the bare list, so its speed is at least 0.95 of
  // the list's, at every size.
  std::vector<std::string> names;
  std::vector<bench::Ratio> ratios;
  for (const int count : kSizes) {
    names.push_back("NodeFrame" + std::to_string(count));
    names.push_back("ObjectListFrame" + std::to_string(count));
  }
  for (size_t i = 0; i < names.size(); i += 2) {
    const int count = kSizes[i / 2];
    benchmark::RegisterBenchmark(names[i].c_str(), NodeFrame)
        ->Arg(count)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.5)
        ->Repetitions(5);
    benchmark::RegisterBenchmark(names[i + 1].c_str(), ObjectListFrame)
        ->Arg(count)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.5)
        ->Repetitions(5);
    ratios.push_back({names[i].c_str(), names[i + 1].c_str(), 0.95});
  }
  bench::RatioReporter reporter("items_per_second", ratios);
  const int status = bench::RunInterleaved(argc, argv, &reporter);
  delete &Get();
  return status;
}
