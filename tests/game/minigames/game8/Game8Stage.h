// A stage for the shell game: the game started on the generated content set (or on a hard-linked copy
// of it that a test may damage), the shell game entered as node 14 with every other node a logging
// one, the hand-moved clock and mixer of the dialogs' stage, a seeded generator, and a player's
// moves: the opening cut short, guesses on the shells, answers cut short.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../ContentSetStage.h"
#include "core/Box3.h"
#include "framework/app/MoviePlayer.h"
#include "framework/app/NodeId.h"
#include "framework/clickables/Clickable.h"
#include "framework/clickables/GameButton.h"
#include "framework/nodes/LevelBanner.h"
#include "framework/nodes/NodeManager.h"
#include "framework/objects/NumericDisplay.h"
#include "framework/objects/SpriteObject.h"
#include "framework/progress/ActivePlayerData.h"
#include "framework/progress/PlayerData.h"
#include "frontend/SpeechQueue.h"
#include "game8/Game8Node.h"
#include "game8/GameShell.h"
#include "graphics/scene/SceneObject.h"
#include "platform/win/kernel/Random.h"
#include "support/LoggingNode.h"
#include "support/RandomSeeds.h"
#include "support/TempDir.h"

namespace test {

inline bool Shown(const GenericObject* object) {
  return object && object->GetSceneObject() && object->GetSceneObject()->IsVisible();
}

class Game8Stage : public ContentSetStage<Game8Node, kNodeGame8> {
protected:
  using State = Game8Node::State;

  void SetUp() override {
    ContentSetStage::SetUp();
    plat::win::srand(1);
  }

  void WriteProgression(const std::string& lines) { ReplaceContent("GAME8", "SG_progression.txt", lines); }

  Clickable* ShellObject(int index) const {
    return dynamic_cast<Clickable*>(m_game->GetShell(index)->GetObject());
  }
  bool ShellsEnabled() const {
    for (int i = 0; i < Game8Node::kShellCount; ++i) {
      if (!ShellObject(i)->IsEnabled()) return false;
    }
    return true;
  }
  bool Waiting() const { return m_game->GetState() == Game8Node::kWaiting && ShellsEnabled(); }
  bool Speaking() const { return m_game->GetSpeechQueue() && m_game->GetSpeechQueue()->IsPlaying(); }

  // The room's objects by their names in the object file.
  SpriteObject* Blenny() const { return dynamic_cast<SpriteObject*>(m_game->FindObject("blenny")); }
  LevelBanner* Banner() const { return dynamic_cast<LevelBanner*>(m_game->FindObject("banner")); }
  GameButton* DownButton() const { return dynamic_cast<GameButton*>(m_game->FindObject("LevelButton_0")); }
  GameButton* UpButton() const { return dynamic_cast<GameButton*>(m_game->FindObject("LevelButton_1")); }
  bool BannerShows() const { return Banner()->GetAnimationId() != 0; }
  // The wins of the level as the check boxes show them after a frame.
  int Wins() const {
    int wins = 0;
    for (int i = 0; i < Game8Node::kCheckBoxCount; ++i) {
      const auto* box =
          dynamic_cast<SpriteObject*>(m_game->FindObject(("CheckBox_" + std::to_string(i)).c_str()));
      if (box && box->GetAnimationId() == 1) ++wins;
    }
    return wins;
  }

  // The yays and boos started since the mark, in order.
  std::vector<std::string> YaysAndBoosSince(size_t mark) const {
    std::vector<std::string> sounds;
    for (const std::string& name : StartedSince(mark)) {
      if (name.rfind("yay_sound", 0) == 0 || name.rfind("boo_sound", 0) == 0) sounds.push_back(name);
    }
    return sounds;
  }

  // The opening, cut short by space once it speaks; then the banner, the reveal and the swaps until
  // the shells wait for a guess.
  void ReachWaiting() {
    ASSERT_TRUE(FramesUntil([&] { return Speaking() || Waiting(); }));
    if (Speaking()) m_app.PostCharEvent(' ');
    ASSERT_TRUE(FramesUntil([&] { return Waiting(); }));
  }
  void StartAndWait() {
    StartGame();
    ReachWaiting();
  }

  int BlennyIndex() const {
    for (int i = 0; i < Game8Node::kShellCount; ++i) {
      if (m_game->GetShell(i)->HasBlenny()) return i;
    }
    return -1;
  }
  int OtherIndex() const { return (BlennyIndex() + 1) % Game8Node::kShellCount; }

  // A press and release over the middle of the object's picture (the side shells' pictures stand off
  // their object's place); the click reaches the node in that frame.
  void ClickObject(const GenericObject* object) {
    Qel::Box3 bounds;
    object->GetWorldBounds(bounds);
    const int x = static_cast<int>((bounds.Min().X() + bounds.Max().X()) / 2);
    const int y = static_cast<int>((bounds.Min().Y() + bounds.Max().Y()) / 2);
    MoveTo(x, y);
    Click(x, y);
    Frame();
  }
  void ClickShell(int index) { ClickObject(m_game->GetShell(index)->GetObject()); }
  // The level buttons clicked until the level is that one, each change played to the waiting shells.
  void StepToLevel(int32_t level) {
    while (m_game->GetLevel() != level) {
      const int32_t before = m_game->GetLevel();
      ClickObject(before < level ? UpButton() : DownButton());
      ASSERT_NE(m_game->GetLevel(), before) << "the button took no click";
      ASSERT_TRUE(FramesUntil([&] { return Waiting(); }));
    }
  }
  // The answer to a guess, cut short by space; then frames until the next turn waits (or the level's
  // end leads elsewhere: the condition given).
  template <typename Condition>
  void AnswerUntil(Condition condition) {
    ASSERT_TRUE(FramesUntil([&] { return m_game->GetState() != Game8Node::kSpeech || Speaking(); }));
    if (Speaking()) m_app.PostCharEvent(' ');
    ASSERT_TRUE(FramesUntil(condition));
  }
  // The fifth right guess of the level, its answer cut short; then frames until the turn start has
  // chosen the prize (its movie plays) or the level-up (the check boxes clear).
  void CompleteLevel() {
    while (Wins() < 4) RightGuess();
    ClickShell(BlennyIndex());
    Frame();
    EXPECT_EQ(Wins(), 5) << "the fifth win completes the level";
    AnswerUntil([&] { return Wins() == 0 || MoviePlayer::Instance().IsPlaying(); });
  }
  void RightGuess() {
    ClickShell(BlennyIndex());
    AnswerUntil([&] { return Waiting(); });
  }
  void WrongGuess() {
    ClickShell(OtherIndex());
    AnswerUntil([&] { return Waiting(); });
  }
};

}  // namespace test
