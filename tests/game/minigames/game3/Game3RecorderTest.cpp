// The music game's recorder on the generated content: what a recording keeps (not the help button's
// clicks), its snapshots and its bar, its two-minute end, a replay that presses what was recorded,
// brings each snapshot back in turn and ends with the stop button's release, and leaving the game in
// the middle of a replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game3Stage.h"
#include "game3/Game3Recorder.h"

namespace {

using Names = std::vector<std::string>;

constexpr const char* kRecordBar = "rec_fill_";

class Game3Recording : public test::Game3Stage {
protected:
  void SetUp() override {
    Game3Stage::SetUp();
    Start();
    SkipIntro();
    m_recorder = m_node->GetRecorderForTesting();
    ASSERT_NE(m_recorder, nullptr);
    ASSERT_TRUE(m_recorder->IsIdle());
  }

  void PressAndRelease(const char* name) {
    const Qel::Point2 at = CentreOf(name);
    MouseAt(EventId::MouseDown, at.X(), at.Y());
    Frame(20);
    MouseAt(EventId::MouseUp, at.X(), at.Y());
    Frame(20);
  }
  // The segments of a bar ("rec_fill_" or "rec_fill2_" and two digits, up to the first missing):
  // how many there are, and how many show.
  std::vector<GenericObject*> Segments(const char* bar) const {
    std::vector<GenericObject*> segments;
    for (int i = 0;; ++i) {
      const std::string name = bar + std::string(i < 10 ? "0" : "") + std::to_string(i);
      GenericObject* segment = Find(name.c_str());
      if (!segment) return segments;
      segments.push_back(segment);
    }
  }
  size_t ShownSegments(const char* bar) const {
    size_t shown = 0;
    for (GenericObject* segment : Segments(bar)) shown += Shown(segment);
    return shown;
  }
  // The looks of the eight shells of the set, which only the recorder's snapshots bring back.
  std::vector<uint32_t> SetLooks() const {
    std::vector<uint32_t> looks;
    for (int i = 0; i < 8; ++i) looks.push_back(AnimationOf(("sets_objects0" + std::to_string(i)).c_str()));
    return looks;
  }

