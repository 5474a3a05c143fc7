// The object list: depth order, names unique without regard to case, the walks of the update and
// the seven input broadcasts, and objects that leave the list while it walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/objects/GenericObject.h"
#include "framework/objects/ObjectList.h"
#include "graphics/sprites/Sprite.h"

namespace {

using Log = std::vector<std::string>;

// An object whose every call is logged as "<name> <call>" and whose answer the test chooses.
class Probe : public GenericObject {
public:
  Probe(const std::string& name, int32_t z, Log& log) : m_log(log) {
    auto sprite = std::make_shared<Qel::Sprite>();
    sprite->SetName(name);
    SetSceneObject(sprite);
    SetZ(z);
  }

  // Runs inside the next calls, before the answer is given.
  std::function<void()> during;
  bool answer = false;

  void Update() override { Call("update"); }
  bool OnLeftButtonDown(const InputEventInfo& input) override {
    return Call("left down", input.position.X());
  }
  bool OnLeftButtonUp(const InputEventInfo& input) override { return Call("left up", input.position.X()); }
  bool OnRightButtonDown(const InputEventInfo& input) override {
    return Call("right down", input.position.X());
  }
  bool OnRightButtonUp(const InputEventInfo& input) override { return Call("right up", input.position.X()); }
  bool OnChar(uint16_t code) override { return Call("char", code); }
  bool OnKeyUp(uint16_t code) override { return Call("key up", code); }
  bool OnKeyDown(uint16_t code) override { return Call("key down", code); }

private:
  bool Call(const std::string& what, int argument = -1) {
    m_log.push_back(std::string(GetName()) + " " + what +
                    (argument >= 0 ? " " + std::to_string(argument) : ""));
    if (during) during();
    return answer;
  }

  Log& m_log;
};

// An object that declares it may be active, and logs the hit test's questions as "<name> active"
// and "<name> hit <x> <y>".
class Spot : public GenericObject {
public:
  Spot(const std::string& name, int32_t z, Log& log) : m_log(log) {
    DeclareMayBeActive();
    auto sprite = std::make_shared<Qel::Sprite>();
    sprite->SetName(name);
    SetSceneObject(sprite);
    SetZ(z);
  }
  bool IsActive() override {
    m_log.push_back(std::string(GetName()) + " active");
    return active;
  }
  bool HitTest(int32_t x, int32_t y) override {
    m_log.push_back(std::string(GetName()) + " hit " + std::to_string(x) + " " + std::to_string(y));
    return hit;
  }
  bool active = true;
  bool hit = true;

private:
  Log& m_log;
};

// An object that answers active without having declared it may be.
class Undeclared : public GenericObject {
public:
  bool IsActive() override { return true; }
  bool HitTest(int32_t, int32_t) override { return true; }
};

class Objects : public testing::Test {
protected:
  Probe& Make(const std::string& name, int32_t z) {
    m_probes.push_back(std::make_unique<Probe>(name, z, log));
    return *m_probes.back();
  }
  Probe& Add(const std::string& name, int32_t z) {
    Probe& probe = Make(name, z);
    list.Insert(&probe);
    return probe;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.GetCount(); ++i) names.emplace_back(list.At(i)->GetName());
    return names;
  }

  static std::string Thrown(const std::function<void()>& call) {
    try {
      call();
    } catch (const char* text) {
      return text;
    }
    return "(nothing thrown)";
  }

  Spot& AddSpot(const std::string& name, int32_t z) {
    m_spots.push_back(std::make_unique<Spot>(name, z, log));
    list.Insert(m_spots.back().get());
    return *m_spots.back();
  }

  Log log;
  ObjectList list;

private:
  std::vector<std::unique_ptr<Probe>> m_probes;
  std::vector<std::unique_ptr<Spot>> m_spots;
};

}  // namespace

