// The memory game's boards on the generated content: cards, kinds and places by level with the
// shuffles carried from board to board, the sand pictures in turn, the score and level digits, the
// arrows, and the level to resume at.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Game9Stage.h"
#include "framework/clickables/GameButton.h"

namespace {

using test::Shown;

class Board : public test::Game9Stage {
protected:
  // The settings as the generated content's text data gives them, read line by line.
  Game9Node::Settings ContentSettings() const {
    Game9Node::Settings settings;
    std::istringstream lines(ReadContent("Game9", "ConcentrationData.txt"));
    for (std::string line; std::getline(lines, line);) {
      const size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      auto trim = [](std::string text) {
        const size_t first = text.find_first_not_of(" \t\r");
        const size_t last = text.find_last_not_of(" \t\r");
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
      };
      Game9Node::ReadSetting(settings, trim(line.substr(0, equals)).c_str(),
                             trim(line.substr(equals + 1)).c_str());
    }
    return settings;
  }
};

// The shuffle as the game states it: for i from 1, entries i and rand() % (i + 1) change places.
template <typename T>
void Reference(std::vector<T>& list) {
  for (size_t i = 1; i < list.size(); ++i)
    std::swap(list[i], list[static_cast<size_t>(plat::win::rand()) % (i + 1)]);
}

constexpr const char* kPointDigits[] = {"PointsOnesNum", "PointsTensNum", "PointsHundredsNum",
                                        "PointsThousandsNum", "PointsTenThousandsNum"};

}  // namespace

