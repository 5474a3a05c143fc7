// The memory game's way through its levels on the generated content: the opening lines, the won
// picture that leads on (through the prize movies, the ending movie and its lines, or straight to
// the banner), the level reached, the keys, the help page and the way back to the hub.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game9Stage.h"
#include "framework/app/MoviePlayer.h"
#include "framework/clickables/Clickable.h"
#include "framework/clickables/GameButton.h"
#include "framework/sound/MusicManager.h"
#include "frontend/RoomNode.h"
#include "frontend/SpeechQueue.h"

namespace {

using Names = std::vector<std::string>;

class Flow : public test::Game9Stage {
protected:
  // The won picture is clicked.
  void ClickWonPicture() {
    ASSERT_TRUE(BoardWon());
    ClickOn(CurrentSand());
  }
};

}  // namespace

TEST_F(Flow, AFirstVisitHearsSixOpeningLines) {
  Entry().firstTime = 1;
  StartGame();
  EXPECT_EQ(Entry().firstTime, 0);
  EXPECT_EQ(Guide()->GetAnimationId(), Game9Node::kGuideEntrance);
  EXPECT_EQ(Guide()->GetX(), 0.0f);
  const size_t mark = Mark();
  ASSERT_TRUE(FramesUntil([&] { return Guide()->GetAnimationId() != Game9Node::kGuideEntrance; }));
  EXPECT_EQ(GuideHead()->GetX(), 0.0f);
  // The banner once the opening's lines are over.
  ASSERT_TRUE(FramesUntil([&] { return BannerShows(); }, 3000));
  EXPECT_FALSE(m_game->GetSpeechQueue()->IsPlaying());
  EXPECT_EQ(LinesSince(mark), Names({"4500", "4501", "45012", "4502", "4503", "4504"}));
  EXPECT_EQ(GuideHead()->GetX(), 1000.0f);
  EXPECT_EQ(Music(), "Tiki_Sequence_mix22k");
}

TEST_F(Flow, ALaterVisitHearsOneOpeningLine) {
  StartGame();
  const size_t again = Mark();
  ASSERT_TRUE(FramesUntil([&] { return BannerShows(); }, 3000));
  EXPECT_EQ(Entry().firstTime, 0);
  EXPECT_EQ(LinesSince(again), Names({"4505"}));
}

// Level 1 won for the first time: the next board is laid and recorded, then "Prize_Conch" plays;
// after it the music comes back and the banner shows level 2.
TEST_F(Flow, AFirstWinOfLevelOnePlaysItsPrizeOverTheNextBoard) {
  StartAndPlay();
  Listen();
  WinBoard();
  Game9Node::SandBackgrounds* won = CurrentSand();
  ClickWonPicture();
  EXPECT_EQ(Movies(), Names({"Prize_Conch"}));
  EXPECT_TRUE(MoviePlays("Prize_Conch"));
  EXPECT_EQ(Entry().levelFlags[0], 1);
  EXPECT_EQ(Entry().level, 2);
  EXPECT_EQ(Entry().gameValue, 2u);
  EXPECT_EQ(Level(), 2);
  EXPECT_EQ(CardsOnBoard(), 12);
  EXPECT_NE(CurrentSand(), won);
  EXPECT_EQ(won->GetAnimationId(), Game9Node::SandBackgrounds::kCovered);
  EXPECT_EQ(Score(), 85) << "the score carries on";
  EXPECT_EQ(Music(), "");

  SkipMovie();
  EXPECT_FALSE(MoviePlayer::Instance().IsPlaying());
  EXPECT_TRUE(BannerShows());
  EXPECT_EQ(Banner()->GetLevel(), 2);
  EXPECT_EQ(Music(), "Tiki_Sequence_mix22k");
  EXPECT_EQ(Movies(), Names({"Prize_Conch"}));
}

// A prize already owned: no movie, and the game goes on as after one.
TEST_F(Flow, AnOwnedPrizeGoesOnWithMusicAndBanner) {
  Entry().levelFlags[0] = 1;
  StartAndPlay();
  Listen();
  WinBoard();
  ClickWonPicture();
  EXPECT_EQ(Movies(), Names{});
  EXPECT_TRUE(BannerShows());
  EXPECT_EQ(Banner()->GetLevel(), 2);
  EXPECT_EQ(Music(), "Tiki_Sequence_mix22k");
  EXPECT_EQ(Entry().level, 2);
}