  Game3Node::InputTraceList* m_recorder = nullptr;
};

TEST_F(Game3Recording, ARecordingKeepsTheInputButTheHelpButtonsAndShowsASegmentPerTwoSeconds) {
  ClickObject("rec_record");
  EXPECT_EQ(m_node->GetModeForTesting(), Game3Node::kRecording);
  EXPECT_TRUE(m_recorder->IsRecording());
  ASSERT_EQ(m_recorder->GetStatesForTesting().size(), 1u);
  EXPECT_EQ(m_recorder->GetStatesForTesting()[0].flags, 0x1Fu);
  EXPECT_EQ(Segments(kRecordBar).size(), 60u);
  EXPECT_EQ(ShownSegments(kRecordBar), 0u);

  // The help button's click opens the help screen, and is not recorded.
  PressAndRelease("help");
  EXPECT_EQ(m_recorder->Count(), 0u);
  ASSERT_TRUE(m_node->IsHelpScreenOpen());
  const uint32_t start = m_recorder->GetStartTimeForTesting();
  Frames(10, 40);
  m_node->CloseHelpScreen();
  Frame(20);
  // The game clock stood while the screen was open: the recording's start did not move.
  EXPECT_EQ(m_recorder->GetStartTimeForTesting(), start);
  PressAndRelease("clam3_button");
  EXPECT_EQ(m_recorder->Count(), 2u);
  EXPECT_EQ(AnimationOf("clam3"), 3u);

  Frames(100, 40);
  EXPECT_EQ(ShownSegments(kRecordBar), 2u);
  ClickObject("sets_randomize");
  ASSERT_EQ(m_recorder->GetStatesForTesting().size(), 2u);
  EXPECT_EQ(m_recorder->GetStatesForTesting()[1].flags, 0x18u);
  // The marks are apart and never at 0.
  EXPECT_GE(m_recorder->GetMarksForTesting().At(0), 1u);

  ClickObject("rec_stop");
  EXPECT_TRUE(m_recorder->IsIdle());
  EXPECT_EQ(m_node->GetModeForTesting(), Game3Node::kFreePlay);
  // The bar is put away: it shows nothing however long the game goes on.
  Frame();
  EXPECT_EQ(ShownSegments(kRecordBar), 0u);
  Frames(60, 40);
  EXPECT_EQ(ShownSegments(kRecordBar), 0u);
  // A second recording button while recording does nothing; "rec_play" with nothing goes back.
}

TEST_F(Game3Recording, ARecordingEndsByItselfAfterTwoMinutesAndTakesNothingAfter) {
  ClickObject("rec_record");
  PressAndRelease("clam3_button");
  const uint32_t kept = m_recorder->Count();
  Frames(30, 2000);
  EXPECT_TRUE(m_recorder->IsRecording());
  EXPECT_EQ(ShownSegments(kRecordBar), 30u);
  Frames(29, 2000);
  EXPECT_TRUE(m_recorder->IsRecording());
  EXPECT_EQ(ShownSegments(kRecordBar), 59u);
  Frames(2, 2000);
  EXPECT_TRUE(m_recorder->IsIdle());
  Frame();
  EXPECT_EQ(m_node->GetModeForTesting(), Game3Node::kFreePlay);
  // The bar is put away with the recording.
  EXPECT_EQ(ShownSegments(kRecordBar), 0u);
  // A click a while later is not the end of a click that stopped it: the recording keeps nothing more,
  // and its replay would not wait for it.
  Frames(5, 2000);
  PressAndRelease("clam1_button");
  EXPECT_EQ(m_recorder->Count(), kept);
}

TEST_F(Game3Recording, AReplayPressesWhatWasRecordedAndBringsTheStartStateBack) {
  const std::vector<uint32_t> recorded = SetLooks();
  ClickObject("rec_record");
  Frames(10, 20);
  PressAndRelease("clam3_button");
  Frames(10, 20);
  ClickObject("rec_stop");
  for (int i = 0; i < 8; ++i)
    Sprite(("sets_objects0" + std::to_string(i)).c_str())->SetAnimation((recorded[i] + 1) % 3, 0);

  // With nothing playing first; the replay's own sounds come from the recorded input.
  ClickObject("rec_play");
  EXPECT_EQ(m_node->GetModeForTesting(), Game3Node::kReplaying);
  EXPECT_TRUE(m_recorder->IsReplaying());
  ClearSounds();
  ASSERT_TRUE(FramesUntil([this] { return m_recorder->IsIdle(); }, 200, 20));
  EXPECT_EQ(SetLooks(), recorded);
  const Names started = Started();
  EXPECT_NE(std::find(started.begin(), started.end(), "clam3_sound_attack"), started.end());
  Frame();
  EXPECT_EQ(m_node->GetModeForTesting(), Game3Node::kFreePlay);
}

TEST_F(Game3Recording, AReplayBringsEachSnapshotBackInTurnAndEndsOnTheLast) {
  // Everything through the mouse: the set shuffled twice while recording, then the stop button.
  PressAndRelease("rec_record");
  ASSERT_TRUE(m_recorder->IsRecording());
  const std::vector<uint32_t> first = SetLooks();
  Frames(10, 20);
  PressAndRelease("sets_randomize");
  const std::vector<uint32_t> second = SetLooks();
  Frames(25, 20);
  PressAndRelease("sets_randomize");
  const std::vector<uint32_t> last = SetLooks();
  Frames(25, 20);
  PressAndRelease("rec_stop");
  ASSERT_TRUE(m_recorder->IsIdle());
  ASSERT_EQ(m_recorder->GetStatesForTesting().size(), 3u);
  // Three sets apart, or the replay could not show which snapshot it brought back.
  ASSERT_NE(second, first);
  ASSERT_NE(last, second);
  ASSERT_NE(last, first);
  for (int i = 0; i < 8; ++i)
    Sprite(("sets_objects0" + std::to_string(i)).c_str())->SetAnimation((last[i] + 1) % 3, 0);

  // The replay's frames fall elsewhere than the recording's did, as they do on a real clock.
  PressAndRelease("rec_play");
  ASSERT_TRUE(m_recorder->IsReplaying());
  // Between the two shuffles' times the first one's set shows, and the last one's at the end.
  Frames(16, 30);
  EXPECT_EQ(SetLooks(), second);
  ASSERT_TRUE(FramesUntil([this] { return m_recorder->IsIdle(); }, 200, 30));
  EXPECT_EQ(SetLooks(), last);
}

TEST_F(Game3Recording, TheReleaseOnTheStopButtonEndsTheRecordingAndItsReplay) {
  PressAndRelease("rec_record");
  Frames(10, 20);
  PressAndRelease("clam3_button");
  Frames(10, 20);
  // The stop button held down for two seconds: the recording goes on until it is let go.
  const Qel::Point2 stop = CentreOf("rec_stop");
  MouseAt(EventId::MouseDown, stop.X(), stop.Y());
  Frames(50, 40);
  EXPECT_TRUE(m_recorder->IsRecording());
  MouseAt(EventId::MouseUp, stop.X(), stop.Y());
  Frame(20);
  ASSERT_TRUE(m_recorder->IsIdle());
  EXPECT_EQ(m_node->GetModeForTesting(), Game3Node::kFreePlay);

  // The replay presses the stop button 0.46 s in, holds it as the player did, and ends with its
  // release 2.46 s in, where the stop button ended the recording.
  PressAndRelease("rec_play");
  ASSERT_TRUE(m_recorder->IsReplaying());
  Frames(119, 20);
  EXPECT_TRUE(m_recorder->IsReplaying());
  ASSERT_TRUE(FramesUntil([this] { return m_recorder->IsIdle(); }, 10, 20));
  Frame();
  EXPECT_EQ(m_node->GetModeForTesting(), Game3Node::kFreePlay);
}

TEST_F(Game3Recording, ReplayWithNothingRecordedGoesBackToFreePlayAndLeavingMidReplayIsSafe) {
  ClickObject("rec_play");
  Frame();
  EXPECT_EQ(m_node->GetModeForTesting(), Game3Node::kFreePlay);

  ClickObject("rec_record");
  const Qel::Point2 at = CentreOf("clam1_button");
  MouseAt(EventId::MouseDown, at.X(), at.Y());
  Frames(50, 40);
  MouseAt(EventId::MouseUp, at.X(), at.Y());
  Frame(20);
  ClickObject("rec_stop");
  ClickObject("rec_play");
  Frames(5, 20);
  ASSERT_TRUE(m_recorder->IsReplaying());
  NodeManager::Instance().RequestNode(kNodeHub);
  Frames(3);
  EXPECT_EQ(NodeManager::Instance().GetCurrentId(), kNodeHub);
  // Input after the game is gone reaches no recorder.
  MouseAt(EventId::MouseDown, 10, 10);
  Frames(3);
}

}  // namespace