// Each board against the reference shuffles, the lists carried on from the board before: the kinds
// the level uses, each twice, card k at place k and depth 400 + k, the sand picture one further.
TEST_F(Board, BoardsByLevelUseTheirKindsTwiceInShuffledPlacesAndTheNextPicture) {
  StartGame();
  std::vector<int32_t> easy = m_game->GetEasyKinds();
  std::vector<int32_t> all = m_game->GetAllKinds();
  const Game9Node::Settings settings = ContentSettings();
  int32_t sand = SandIndex();
  ASSERT_EQ(sand, 0);
  uint32_t seed = 77;
  for (const int32_t index : {0, 5, 6, 8, 9, 11, 12, 19, 12, 0}) {
    SCOPED_TRACE("index " + std::to_string(index));
    plat::win::srand(++seed);
    m_game->NewBoardForTesting(index);

    plat::win::srand(seed);
    std::vector<int32_t> kinds;
    if (index <= 5) {
      Reference(easy);
      kinds.assign(easy.begin(), easy.begin() + 6);
    } else if (index <= 11) {
      Reference(all);
      kinds.assign(all.begin(), all.begin() + (index <= 8 ? 6 : 9));
    } else {
      kinds = {9, 10, 11, 12, 13, 14, 15, 16, 17};
    }
    // Made two by two in the order of the kinds, then shuffled into the places.
    std::vector<int32_t> made;
    for (const int32_t kind : kinds) made.insert(made.end(), {kind, kind});
    std::vector<size_t> order(made.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    Reference(order);

    EXPECT_EQ(m_game->GetEasyKinds(), easy);
    EXPECT_EQ(m_game->GetAllKinds(), all);
    // The cards by the numbers of their names, the order they were made in.
    const std::vector<Card*> cards = Cards();
    const bool hard = index >= 9;
    ASSERT_EQ(cards.size(), hard ? 18u : 12u);
    EXPECT_EQ(CardsOnBoard(), hard ? 18 : 12);
    std::map<int32_t, int> counts;
    for (size_t k = 0; k < cards.size(); ++k) {
      // Place k holds the card made order[k]-th.
      const Game9Node::Cards& card = *cards[order[k]];
      EXPECT_EQ(card.GetKind(), made[order[k]]) << k;
      EXPECT_EQ(std::string(card.GetName()), "Card" + std::to_string(order[k])) << k;
      const Qel::Point2 place = hard ? settings.hardPlacements[k] : settings.easyPlacements[k];
      EXPECT_EQ(card.GetX(), static_cast<float>(place.X())) << k;
      EXPECT_EQ(card.GetY(), static_cast<float>(place.Y())) << k;
      EXPECT_EQ(card.GetZ(), 400 + static_cast<int32_t>(k));
      EXPECT_TRUE(Shown(&card));
      EXPECT_FALSE(card.IsEnabled());
      EXPECT_EQ(card.GetAnimationId(), Game9Node::kCardDown);
      ++counts[card.GetKind()];
    }
    for (const auto& [kind, count] : counts) EXPECT_EQ(count, 2) << kind;
    EXPECT_EQ(counts.size(), kinds.size());

    sand = (sand + 1) % 16;
    EXPECT_EQ(SandIndex(), sand);
    EXPECT_EQ(Entry().gameValue, static_cast<uint32_t>(index + 1));
  }
}

TEST_F(Board, ThePicturesComeInTurnAndWrapAfterTheSixteenth) {
  StartGame();
  std::vector<Sand*> sands;
  for (int32_t i = 0; i < 16; ++i) {
    sands.push_back(SandPicture(i));
    ASSERT_NE(sands.back(), nullptr) << i;
    EXPECT_EQ(sands.back()->GetDepth(), 100 + i);
  }
  EXPECT_EQ(SandPicture(16), nullptr);
  for (int board = 0; board < 18; ++board) {
    SCOPED_TRACE("board " + std::to_string(board));
    const auto index = static_cast<size_t>(board % 16);
    Game9Node::SandBackgrounds* current = CurrentSand();
    ASSERT_EQ(current, sands[index]);
    EXPECT_TRUE(Shown(current));
    EXPECT_EQ(current->GetX(), 103.0f);
    EXPECT_EQ(current->GetY(), 198.0f);
    EXPECT_EQ(current->GetZ(), 100 + static_cast<int32_t>(index));
    EXPECT_FALSE(current->IsEnabled());
    for (size_t other = 0; other < sands.size(); ++other) {
      if (other != index) {
        EXPECT_FALSE(Shown(sands[other])) << other;
      }
    }
    m_game->NewBoardForTesting(0);
    EXPECT_EQ(current->GetX(), 1000.0f);
    EXPECT_EQ(current->GetRolloverCursor(), 0);
  }
}

TEST_F(Board, TheScoreShowsItsDigitsRightAlignedAndParksTheRest) {
  StartGame();
  struct Case {
    int32_t score;
    std::vector<int> digits;  // ones first
  };
  for (const Case& c : {Case{0, {0}}, Case{9, {9}}, Case{10, {0, 1}}, Case{99, {9, 9}}, Case{100, {0, 0, 1}},
                        Case{999, {9, 9, 9}}, Case{1000, {0, 0, 0, 1}}, Case{9999, {9, 9, 9, 9}},
                        Case{10000, {0, 0, 0, 0, 1}}, Case{86420, {0, 2, 4, 6, 8}}}) {
    SCOPED_TRACE(c.score);
    m_game->SetScoreForTesting(c.score);
    EXPECT_EQ(Score(), c.score);
    for (int32_t place = 0; place < 5; ++place) {
      const SpriteObject* digit = Object(kPointDigits[static_cast<size_t>(place)]);
      if (place < static_cast<int32_t>(c.digits.size())) {
        EXPECT_EQ(digit->GetX(), Game9Node::PointsDisplay::kDigitX[static_cast<size_t>(place)]);
        EXPECT_EQ(digit->GetY(), 565.0f);
        EXPECT_EQ(digit->GetAnimationId(), static_cast<uint32_t>(c.digits[static_cast<size_t>(place)]));
      } else {
        EXPECT_EQ(digit->GetX(), 1000.0f) << place;
        EXPECT_EQ(digit->GetY(), 1000.0f) << place;
      }
    }
  }
}

TEST_F(Board, TheLevelDigitsStandBetweenTheArrows) {
  Entry().level = 20;
  StartGame();
  const SpriteObject* ones = Object("SliderOnesNum");
  const SpriteObject* tens = Object("SliderTensNum");
  const float lx = 102.0f, ly = 558.0f, rx = 206.0f;
  for (const int32_t level : {1, 9, 10, 15, 20}) {
    SCOPED_TRACE(level);
    m_game->NewBoardForTesting(level - 1);
    EXPECT_EQ(Level(), level);
    EXPECT_EQ(ones->GetAnimationId(), static_cast<uint32_t>(level % 10));
    EXPECT_EQ(ones->GetY(), ly + 7.0f);
    if (level < 10) {
      EXPECT_EQ(ones->GetX(), (rx - lx) / 3.0f + lx + 28.0f);
      EXPECT_EQ(tens->GetX(), 1000.0f);
      EXPECT_EQ(tens->GetY(), 1000.0f);
    } else {
      EXPECT_EQ(ones->GetX(), (rx - lx) / 2.0f + lx + 23.0f);
      EXPECT_EQ(tens->GetX(), (rx - lx) / 3.0f + lx + 23.0f);
      EXPECT_EQ(tens->GetY(), ly + 7.0f);
      EXPECT_EQ(tens->GetAnimationId(), static_cast<uint32_t>(level / 10));
    }
  }
}

// Left shown from level 2 on; right hidden at level 20 and enabled only below the level reached.
TEST_F(Board, TheArrowsFollowTheIndexAndTheLevelReached) {
  StartGame();
  GameButton& left = *LeftArrow();
  GameButton& right = *RightArrow();
  EXPECT_EQ(left.GetX(), 102.0f);
  EXPECT_EQ(left.GetY(), 558.0f);
  EXPECT_EQ(left.GetZ(), 605);
  EXPECT_EQ(right.GetX(), 206.0f);
  EXPECT_EQ(right.GetY(), 554.0f);
  EXPECT_EQ(right.GetZ(), 606);
  struct Case {
    int32_t index, reached;
    bool leftShown, rightShown, rightEnabled;
  };
  for (const Case& c :
       {Case{0, 1, false, true, false}, Case{0, 2, false, true, true}, Case{4, 5, true, true, false},
        Case{4, 6, true, true, true}, Case{18, 99, true, true, true}, Case{19, 20, true, false, false},
        Case{19, 99, true, false, false},
        // A save holds any level word.
        Case{0, std::numeric_limits<int32_t>::min(), false, true, false},
        Case{5, std::numeric_limits<int32_t>::min(), true, true, false},
        Case{18, std::numeric_limits<int32_t>::max(), true, true, true}}) {
    SCOPED_TRACE(std::to_string(c.index) + " of " + std::to_string(c.reached));
    Entry().level = c.reached;
    m_game->NewBoardForTesting(c.index);
    EXPECT_EQ(Shown(&left), c.leftShown);
    if (c.leftShown) {
      EXPECT_TRUE(left.IsEnabled());
    }
    EXPECT_EQ(Shown(&right), c.rightShown);
    if (c.rightShown) {
      EXPECT_EQ(right.IsEnabled(), c.rightEnabled);
    }
    // The node takes a click on the right arrow only where it may raise the level.
    m_game->OnObjectClicked(&right);
    EXPECT_EQ(Level(), c.index + (c.rightEnabled ? 2 : 1));
    ASSERT_TRUE(FramesUntil([&] { return !ArrowsLocked(); }, 40));
  }
}

// The level to resume at is the entry's, where it lies between 1 and 20, else the nearest of them;
// each board writes its own back.
TEST_F(Board, TheLevelToResumeAtIsReadWithinTheLevelsAndWrittenPerBoard) {
  struct Case {
    uint32_t saved;
    int32_t index;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{13, 12}, Case{20, 19}, Case{21, 19}, Case{99, 19},
                        Case{0xFFFFFFFFu, 0}}) {
    SCOPED_TRACE(c.saved);
    Entry().gameValue = c.saved;
    Entry().level = 20;
    StartGame();
    EXPECT_EQ(Level(), c.index + 1);
    EXPECT_EQ(Entry().gameValue, static_cast<uint32_t>(c.index + 1));
    EXPECT_EQ(Cards().size(), c.index >= 9 ? 18u : 12u);
    m_app.Shutdown();
  }
}
