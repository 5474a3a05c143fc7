// A stage for the memory game: the game started on the generated content set (or on a hard-linked
// copy of it that a test may damage), the memory game entered as node 15 with every other node a
// logging one, the hand-moved clock and mixer of the dialogs' stage, and the moves of a player.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "../ContentSetStage.h"
#include "framework/app/NodeId.h"
#include "framework/clickables/GameButton.h"
#include "framework/nodes/GameTimer.h"
#include "framework/nodes/LevelBanner.h"
#include "framework/nodes/NodeManager.h"
#include "framework/progress/ActivePlayerData.h"
#include "framework/progress/PlayerData.h"
#include "game9/Game9Cards.h"
#include "game9/Game9Displays.h"
#include "game9/Game9Node.h"
#include "graphics/scene/SceneObject.h"
#include "platform/win/kernel/Random.h"
#include "sound/SoundEvents.h"
#include "support/LoggingNode.h"
#include "support/RandomSeeds.h"
#include "support/TempDir.h"

namespace test {

inline bool Shown(const GenericObject* object) {
  return object && object->GetSceneObject() && object->GetSceneObject()->IsVisible();
}

class Game9Stage : public ContentSetStage<Game9Node, kNodeGame9> {
protected:
  using Card = Game9Node::Cards;
  using Sand = Game9Node::SandBackgrounds;

  // The room's objects by their names.
  template <typename T = SpriteObject>
  T* Object(const std::string& name) const {
    return dynamic_cast<T*>(m_game->FindObject(name.c_str()));
  }
  SpriteObject* Guide() const { return Object("Zelka"); }
  SpriteObject* GuideHead() const { return Object("Zelka_head"); }
  LevelBanner* Banner() const { return Object<LevelBanner>("banner"); }
  GameButton* LeftArrow() const { return Object<GameButton>("Sliderleft"); }
  GameButton* RightArrow() const { return Object<GameButton>("Sliderright"); }
  GameButton* ExitButton() const { return Object<GameButton>("exit1"); }
  bool BannerShows() const { return Banner()->GetAnimationId() != LevelBanner::kAnimationIdle; }

  // The cards of the board in the order they were made (the numbers of their names).
  std::vector<Card*> Cards() const {
    std::vector<Card*> cards;
    for (int i = 0; i < Game9Node::kHardPlaceCount; ++i) {
      if (Card* card = Object<Card>("Card" + std::to_string(i))) cards.push_back(card);
    }
    return cards;
  }
  Sand* SandPicture(int index) const { return Object<Sand>("SandBackground" + std::to_string(index)); }
  // The cards on the board: the vanished ones are parked off it.
  int32_t CardsOnBoard() const {
    const std::vector<Card*> cards = Cards();
    return static_cast<int32_t>(std::count_if(
        cards.begin(), cards.end(), [](const Card* card) { return card->GetX() != Game9Node::kParked; }));
  }
  // A board counts as won once its picture has been shown for its time: then the picture takes
  // clicks with the button cursor.
  bool BoardWon() const {
    const Sand* sand = CurrentSand();
    return sand && sand->IsEnabled() && sand->GetRolloverCursor() > 0;
  }
  // The number of the sand picture shown under the board; -1 for none.
  int SandIndex() const {
    for (int i = 0; i < Game9Node::kSandCount; ++i) {
      if (Shown(SandPicture(i))) return i;
    }
    return -1;
  }
  Sand* CurrentSand() const { return SandPicture(SandIndex()); }

  // The number on digit objects, ones first; the places parked off the screen are not shown.
  int32_t Digits(std::initializer_list<const char*> names) const {
    int32_t value = 0;
    int32_t weight = 1;
    for (const char* name : names) {
      const SpriteObject* digit = Object(name);
      if (digit->GetX() != Game9Node::kParked)
        value += weight * static_cast<int32_t>(digit->GetAnimationId());
      weight *= 10;
    }
    return value;
  }
  int32_t Score() const {
    return Digits({"PointsOnesNum", "PointsTensNum", "PointsHundredsNum", "PointsThousandsNum",
                   "PointsTenThousandsNum"});
  }
  int32_t Level() const { return Digits({"SliderOnesNum", "SliderTensNum"}); }

