// A stage for the submarine ball game's node: the game started with the node as its first node, on
// the content generator's Global and GAME5 databases (written into the test's folder, spoken lines as
// tones, without movies: a test adds the movies it plays), the dialogs' stage for frames, sounds, keys
// and the mouse, a log of the movies asked for, and the game's screen read as a player reads it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../framework/DialogStage.h"
#include "../MovieLog.h"
#include "core/Box3.h"
#include "fixture-content/ContentDatabases.h"
#include "fixture-content/ContentModule.h"
#include "fixture-content/OutputTree.h"
#include "framework/app/GameClock.h"
#include "framework/app/NodeId.h"
#include "framework/clickables/ActiveGameButton.h"
#include "framework/nodes/NodeManager.h"
#include "framework/progress/ActivePlayerData.h"
#include "framework/progress/PlayerData.h"
#include "game5/Game5Node.h"
#include "graphics/scene/SceneObject.h"
#include "platform/win/kernel/Random.h"
#include "platform/win/user/Messages.h"
#include "support/LoggingNode.h"
#include "support/MovieFiles.h"
#include "support/NodeContent.h"
#include "support/SdlMouse.h"

namespace test {

class TestGame5 : private NodeSprites, public Game5Node {};

inline bool IsShownObject(const GenericObject* object) {
  return object && object->GetSceneObject() && object->GetSceneObject()->IsShown();
}

// What a test leaves out of the content the node loads.
struct Leave {
  std::set<std::string> sprites;
  std::set<std::string> objects;
  std::set<std::string> sounds;
  bool objectFile = true;
  // The "banner" of the file as a plain ambient.
  bool plainBanner = false;
};

class Game5Stage : public DialogStage {
protected:
  void SetUp() override {
    DialogStage::SetUp();
    NodeManager::Instance().SetNodeFactoryForTesting(Create);
    ActivePlayerData = PlayerData();
    plat::win::srand(1);
  }

  void TearDown() override {
    m_movies.reset();
    m_game = nullptr;
    DialogStage::TearDown();
  }

  static GameNode* Create(int32_t id) {
    if (id == kNodeTitleScreen || id == kNodeGame5) return new TestGame5;
    return LoggingNode::Create(id);
  }

  void WriteContent(const Leave& leave = Leave()) {
    fixture::DatabaseSpec game5 = fixture::Game5Database();
    game5.m_movies.clear();
    std::erase_if(game5.m_sprites,
                  [&](const fixture::SpriteSpec& s) { return leave.sprites.count(s.m_name) > 0; });
    for (fixture::ObjectFileSpec& file : game5.m_objectFiles) {
      std::erase_if(file.m_objects,
                    [&](const fixture::ObjectSpec& o) { return leave.objects.count(o.m_name) > 0; });
      for (fixture::ObjectSpec& object : file.m_objects) {
        if (leave.plainBanner && object.m_name == "banner") {
          object.m_class = "ambient";
          object.m_properties.clear();
        }
      }
    }
    std::erase_if(game5.m_sounds,
                  [&](const fixture::SoundSpec& o) { return leave.sounds.count(o.m_name) > 0; });
    if (!leave.objectFile) game5.m_objectFiles.clear();
    fixture::DatabaseSpec global = fixture::GlobalDatabase();
    fixture::ContentOptions options;
    options.m_out = "resources";
    options.m_voice = fixture::VoiceKind::kTone;
    fixture::OutputTree tree;
    fixture::Manifest manifest;
    fixture::GenerateContent({global, game5}, options, tree, manifest);
    fixture::WriteTree(tree, "resources", fixture::ContentForm::kDirectory);
  }

  // A short movie of that name, which the player shows and which ends by itself.
  void AddMovie(const std::string& name) {
    WriteMovieFile("movie.tmp", SolidMovie(2, 32, 24, 10));
    m_stage.AddFile(name + ".bik", ReadFile("movie.tmp"));
  }

  // The game with the node as its first node; the movie log listens from the start.
  void StartGame(const std::string& settings = "", const Leave& leave = Leave()) {
    WriteContent(leave);
    WriteFile("Pilo.ini", "[settings]\ngraphics = 0\nwindowed = 1\n" + settings);
    ASSERT_TRUE(m_app.Init(plat::win::GetModuleHandleA(nullptr), nullptr, "", 10));
    m_movies = std::make_unique<MovieLog>();
    Frame();
    m_game = dynamic_cast<TestGame5*>(NodeManager::Instance().GetCurrentNode());
    ASSERT_NE(m_game, nullptr);
  }

  // The introduction's lines, once the speaker's entrance has started them, skipped with the space
  // bar: the level's start.
  void EndIntroduction() {
    ASSERT_TRUE(FramesUntil([&] { return !LinesSince(0).empty(); }));
    m_app.PostCharEvent(GameNode::kSpace);
    Frame();
    ASSERT_EQ(State(), Game5Node::kLevelStart);
  }

  // Past the introduction to the level's start, then to the ball in the pipe once the banner is gone.
  void SkipIntroduction() {
    EndIntroduction();
    ASSERT_TRUE(FramesUntil([&] { return State() == Game5Node::kBallLoaded; }, 400));
  }

  // Frames of ms milliseconds each: longer ones where a test only waits.
  template <typename Condition>
  bool FramesUntil(Condition condition, int limit = 300, uint32_t ms = 10) {
    for (int frame = 0; frame < limit; ++frame) {
      if (condition()) return true;
      Frame(ms);
    }
    return condition();
  }