// Level 5: "Prize_Pearl", then "ConcentrationFMV", then "6000" and "6001" by speaker 1; then the
// music and the banner of level 6.
TEST_F(Flow, TheLastPrizeLeadsToTheEndingMovieAndItsLines) {
  Entry().level = 5;
  Entry().gameValue = 5;
  StartAndPlay();
  Listen();
  WinBoard();
  ClickWonPicture();
  EXPECT_TRUE(MoviePlays("Prize_Pearl"));
  EXPECT_EQ(Entry().levelFlags[4], 1);
  EXPECT_FALSE(m_game->GetSpeechQueue()->IsPlaying());
  SkipMovie();
  EXPECT_TRUE(MoviePlays("ConcentrationFMV"));
  EXPECT_FALSE(m_game->GetSpeechQueue()->IsPlaying()) << "the lines wait for the ending movie";
  const size_t mark = Mark();
  SkipMovie();
  EXPECT_EQ(Movies(), Names({"Prize_Pearl", "ConcentrationFMV"}));
  EXPECT_TRUE(m_game->GetSpeechQueue()->IsPlaying());
  EXPECT_FALSE(BannerShows());
  EXPECT_EQ(m_game->GetSpeechQueue()->GetCurrentSpeaker(), 1u);
  ASSERT_TRUE(FramesUntil([&] { return !m_game->GetSpeechQueue()->IsPlaying(); }, 3000));
  EXPECT_EQ(LinesSince(mark), Names({"6000", "6001"}));
  EXPECT_TRUE(BannerShows());
  EXPECT_EQ(Banner()->GetLevel(), 6);
  EXPECT_EQ(Music(), "Tiki_Sequence_mix22k");
  EXPECT_EQ(Entry().level, 6);
}

// Without the movies the same way is taken at once: no movie calls itself again, and the banner
// names the new level.
TEST_F(Flow, AMissingPrizeMovieIsPassedOver) {
  UseContentCopy();
  RemoveContent("Movies", "Prize_Conch.bik");
  StartAndPlay();
  Listen();
  WinBoard();
  ClickWonPicture();
  EXPECT_EQ(Movies(), Names({"Prize_Conch"}));
  EXPECT_TRUE(BannerShows());
  EXPECT_EQ(Banner()->GetLevel(), 2);
  EXPECT_EQ(Music(), "Tiki_Sequence_mix22k");
  EXPECT_EQ(Entry().levelFlags[0], 1);
}

TEST_F(Flow, MissingEndingMoviesLeadToTheLinesAndTheNextLevel) {
  UseContentCopy();
  RemoveContent("Movies", "Prize_Pearl.bik");
  RemoveContent("Movies", "ConcentrationFMV.bik");
  Entry().level = 5;
  Entry().gameValue = 5;
  StartAndPlay();
  Listen();
  WinBoard();
  const size_t mark = Mark();
  ClickWonPicture();
  EXPECT_EQ(Movies(), Names({"Prize_Pearl", "ConcentrationFMV"}));
  EXPECT_TRUE(m_game->GetSpeechQueue()->IsPlaying());
  EXPECT_EQ(m_game->GetSpeechQueue()->GetCurrentSpeaker(), 1u);
  m_app.PostCharEvent(' ');
  Frame();
  EXPECT_EQ(LinesSince(mark), Names({"6000"}));
  EXPECT_FALSE(m_game->GetSpeechQueue()->IsPlaying());
  EXPECT_TRUE(BannerShows());
  EXPECT_EQ(Banner()->GetLevel(), 6);
  EXPECT_EQ(Entry().level, 6);
}