TEST_F(Objects, StandInDescendingDepthTheNewestFirstAmongEquals) {
  struct Case {
    std::vector<int32_t> depths;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {{5, 10, 5}, {"o2", "o3", "o1"}},  {{1, 2, 3}, {"o3", "o2", "o1"}},
      {{3, 2, 1}, {"o1", "o2", "o3"}},   {{5, 1, 3, 3, 9, 1}, {"o5", "o1", "o4", "o3", "o6", "o2"}},
      {{-7, 0, -7}, {"o2", "o3", "o1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.depths));
    list.Clear();
    for (size_t i = 0; i < c.depths.size(); ++i) Add("o" + std::to_string(i + 1), c.depths[i]);
    EXPECT_EQ(Names(), c.order);
    EXPECT_EQ(list.GetCount(), static_cast<int32_t>(c.depths.size()));
  }
}

TEST_F(Objects, ANameTakenInAnyCaseIsThrownWithTheNewNameAndTheListStaysAsItWas) {
  Add("PlayButton", 3);
  Add("back", 1);
  for (const char* name : {"PlayButton", "playbutton", "PLAYBUTTON", "Back"}) {
    SCOPED_TRACE(name);
    Probe& again = Make(name, 2);
    EXPECT_EQ(Thrown([&] { list.Insert(&again); }),
              std::string("Error: Object with duplicate name '") + name + "'\n");
    EXPECT_EQ(Names(), std::vector<std::string>({"PlayButton", "back"}));
  }
}

TEST_F(Objects, TheDuplicateTextOfAVeryLongNameIsCutToItsBuffer) {
  const std::string name(5000, 'n');
  Add(name, 0);
  Probe& again = Make(name, 0);
  const std::string text = Thrown([&] { list.Insert(&again); });
  EXPECT_EQ(text.rfind("Error: Object with duplicate name 'nnnn", 0), 0u);
  EXPECT_LT(text.size(), 1024u);
  EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(Objects, AreFoundByNameWithoutRegardToCaseAndByIndex) {
  Probe& a = Add("Alpha", 1);
  Probe& b = Add("beta", 2);
  EXPECT_EQ(list.Find("ALPHA"), &a);
  EXPECT_EQ(list.Find("Beta"), &b);
  EXPECT_EQ(list.Find("gamma"), nullptr);
  EXPECT_EQ(list.Find(nullptr), nullptr);
  EXPECT_EQ(list.At(0), &b);
  EXPECT_EQ(list.At(1), &a);
  EXPECT_EQ(list.At(2), nullptr);
  EXPECT_EQ(list.At(-1), nullptr);

  list.Remove(&b);
  Probe& stranger = Make("stranger", 0);
  list.Remove(&stranger);
  EXPECT_EQ(Names(), std::vector<std::string>({"Alpha"}));
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.At(0), nullptr);
  // The objects outlive the list's links.
  EXPECT_STREQ(a.GetName(), "Alpha");
}

TEST_F(Objects, EachBroadcastReachesItsHandlerInDepthOrderAndStopsAtTheFirstThatTakesIt) {
  InputEventInfo input;
  input.position = Qel::Point2(17, 4);
  struct Case {
    const char* call;
    std::function<bool(ObjectList&)> broadcast;
  };
  const Case cases[] = {
      {"left down 17", [&](ObjectList& l) { return l.BroadcastLeftButtonDown(input); }},
      {"left up 17", [&](ObjectList& l) { return l.BroadcastLeftButtonUp(input); }},
      {"right down 17", [&](ObjectList& l) { return l.BroadcastRightButtonDown(input); }},
      {"right up 17", [&](ObjectList& l) { return l.BroadcastRightButtonUp(input); }},
      {"char 97", [](ObjectList& l) { return l.BroadcastChar(97); }},
      {"key up 38", [](ObjectList& l) { return l.BroadcastKeyUp(38); }},
      {"key down 40", [](ObjectList& l) { return l.BroadcastKeyDown(40); }},
  };
  ObjectList empty;
  Add("low", 1);
  Probe& middle = Add("middle", 5);
  Add("top", 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_FALSE(c.broadcast(empty));

    middle.answer = false;
    log.clear();
    EXPECT_FALSE(c.broadcast(list));
    EXPECT_EQ(log, Log({std::string("top ") + c.call, std::string("middle ") + c.call,
                        std::string("low ") + c.call}));

    middle.answer = true;
    log.clear();
    EXPECT_TRUE(c.broadcast(list));
    EXPECT_EQ(log, Log({std::string("top ") + c.call, std::string("middle ") + c.call}));
  }
}

TEST_F(Objects, TheHitTestAsksOnlyTheObjectsThatMayBeActiveInDepthOrderUpToTheFirstActiveHit) {
  struct Case {
    const char* what;
    // Of the three spots over the inert probes, which are active and which are hit.
    bool active[3];
    bool hit[3];
    const char* found;
    Log asked;
  };
  const Case cases[] = {
      {"the first is active and hit",
       {true, true, true},
       {true, true, true},
       "high",
       {"high active", "high hit 7 9"}},
      {"an inactive one is not hit-tested",
       {false, true, true},
       {true, false, true},
       "low",
       {"high active", "mid active", "mid hit 7 9", "low active", "low hit 7 9"}},
      {"none is active and hit",
       {false, true, false},
       {true, false, true},
       nullptr,
       {"high active", "mid active", "mid hit 7 9", "low active"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.Clear();
    Add("top", 9);
    Spot* spots[] = {&AddSpot("high", 8), &AddSpot("mid", 5), &AddSpot("low", 2)};
    Add("between", 6);
    Add("bottom", 1);
    for (int i = 0; i < 3; ++i) {
      spots[i]->active = c.active[i];
      spots[i]->hit = c.hit[i];
    }
    log.clear();
    GenericObject* found = list.FindActiveAt(7, 9);
    EXPECT_EQ(found ? std::string(found->GetName()) : "(none)", c.found ? c.found : "(none)");
    EXPECT_EQ(log, c.asked);
  }
}

TEST_F(Objects, TheHitTestKeepsCountOfTheObjectsThatMayBeActiveThroughRemovalsAndClears) {
  Add("inert", 3);
  EXPECT_EQ(list.FindActiveAt(0, 0), nullptr);
  Spot& first = AddSpot("first", 2);
  Spot& second = AddSpot("second", 1);
  EXPECT_EQ(list.FindActiveAt(0, 0), &first);
  // Another list that holds the same object counts it apart.
  ObjectList other;
  other.Insert(&second);
  list.Remove(&first);
  EXPECT_EQ(list.FindActiveAt(0, 0), &second);
  list.Remove(&second);
  EXPECT_EQ(list.FindActiveAt(0, 0), nullptr);
  EXPECT_EQ(other.FindActiveAt(0, 0), &second);
  // Removing an object that is not listed counts nothing off.
  list.Remove(&first);
  list.Insert(&second);
  EXPECT_EQ(list.FindActiveAt(0, 0), &second);
  list.Clear();
  Add("inert again", 3);
  EXPECT_EQ(list.FindActiveAt(0, 0), nullptr);
  list.Insert(&first);
  EXPECT_EQ(list.FindActiveAt(0, 0), &first);
  other.Clear();
}

TEST_F(Objects, AnObjectActiveWithoutHavingDeclaredItEndsADebugBuildsHitTest) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is in debug builds only";
#else
  Undeclared undeclared;
  list.Insert(&undeclared);
  // With no declared object listed, and with one that is neither active nor hit.
  EXPECT_DEATH(list.FindActiveAt(0, 0), "active without having declared");
  Spot& spot = AddSpot("spot", -1);
  spot.active = false;
  EXPECT_DEATH(list.FindActiveAt(0, 0), "active without having declared");
  list.Clear();
#endif
}

TEST_F(Objects, AnObjectMayLeaveTheListDuringAWalkAndTheWalkGoesOn) {
  struct Case {
    const char* what;
    // Which object the middle one removes: itself, the one after it, the one before it.
    const char* removed;
    Log calls;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {"itself", "b", {"a update", "b update", "c update", "d update"}, {"a", "c", "d"}},
      {"the next", "c", {"a update", "b update", "d update"}, {"a", "b", "d"}},
      {"the one before", "a", {"a update", "b update", "c update", "d update"}, {"b", "c", "d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.Clear();
    log.clear();
    Probe& a = Add("a", 4);
    Probe& b = Add("b", 3);
    Add("c", 2);
    Add("d", 1);
    b.during = [this, &c] { list.Remove(list.Find(c.removed)); };
    list.UpdateAll();
    EXPECT_EQ(log, c.calls);
    EXPECT_EQ(Names(), c.left);
    // The walk is over: later removals find no walk to move on.
    a.during = nullptr;
    list.UpdateAll();
  }
}

TEST_F(Objects, AnObjectThatRemovesItselfOrTheNextDuringABroadcastHandsTheInputOn) {
  Probe& first = Add("first", 2);
  Probe& second = Add("second", 1);
  first.during = [&] { list.Remove(&first); };
  second.answer = true;
  EXPECT_TRUE(list.BroadcastChar(32));
  EXPECT_EQ(log, Log({"first char 32", "second char 32"}));
  EXPECT_EQ(Names(), std::vector<std::string>({"second"}));

  // One that removes the object after it passes the input past that one.
  log.clear();
  Probe& third = Add("third", 0);
  Add("fourth", -1);
  second.answer = false;
  second.during = [&] { list.Remove(&third); };
  EXPECT_FALSE(list.BroadcastKeyUp(9));
  EXPECT_EQ(log, Log({"second key up 9", "fourth key up 9"}));
  list.Remove(list.Find("fourth"));

  // Removing the last object, and the only one, ends the walk cleanly.
  log.clear();
  second.answer = false;
  second.during = [&] { list.Remove(&second); };
  EXPECT_FALSE(list.BroadcastKeyDown(13));
  EXPECT_EQ(log, Log({"second key down 13"}));
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(Objects, AListClearedDuringAWalkEndsTheWalk) {
  Probe& first = Add("first", 2);
  Add("second", 1);
  first.during = [&] { list.Clear(); };
  list.UpdateAll();
  EXPECT_EQ(log, Log({"first update"}));
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(Objects, AnObjectListedDuringAWalkIsCalledOnlyWhenItStandsBehindTheNextObject) {
  struct Case {
    const char* where;
    int32_t depth;
    Log calls;
  };
  // "b" lists "new" while it is called; "c" was to follow it.
  const Case cases[] = {
      {"in front of the walk", 9, {"a update", "b update", "c update", "d update"}},
      {"between the called and the next", 3, {"a update", "b update", "c update", "d update"}},
      {"behind the next", 1, {"a update", "b update", "c update", "new update", "d update"}},
      {"at the end", -5, {"a update", "b update", "c update", "d update", "new update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    list.Clear();
    log.clear();
    Add("a", 8);
    Probe& b = Add("b", 4);
    Add("c", 2);
    Add("d", 0);
    Probe& added = Make("new", c.depth);
    b.during = [this, &added] {
      if (!list.Find("new")) list.Insert(&added);
    };
    list.UpdateAll();
    EXPECT_EQ(log, c.calls);
  }
}

TEST_F(Objects, AWalkInsideACallKeepsItsOwnPlaceAndTheOuterWalkGoesOn) {
  Probe& a = Add("a", 3);
  Add("b", 2);
  Add("c", 1);
  // The inner broadcast takes "b" out, the object the update was to call next.
  a.during = [this] {
    if (!list.Find("b")) return;
    list.Remove(list.Find("b"));
    list.BroadcastChar(65);
  };
  list.UpdateAll();
  EXPECT_EQ(log, Log({"a update", "a char 65", "c char 65", "c update"}));
}

TEST_F(Objects, ACallThatThrowsLeavesNoWalkBehind) {
  Probe& a = Add("a", 2);
  Probe& b = Add("b", 1);
  a.during = [] { throw "stop"; };
  EXPECT_EQ(Thrown([this] { list.UpdateAll(); }), "stop");
  a.during = nullptr;
  // A removal after the walk is over moves no walk's place on.
  list.Remove(&b);
  log.clear();
  list.UpdateAll();
  EXPECT_EQ(log, Log({"a update"}));
}

// Hundreds of objects, so that the walks cross many runs, whose calls take out and list others
// while the walk goes on, against the rule followed over a plain vector: the walk goes on with the
// object that followed the called one before the call, wherever it stands now.
TEST_F(Objects, AWalkThatListsAndRemovesAcrossManyRunsCallsAsTheRuleSays) {
  constexpr int kObjects = 600;
  uint32_t seed = 777;
  const auto next = [&seed](uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  // While the rule is worked out, only the vector changes.
  bool modelOnly = false;
  std::vector<Probe*> model;
  Probe* held = nullptr;
  std::vector<Probe*> spare;
  const auto removeBoth = [&](Probe* probe) {
    const auto at = std::find(model.begin(), model.end(), probe);
    if (at == model.end()) return;
    if (held == probe) held = at + 1 == model.end() ? nullptr : *(at + 1);
    model.erase(at);
    if (!modelOnly) list.Remove(probe);
  };
  const auto insertBoth = [&](Probe* probe) {
    auto at = model.begin();
    while (at != model.end() && (*at)->GetZ() > probe->GetZ()) ++at;
    model.insert(at, probe);
    if (!modelOnly) list.Insert(probe);
  };
  const auto act = [&](Probe* probe) {
    switch (next(6)) {
      case 0:
        removeBoth(probe);
        break;
      case 1:
        if (!model.empty()) removeBoth(model[next(static_cast<uint32_t>(model.size()))]);
        break;
      case 2:
        if (!spare.empty()) {
          Probe* listed = spare.back();
          spare.pop_back();
          listed->SetZ(static_cast<int32_t>(next(30)));
          insertBoth(listed);
        }
        break;
      default:
        break;
    }
  };
  for (int i = 0; i < kObjects; ++i) {
    Probe& probe = Make("p" + std::to_string(i), static_cast<int32_t>(next(30)));
    probe.during = [&act, &probe] { act(&probe); };
    if (i % 4 == 0)
      spare.push_back(&probe);
    else
      insertBoth(&probe);
  }

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // What the rule calls, worked out first from the same random choices.
    const uint32_t start = seed;
    const std::vector<Probe*> before = model;
    const std::vector<Probe*> spareBefore = spare;
    Log expected;
    modelOnly = true;
    for (Probe* probe = model.empty() ? nullptr : model.front(); probe; probe = held) {
      const auto at = std::find(model.begin(), model.end(), probe);
      held = at + 1 == model.end() ? nullptr : *(at + 1);
      expected.push_back(std::string(probe->GetName()) + " update");
      probe->during();
    }
    modelOnly = false;
    model = before;
    spare = spareBefore;
    seed = start;

    log.clear();
    list.UpdateAll();
    EXPECT_EQ(log, expected);
    ASSERT_EQ(list.GetCount(), static_cast<int32_t>(model.size()));
    for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(list.At(static_cast<int32_t>(i)), model[i]) << i;
  }
}

namespace {

// Where a new object of the depth given stands: in front of the first, from the head, whose depth
// the list holds as equal or smaller. Shows which depths of its objects a list has learnt.
int32_t PlaceOfNew(ObjectList& list, int32_t z, Log& log) {
  Probe probe("new", z, log);
  list.Insert(&probe);
  int32_t place = 0;
  while (list.At(place) != &probe) ++place;
  list.Remove(&probe);
  return place;
}

}  // namespace

// An object held by three lists at once: whichever of them lets it go first (by a removal, a clear
// or its own end), the other two still learn its depth changes and can take it out.
TEST_F(Objects, EachListThatHoldsAnObjectLearnsItsDepthWhateverTheOthersLetGo) {
  enum class How { Remove, Clear, Destroy };
  struct Case {
    const char* what;
    // Which list lets go (0 joined first, 2 last), and how.
    int which;
    How how;
  };
  const Case cases[] = {
      {"the first removes it", 0, How::Remove},         {"the middle one removes it", 1, How::Remove},
      {"the last removes it", 2, How::Remove},          {"the first is cleared", 0, How::Clear},
      {"the middle one is cleared", 1, How::Clear},     {"the last is destroyed", 2, How::Destroy},
      {"the middle one is destroyed", 1, How::Destroy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::unique_ptr<ObjectList>> lists;
    Probe& moving = Make(std::string("moving ") + c.what, 10);
    Probe& marker = Make(std::string("marker ") + c.what, 5);
    for (int i = 0; i < 3; ++i) {
      lists.push_back(std::make_unique<ObjectList>());
      lists.back()->Insert(&moving);
      lists.back()->Insert(&marker);
    }
    ObjectList& gone = *lists[static_cast<size_t>(c.which)];
    if (c.how == How::Remove) gone.Remove(&moving);
    if (c.how == How::Clear) gone.Clear();
    if (c.how == How::Destroy) lists[static_cast<size_t>(c.which)].reset();

    // Held at 10 in front of the marker at 5, the object drops to 0: a new object at 3 then goes
    // in front of it, not behind the marker.
    moving.SetZ(0);
    for (int i = 0; i < 3; ++i) {
      if (i == c.which) continue;
      SCOPED_TRACE(i);
      ObjectList& holder = *lists[static_cast<size_t>(i)];
      EXPECT_EQ(PlaceOfNew(holder, 3, log), 0);
      holder.Remove(&moving);
      EXPECT_EQ(holder.GetCount(), 1);
      EXPECT_EQ(holder.Find(moving.GetName()), nullptr);
    }
    if (lists[static_cast<size_t>(c.which)]) {
      EXPECT_EQ(gone.Find(moving.GetName()), nullptr);
    }
  }
}

// The lists outlive an object destroyed while listed (they are cleared when the node ends): they
// let it go without reading it, and another object made later at the same address is not taken
// for it, neither by a removal nor by its depth changes.
TEST_F(Objects, AnObjectDestroyedWhileListedLeavesNoTieToItsAddress) {
  alignas(Probe) unsigned char storage[sizeof(Probe)];
  Probe* old = new (storage) Probe("old", 5, log);
  ObjectList other;
  list.Insert(old);
  other.Insert(old);
  Add("a", 3);
  old->~Probe();

  Probe* fresh = new (storage) Probe("fresh", 0, log);
  ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(old));
  // Were the old listing taken for the new object, it would now stand at 1, and a new object at 4
  // would go in front of it; and the removal would take it out.
  fresh->SetZ(1);
  list.Remove(fresh);
  other.Remove(fresh);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(other.GetCount(), 1);
  EXPECT_EQ(PlaceOfNew(list, 4, log), 1);
  EXPECT_EQ(PlaceOfNew(other, 4, log), 1);

  // The new object joins and leaves the lists on its own account.
  list.Insert(fresh);
  other.Insert(fresh);
  EXPECT_EQ(list.GetCount(), 3);
  list.Clear();
  other.Remove(fresh);
  EXPECT_EQ(other.GetCount(), 1);
  other.Clear();
  list.Insert(fresh);
  fresh->SetZ(2);
  EXPECT_EQ(list.GetCount(), 1);
  list.Remove(fresh);
  fresh->~Probe();
}

// Thousands of objects listed, moved in depth while listed (as definition files set depths after the
// header has listed an object), taken out and listed again, against the rule followed step by step
// over a plain vector: a new object goes in front of the first, from the head, whose depth is now
// equal or smaller. Names stay unique without regard to case throughout.
TEST_F(Objects, ALargeListKeepsTheDepthRuleThroughDepthChangesAndRemovals) {
  constexpr int kObjects = 3000;
  std::vector<Probe*> model;
  const auto place = [&model](Probe* probe) {
    auto at = model.begin();
    while (at != model.end() && (*at)->GetZ() > probe->GetZ()) ++at;
    model.insert(at, probe);
  };
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(list.GetCount(), static_cast<int32_t>(model.size()));
    for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(list.At(static_cast<int32_t>(i)), model[i]) << i;
    EXPECT_EQ(list.At(static_cast<int32_t>(model.size())), nullptr);
    // The walks follow the same order as the index.
    log.clear();
    list.UpdateAll();
    ASSERT_EQ(log.size(), model.size());
    for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(log[i], std::string(model[i]->GetName()) + " update");
  };

  std::vector<Probe*> made;
  uint32_t seed = 12345;
  const auto next = [&seed](uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  for (int i = 0; i < kObjects; ++i) {
    // Listed at a class's depth, then given the file's depth: few distinct depths, so ties abound.
    Probe& probe = Add("Obj" + std::to_string(i), static_cast<int32_t>(next(3)));
    place(&probe);
    if (next(4) != 0) probe.SetZ(static_cast<int32_t>(next(40)) - 10);
    made.push_back(&probe);
    // Now and then an object listed long ago moves too.
    if (next(16) == 0)
      made[next(static_cast<uint32_t>(made.size()))]->SetPositionAndZ(0, 0, static_cast<int32_t>(next(40)));
  }
  check("after listing");

  for (int round = 0; round < kObjects / 2; ++round) {
    Probe* probe = model[next(static_cast<uint32_t>(model.size()))];
    list.Remove(probe);
    std::erase(model, probe);
    if (round % 3 == 0) {
      probe->SetZ(static_cast<int32_t>(next(50)) - 20);
      list.Insert(probe);
      place(probe);
    }
  }
  check("after removals");

  for (Probe* probe : made) {
    SCOPED_TRACE(probe->GetName());
    std::string other = probe->GetName();
    for (char& c : other) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool listed = std::find(model.begin(), model.end(), probe) != model.end();
    EXPECT_EQ(list.Find(other.c_str()), listed ? probe : nullptr);
    if (!listed) continue;
    Probe& again = Make(other, 0);
    EXPECT_EQ(Thrown([&] { list.Insert(&again); }), "Error: Object with duplicate name '" + other + "'\n");
  }
  check("after refused duplicates");

  list.Clear();
  model.clear();
  for (Probe* probe : made) {
    list.Insert(probe);
    place(probe);
  }
  check("listed again after a clear");
}
