// The memory game on damaged copies of the generated content: a missing database, object, rock
// sprite, settings file or click sound, and place lists too short or too long. The game ends
// through a text naming what is missing, or plays on with its fallback; it never crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Game9Stage.h"

namespace {

class Content : public test::Game9Stage {
protected:
  using test::Game9Stage::EditObjectFile;
  void EditObjectFile(const std::string& name, const std::string& newClass) {
    EditObjectFile("Game9", "GAME9_Concentration.txt", name, newClass);
  }
  void WriteSettings(const std::string& lines) { ReplaceContent("Game9", "ConcentrationData.txt", lines); }

  using Places = std::vector<std::pair<int32_t, int32_t>>;
  static Places Sorted(Places places) {
    std::sort(places.begin(), places.end());
    return places;
  }
  // Where the cards of the board lie, in order.
  Places CardPlaces() const {
    Places places;
    for (const Card* card : Cards())
      places.emplace_back(static_cast<int32_t>(card->GetX()), static_cast<int32_t>(card->GetY()));
    return Sorted(places);
  }
};

}  // namespace

TEST_F(Content, WithoutItsDatabaseTheGameEndsNamingTheFirstObject) {
  UseContentCopy();
  std::filesystem::remove_all(m_content / "universal" / "Game9");
  std::filesystem::remove_all(m_content / "eng_usa" / "Game9");
  EXPECT_EQ(EnterThrowing(), "Object 'helpButton' missing from 'GAME9_Concentration'\n");
}

// The database without its object file names the first object it lacks.
TEST_F(Content, WithoutItsObjectFileTheGameEndsNamingTheFirstObject) {
  UseContentCopy();
  RemoveContent("Game9", "GAME9_Concentration.txt");
  EXPECT_EQ(EnterThrowing(), "Object 'helpButton' missing from 'GAME9_Concentration'\n");
}

TEST_F(Content, EachRequiredObjectIsNamedWhenMissingOrOfAnotherClass) {
  struct Case {
    const char* object;
    const char* newClass;
    const char* text;
  };
  for (const Case& c :
       {Case{"banner", "", "Object 'banner' missing from 'GAME9_Concentration'\n"},
        Case{"banner", "ambient", "Object 'banner' of 'GAME9_Concentration' is of another class\n"},
        Case{"Zelka", "", "Object 'Zelka' missing from 'GAME9_Concentration'\n"},
        Case{"Zelka_head", "", "Object 'Zelka_head' missing from 'GAME9_Concentration'\n"},
        Case{"SliderTensNum", "", "Object 'SliderTensNum' missing from 'GAME9_Concentration'\n"},
        Case{"PointsTenThousandsNum", "",
             "Object 'PointsTenThousandsNum' missing from 'GAME9_Concentration'\n"}}) {
    SCOPED_TRACE(std::string(c.object) + " " + c.newClass);
    UseContentCopy();
    EditObjectFile(c.object, c.newClass);
    EXPECT_EQ(EnterThrowing(), c.text);
    m_app.Shutdown();
    std::filesystem::remove_all(m_content);
  }
}

// A rock sprite is needed only by the boards that use it.
TEST_F(Content, AMissingRockEndsTheGameAtTheFirstBoardThatNeedsIt) {
  UseContentCopy();
  RemoveContent("Game9", "RockBlennyHard.qela");
  StartAndPlay();
  for (const int32_t index : {0, 5, 8}) m_game->NewBoardForTesting(index);
  try {
    m_game->NewBoardForTesting(12);
    FAIL() << "no text thrown";
  } catch (const char* text) {
    EXPECT_STREQ(text, "Failed to load sprite 'RockBlennyHard'\n");
  }
}

// Without settings every time is 0 and every card lies at (0, 0); a pair still scores.
TEST_F(Content, WithoutSettingsTheCardsLieAtTheCornerAndPlayGoesOn) {
  UseContentCopy();
  RemoveContent("Game9", "ConcentrationData.txt");
  StartAndPlay();
  EXPECT_EQ(Timer("timeDelay")->GetDuration(), 0u) << "the cards stay up no time";
  for (const Card* card : Cards()) {
    EXPECT_EQ(card->GetX(), 0.0f);
    EXPECT_EQ(card->GetY(), 0.0f);
  }
  // The topmost of the stack takes the clicks; turn it and the one beneath by hand.
  const auto pairs = Pairs();
  MoveTo(10, 10);
  m_game->OnObjectClicked(pairs[0].first);
  m_game->OnObjectClicked(pairs[0].second);
  ASSERT_TRUE(FramesUntil([&] { return m_game->GetTurnedCount() == 0; }));
  EXPECT_EQ(Score(), 10);
}

// A short list leaves the places it does not reach at 0; values past the places are ignored.
TEST_F(Content, ShortAndOverlongPlaceListsFillWhatTheyReach) {
  UseContentCopy();
  WriteSettings(
      "StayFlippedTime = 300\r\nBEGINDELAYTIME = 50\r\n"
      "EasycardPlacementX = 10, 20, 30\r\nEasycardPlacementY = 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\r\n"
      "hardcardplacementx = (5, 6)\r\n");
  StartGame();
  EXPECT_EQ(Timer("timeFlipped")->GetDuration(), 50u);
  EXPECT_EQ(Timer("timeDelay")->GetDuration(), 300u);
  // The places as the cards lie on them, the easy board of the first level and a hard one.
  Places easy;
  for (int32_t k = 0; k < Game9Node::kEasyPlaceCount; ++k) easy.emplace_back(k < 3 ? 10 * (k + 1) : 0, k + 1);
  EXPECT_EQ(CardPlaces(), Sorted(easy));
  for (const Card* card : Cards()) EXPECT_LE(card->GetX(), 30.0f);
  m_game->NewBoardForTesting(9);
  Places hard(Game9Node::kHardPlaceCount, {0, 0});
  hard[0] = {5, 0};
  hard[1] = {6, 0};
  EXPECT_EQ(CardPlaces(), Sorted(hard));
}

// Without the click sound's file the cards still turn.
TEST_F(Content, AMissingClickSoundTurnsTheCardSilently) {
  UseContentCopy();
  RemoveContent("Game9", "rock_over.wav");
  StartAndPlay();
  const auto pair = Pairs().front();
  Try(pair.first, pair.second);
  EXPECT_EQ(Score(), 10);
}