// From level 6 on a won picture leads straight on; a lower level won again takes nothing back.
TEST_F(Flow, LaterLevelsLeadStraightOnAndTheLevelReachedOnlyRises) {
  Entry().level = 12;
  Entry().gameValue = 6;
  StartAndPlay();
  Listen();
  MusicManager::Instance().QueueMusic("Tiki_Sequence_mix22k", true);
  WinBoard();
  ClickWonPicture();
  EXPECT_EQ(Movies(), Names{});
  EXPECT_EQ(Level(), 7);
  EXPECT_TRUE(BannerShows());
  EXPECT_EQ(Banner()->GetLevel(), 7);
  EXPECT_EQ(Entry().level, 12);
  EXPECT_EQ(Entry().gameValue, 7u);
  EXPECT_EQ(Music(), "Tiki_Sequence_mix22k") << "the music goes on";

  // Level 20 won: it stays the level, and the level reached becomes 20.
  m_app.Shutdown();
  Entry().level = 19;
  Entry().gameValue = 20;
  StartAndPlay();
  WinBoard();
  ClickWonPicture();
  EXPECT_EQ(Level(), 20);
  EXPECT_EQ(Entry().level, 20);
  EXPECT_EQ(Cards().size(), 18u);
}

// The exit button: "5027" with the guide's talking pose, clicks ignored meanwhile, then the leaving
// pose, whose end shows "loading_gen1" and leads to the hub.
TEST_F(Flow, TheExitButtonSaysGoodbyeAndLeadsToTheHub) {
  StartAndPlay();
  GameButton* exit = ExitButton();
  EXPECT_EQ(exit->GetX(), 5.0f);
  EXPECT_EQ(exit->GetY(), 531.0f);
  EXPECT_EQ(exit->GetZ(), 603);
  const size_t mark = Mark();
  ClickOn(exit);
  EXPECT_FALSE(exit->IsEnabled());
  EXPECT_EQ(Guide()->GetAnimationId(), Game9Node::kGuideTalk);
  EXPECT_EQ(LinesSince(mark), Names({"5027"}));
  Game9Node::Cards* card = OtherCard({});
  ClickOn(card);
  EXPECT_EQ(card->GetAnimationId(), Game9Node::kCardDown);
  ClickOn(RightArrow());
  EXPECT_EQ(Level(), 1);

  ASSERT_TRUE(FramesUntil([&] { return Guide()->GetAnimationId() == Game9Node::kGuideLeaving; }));
  ASSERT_TRUE(FramesUntil([&] { return m_game->GetLoadingScreen() != nullptr; }));
  EXPECT_EQ(m_game->GetPendingNodeId(), kNodeHub);
  ASSERT_TRUE(FramesUntil([&] { return NodeManager::Instance().GetCurrentId() == kNodeHub; }));
}

// Leaving during the entrance, before any line: the goodbye's end still leads to the hub.
TEST_F(Flow, AnExitDuringTheEntranceStillLeads) {
  StartGame();
  ASSERT_EQ(Guide()->GetAnimationId(), Game9Node::kGuideEntrance);
  ClickOn(ExitButton());
  ASSERT_FALSE(ExitButton()->IsEnabled());
  ASSERT_TRUE(FramesUntil([&] { return NodeManager::Instance().GetCurrentId() == kNodeHub; }, 3000));
}

// Escape opens the room's exit dialog once the first frames are over, never the quit dialog; space
// cuts the lines short.
TEST_F(Flow, EscapeOpensTheExitDialogAndSpaceStopsTheLines) {
  StartGame();
  EXPECT_FALSE(m_game->IsQuitAllowed());
  EXPECT_TRUE(m_game->IsFirstFrames());
  m_game->OnChar(27);
  EXPECT_FALSE(m_game->IsExitDialogOpen());
  ASSERT_TRUE(FramesUntil([&] { return Guide()->GetAnimationId() == Game9Node::kGuideTalk; }));
  EXPECT_TRUE(m_game->GetSpeechQueue()->IsPlaying());
  m_app.PostCharEvent(' ');
  Frame();
  EXPECT_FALSE(m_game->GetSpeechQueue()->IsPlaying());
  m_app.PostCharEvent(27);
  Frame();
  EXPECT_TRUE(m_game->IsExitDialogOpen());
  EXPECT_FALSE(m_game->IsQuitDialogOpen());
}

TEST_F(Flow, TheHelpButtonNarratesTheGamesPage) {
  StartAndPlay();
  ClickOn(Object<GenericObject>("helpButton"));
  ASSERT_TRUE(m_game->IsHelpScreenOpen());
  EXPECT_EQ(m_game->GetNarrationLineNumber(), 4503);
  EXPECT_EQ(m_game->GetQueuedHelpLineCount(), 1u);
}