  // The node's timers by their names; null for one not made yet.
  GameTimer* Timer(const char* name) const {
    for (const auto& timer : m_game->GetTimers()) {
      if (std::string(timer->GetName()) == name) return timer.get();
    }
    return nullptr;
  }
  // An arrow's click locks both arrows until its timer runs out.
  bool ArrowsLocked() const {
    for (const char* name : {"levelChange1", "levelChange2"}) {
      if (const GameTimer* timer = Timer(name); timer && timer->IsActive()) return true;
    }
    return false;
  }

  // The entrance and the opening line, the latter cut short by space; then the banner flies out and
  // the cards become clickable.
  void ReachPlay() {
    ASSERT_TRUE(FramesUntil([&] { return Guide()->GetAnimationId() == Game9Node::kGuideTalk; }));
    m_app.PostCharEvent(' ');
    ASSERT_TRUE(FramesUntil([&] { return BannerShows(); }));
    ASSERT_TRUE(FramesUntil([&] { return !BannerShows() && CardsEnabled(); }));
  }
  void StartAndPlay() {
    StartGame();
    ReachPlay();
  }

  bool CardsEnabled() const {
    const std::vector<Card*> cards = Cards();
    for (const Card* card : cards) {
      if (!card->IsEnabled()) return false;
    }
    return !cards.empty();
  }

  // A press and release over the middle of the object; the click reaches the node in that frame.
  void ClickOn(const GenericObject* object) {
    const Qel::Point2 size = dynamic_cast<const SpriteObject*>(object)->GetSize();
    const int x = static_cast<int>(object->GetX()) + size.X() / 2;
    const int y = static_cast<int>(object->GetY()) + size.Y() / 2;
    MoveTo(x, y);
    Click(x, y);
    Frame();
  }

  // The cards by kind: the two of each kind still on the board.
  std::vector<std::pair<Card*, Card*>> Pairs() const {
    std::vector<std::pair<Card*, Card*>> pairs;
    std::vector<Card*> cards;
    for (Card* card : Cards()) {
      if (card->GetX() != Game9Node::kParked) cards.push_back(card);
    }
    for (size_t i = 0; i < cards.size(); ++i) {
      for (size_t j = i + 1; j < cards.size(); ++j) {
        if (cards[i]->GetKind() == cards[j]->GetKind()) pairs.emplace_back(cards[i], cards[j]);
      }
    }
    return pairs;
  }
  // A face-down card on the board that is none of those given.
  Card* OtherCard(std::initializer_list<const Card*> not_these) const {
    for (Card* card : Cards()) {
      if (card->GetX() == Game9Node::kParked || card->GetAnimationId() != Game9Node::kCardDown) continue;
      if (std::find(not_these.begin(), not_these.end(), card) == not_these.end()) return card;
    }
    return nullptr;
  }
  // Two cards of different kinds.
  std::pair<Card*, Card*> Mismatch() const {
    const auto pairs = Pairs();
    return {pairs[0].first, pairs[1].first};
  }

  // Turns both cards up and waits until both show their faces.
  void TurnUp(Card* a, Card* b) {
    ClickOn(a);
    ClickOn(b);
    ASSERT_TRUE(FramesUntil([&] {
      return a->GetAnimationId() == Game9Node::kCardUp && b->GetAnimationId() == Game9Node::kCardUp;
    }));
  }
  // A whole try: both up, then frames until the try is over.
  void Try(Card* a, Card* b) {
    TurnUp(a, b);
    ASSERT_TRUE(FramesUntil([&] { return m_game->GetTurnedCount() == 0; }));
  }
  // Every pair of the board, then frames until the board counts as won.
  void WinBoard() {
    for (const auto& [a, b] : Pairs()) {
      Try(a, b);
      // The guide's remarks are cut short, so that the next try is not waiting on them.
      m_app.PostCharEvent(' ');
      Frame();
    }
    ASSERT_TRUE(FramesUntil([&] { return BoardWon(); }));
  }

  // The try's timer runs out now, after a draw seeded for r of m.
  void MatchTimerNowWithDraw(int r, int m) {
    GameTimer* timer = Timer("timeDelay");
    timer->Stop(false);
    plat::win::srand(SeedFor(r, m));
    m_game->OnTimer(timer);
  }
};

}  // namespace test