  // The ball in flight at a point and heading, with the fish's cool-down running so that it stays out
  // of the way unless a test wants it.
  void Fly(int32_t x, int32_t y, int32_t heading, bool fishReady = false) {
    m_game->PlaceBallForTesting({x, y}, heading, Game5Node::kInFlight, fishReady);
  }

  // The fish swims under the pipe and takes the ball there: the aiming starts.
  void TakeBall() {
    test::MoveMouse(700, 450);
    ASSERT_TRUE(FramesUntil([&] { return State() == Game5Node::kAiming; }, 300));
  }

  // A click of the left button on the middle of the object as it stands now, the mouse moved there
  // first as a player's would be; the frame after takes it.
  void ClickOn(const GenericObject* object) {
    ASSERT_NE(object, nullptr);
    Qel::Box3 bounds;
    object->GetWorldBounds(bounds);
    const int x = static_cast<int>((bounds.Min().X() + bounds.Max().X()) / 2);
    const int y = static_cast<int>((bounds.Min().Y() + bounds.Max().Y()) / 2);
    test::MoveMouse(x, y);
    Frame();
    m_app.PostMouseEvent(plat::win::WM_LBUTTONDOWN, x, y);
    m_app.PostMouseEvent(plat::win::WM_LBUTTONUP, x, y);
    Frame();
  }

  // The left button pressed or released where the mouse is; the frame after takes it.
  void Button(bool down, int x, int y) {
    m_app.PostMouseEvent(down ? plat::win::WM_LBUTTONDOWN : plat::win::WM_LBUTTONUP, x, y);
    Frame();
  }

  // The node's objects by their names.
  template <typename T = Ambient>
  T* Object(const std::string& name) const {
    return dynamic_cast<T*>(m_game->FindObject(name.c_str()));
  }
  Ambient* ScoreDigit(int32_t i) const { return Object("gm5ScoreIcon" + std::to_string(i)); }
  Ambient* LevelDigit(int32_t i) const { return Object("gm5levelnumIcon" + std::to_string(i)); }
  Ambient* ChanceIcon(int32_t i) const { return Object("gm5kelpIcon" + std::to_string(i)); }
  Ambient* GoalsIcon() const { return Object("gm5garmoIconlt44"); }
  Ambient* Shark() const { return Object("Gm5Garmo"); }
  Ambient* Pipe() const { return Object("GM5BallPipe"); }
  SpriteObject* Zelka() const { return Object<SpriteObject>("zelka"); }
  ActiveGameButton* BackArrow() const { return Object<ActiveGameButton>("levelsliderdn"); }
  ActiveGameButton* ForwardArrow() const { return Object<ActiveGameButton>("levelsliderup"); }
  GameButton* ExitArrow() const { return Object<GameButton>("GM5next1"); }
  GameButton* HelpButton() const { return Object<GameButton>("GM5HelpBtnK8tm"); }

  int32_t State() const { return m_game->GetStateForTesting(); }

  // The score's digits as shown, a hidden digit as '-'.
  std::string ScoreShown() const {
    std::string shown;
    for (int32_t i = 0; i < 5; ++i) {
      const Ambient* digit = ScoreDigit(i);
      shown += IsShownObject(digit) ? static_cast<char>('0' + digit->GetAnimationId()) : '-';
    }
    return shown;
  }
  int32_t Score() const {
    int32_t score = 0;
    for (const char digit : ScoreShown()) score = score * 10 + (digit == '-' ? 0 : digit - '0');
    return score;
  }
  // The level as its two digits show it.
  int32_t LevelShown() const {
    const Ambient* tens = LevelDigit(0);
    const int32_t high = IsShownObject(tens) ? static_cast<int32_t>(tens->GetAnimationId()) : 0;
    return 10 * high + static_cast<int32_t>(LevelDigit(1)->GetAnimationId());
  }
  // The kelp icons shown whole: the chances left.
  int32_t ChancesShown() const {
    int32_t chances = 0;
    for (int32_t i = 0; i < 3; ++i)
      chances += IsShownObject(ChanceIcon(i)) && ChanceIcon(i)->GetAnimationId() == 0;
    return chances;
  }
  int32_t GoalsLeftShown() const { return static_cast<int32_t>(GoalsIcon()->GetAnimationId()); }

  // The file of the effect that plays last, and how many effects started since the mark: "GM5sfx"
  // plays them all.
  std::string Effect() const { return m_game->GetEffectForTesting(); }
  size_t EffectsStartedSince(size_t mark) const {
    const std::vector<std::string> started = StartedSince(mark);
    return static_cast<size_t>(std::count(started.begin(), started.end(), "GM5sfx"));
  }
  // The node's own lines (not the speaker's) started since the mark, by number, and the last one.
  std::vector<std::string> NodeLinesSince(size_t mark) const {
    std::vector<std::string> lines;
    for (const std::string& started : StartedSince(mark)) {
      if (started.size() == 4 && started[0] >= '0' && started[0] <= '9') lines.push_back(started);
    }
    return lines;
  }
  uint32_t LastLine() const {
    const std::vector<std::string> lines = NodeLinesSince(0);
    return lines.empty() ? 0 : static_cast<uint32_t>(std::stoul(lines.back()));
  }

  GameProgress& Entry() { return ActivePlayerData.games[kNodeGame5]; }

  // One game step: more than 7 ms of game time.
  void Step() { Frame(10); }

  std::unique_ptr<MovieLog> m_movies;
  TestGame5* m_game = nullptr;
};

}  // namespace test
