// The shape game's level: the difficulty between easy and hard, the refusal of levels that cannot be
// played, and a level run on the game's clock: the demonstration on a beat, the copy scored press by
// press, the judgements (copied, wrong, too slow, no start within 20 s) and the level's end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LevelStage.h"
#include "game4/BubbleList.h"

namespace {

using Names = std::vector<std::string>;

// Each test here starts from the stage's text files (G4_globals, beat, seq_one, seq_two and a
// two-sequence level01_) and calls StartLevelRoom itself, so a test can first rewrite a file, as
// the last test does with level01_.
class LevelTest : public test::LevelStage {};

// What the thrown text says, or "" when nothing was thrown.
template <typename Call>
std::string Refusal(Call call) {
  // The level refuses by throwing a C string. Only that type is caught, so any other exception
  // escapes and fails the test rather than passing for a refusal.
  try {
    call();
  } catch (const char* text) {
    return text;
  }
  // An empty result means the call returned normally. A case that expects a refusal then fails its
  // EXPECT_NE, because no nonempty name is found in "".
  return "";
}

}  // namespace

// The expected values match (easy*(count-k) + hard*k)/count, truncated toward zero. For 3
// sequences from 10 to 0, k = 1 gives 20/3 = 6 and k = 2 gives 10/3 = 3. For 5 from 100 to 300, k
// = 1 gives 700/5 = 140.
TEST_F(LevelTest, EachSequenceTakesItsShareOfTheWayFromEasyToHard) {
  StartLevelRoom();
  struct Case {
    int32_t count;
    int32_t easy;
    int32_t hard;
    std::vector<int32_t> values;
  };
  // In the last case, k = 0 weighs 2000000000 by 2, which is 4e9 and past int32. Only a wider
  // product still yields 2000000000 and then 0.
  const Case cases[] = {
      {5, 100, 300, {100, 140, 180, 220, 260}},
      {3, 0, -7, {0, -2, -4}},  // toward zero, not down
      {3, 10, 0, {10, 6, 3}},
      {1, 2000000000, -2000000000, {2000000000}},
      {2, 2000000000, -2000000000, {2000000000, 0}},  // products beyond 32 bits
  };
  // Each case overwrites the same level's values in place. The first number of "settings" is the
  // sequence count, and the first number of the easy and hard lists is the one read back as
  // kWindow.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " sequences from " << c.easy << " to " << c.hard);
    m_level->SetTxtValue("settings", (std::to_string(c.count) + " 0").c_str());
    m_level->SetTxtValue("easy_settings", (std::to_string(c.easy) + " 0 0 0 0").c_str());
    m_level->SetTxtValue("hard_settings", (std::to_string(c.hard) + " 0 0 0 0").c_str());
    // k stops at count-1, so the hard value itself is never expected. With 5 from 100 to 300, the
    // last sequence gets 260.
    for (int32_t k = 0; k < c.count; ++k)
      EXPECT_EQ(m_level->Interpolated(Game4Node::Level::kWindow, k), c.values[static_cast<size_t>(k)]) << k;
  }
}

// level01_ names two sequences. Level number 1 becomes index 0. seq_one's four marks, two of them
// the closing weak ones, leave two presses to copy.
TEST_F(LevelTest, LoadingPreparesTheFirstSequenceWithNewShapesAndEasyValues) {
  StartLevelRoom();
  m_level->LoadLevel(1);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->GetName(), "seq_one");
  EXPECT_EQ(Current()->GetExpectedPressesForTesting(), 2);
  EXPECT_EQ(m_level->GetLevelIndexForTesting(), 0);
  EXPECT_EQ(m_level->GetSequenceCount(), 2);
  EXPECT_STREQ(m_level->GetMetronomeSoundFile(), "tick");
  EXPECT_STREQ(m_level->GetMetronomeMarks(), "beat");
  // All four marks get a shape in 0..4, the closing weak ones included.
  for (uint32_t k = 0; k < 4; ++k) {
    EXPECT_GE(DueShape(k), 0);
    EXPECT_LT(DueShape(k), 5);
  }
  // The first sequence takes the easy list as it stands: 200, 50, 10, 30, in the order window,
  // sweet, shapePoints, notePoints. The settings are static and shared by every mark.
  const auto& settings = Game4Node::TimingMark::GetSettingsForTesting();
  EXPECT_EQ(settings.window, 200);
  EXPECT_EQ(settings.sweet, 50);
  EXPECT_EQ(settings.shapePoints, 10);
  EXPECT_EQ(settings.notePoints, 30);
  EXPECT_NE(settings.sounds.sweet, nullptr);
  EXPECT_EQ(m_level->GetBubblesForTesting()->Count(), 20u);
  EXPECT_EQ(SchoolLook(), 0u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(BoxLook(i), 0u);
}

// Each case writes the four files a load reads. The names field is a part the thrown text must
// contain, such as the file or key at fault.
TEST_F(LevelTest, LevelsThatCannotBePlayedAreRefusedNamingTheResource) {
  struct Case {
    const char* what;
    std::string globals;
    std::string level;
    std::string timing;
    std::string beat;
    int32_t number;
    const char* names;
  };
  // A level that plays when the other files are sound: one sequence, seq_x, with the metronome
  // ticking on the "beat" marks.
  const std::string good = "settings = 1, 0\nsequences = seq_x\nmetronome = tick beat\n";
  // One strong mark and the two closing weak ones: the fewest accepted, since the "two marks" case
  // below is refused.
  const std::string timing = "strong = 100\nweak = 800\nweak = 2000\n";
  const std::string beat = "mark = 0\nwrap = 500\n";
  // Ten strong marks at 0, 100, ..., 900 and then the two weak ones. The passing run below expects
  // ten presses, and one more strong line makes thirteen marks, which is refused.
  std::string twelve;
  for (int i = 0; i < 10; ++i) twelve += "strong = " + std::to_string(100 * i) + "\n";
  twelve += "weak = 5000\nweak = 6000\n";
  // The first case asks for level 2, and no level02_ file is written. A beat with a mark at 600
  // past its wrap at 500 is refused, while the passing run below puts a mark right at the wrap.
  const Case cases[] = {
      {"no level file", kGlobals, good, timing, beat, 2, "'level02_'"},
      {"no sequence", kGlobals, "settings = 1, 0\n", timing, beat, 1, "'level01_'"},
      {"count 0", kGlobals, "settings = 0, 0\nsequences = seq_x\n", timing, beat, 1, "'level01_'"},
      {"no school", "bubbles = b x pop 0 20\n", good, timing, beat, 1, "No moonfish school for 'level01_'"},
      {"no school object", "moonfish = shape0 fish good bad 0 nothing\n", good, timing, beat, 1,
       "names no object"},
      {"four shapes", "moonfish = shape0 a b c shape1 a b c shape2 a b c shape3 a b c 1 moonfish\n", good,
       timing, beat, 1, "has not five shapes"},
      {"one shape", "moonfish = shape0 a b c 0 moonfish\n", good, timing, beat, 1, "has not five shapes"},
      {"shape cut short", "moonfish = shape0 fish good\n", good, timing, beat, 1,
       "'moonfish' in 'G4_globals'"},
      {"no school named", "moonfish = shape0 fish good bad 1\n", good, timing, beat, 1,
       "'moonfish' in 'G4_globals'"},
      {"bubbles cut short", "bubbles = b x pop 10\n", good, timing, beat, 1, "'bubbles' in 'G4_globals'"},
      {"timing file missing", kGlobals, "settings = 1, 0\nsequences = seq_gone\n", timing, beat, 1,
       "'seq_gone'"},
      {"two marks", kGlobals, good, "strong = 100\nweak = 800\n", beat, 1, "'seq_x'"},
      {"thirteen marks", kGlobals, good, "strong = 1\n" + twelve, beat, 1, "'seq_x'"},
      {"strong second to last", kGlobals, good, "strong = 100\nstrong = 800\nweak = 2000\n", beat, 1,
       "'seq_x'"},
      {"beat wraps early", kGlobals, good, timing, "mark = 0\nmark = 600\nwrap = 500\n", 1, "'beat'"},
  };
  // The room is started once from SetUp's files. Dropping m_level leaves the room to the levels
  // built in the loop.
  StartLevelRoom();
  m_level.reset();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Text("G4_globals", c.globals);
    Text("level01_", c.level);
    Text("seq_x", c.timing);
    Text("beat", c.beat);
    // A fresh level per case, so nothing a failed load left behind reaches the next case.
    Game4Node::Level level(*m_levelRoom, *m_levelRoom);
    // Both loads sit in one call, so a refusal is caught whichever of them throws it.
    const std::string text = Refusal([&] {
      level.LoadGlobals();
      level.LoadLevel(c.number);
    });
    EXPECT_NE(text.find(c.names), std::string::npos) << text;
  }
  // Twelve marks, a beat wrapping at its last mark, and "bubbles" over twenty play.
  Text("G4_globals", std::string(kGlobals) + "bubbles = b x pop 0 99\n");
  Text("level01_", good);
  Text("seq_x", twelve);
  Text("beat", "mark = 0\nmark = 500\nwrap = 500\n");
  Game4Node::Level level(*m_levelRoom, *m_levelRoom);
  EXPECT_EQ(Refusal([&] {
              level.LoadGlobals();
              level.LoadLevel(1);
            }),
            "");
  // Twelve marks less the two closing weak ones: ten presses.
  EXPECT_EQ(level.GetCurrentSequence()->GetExpectedPressesForTesting(), 10);
  EXPECT_EQ(level.GetBubblesForTesting()->Count(), 20u);
}

// Step(9) runs frames in node state 9, the demonstration's state.
TEST_F(LevelTest, TheDemonstrationWaitsForTheBubblesAndABeatThenShowsEachStrongMark) {
  StartLevelRoom();
  m_level->LoadLevel(1);
  Step(9);
  EXPECT_EQ(m_level->GetPhaseForTesting(), Game4Node::Level::kReady) << "a step count of 0 fills at once";
  // With two presses, bubbles 0 and 1 are blown for the demonstration and bubble 2 stays idle. The
  // copy's bubbles start at 10, as the later tests show.
  EXPECT_EQ(BubbleLook(1), Game4Node::Bubble::kBlown);
  EXPECT_EQ(BubbleLook(2), Game4Node::Bubble::kIdle);
  // No beat, no demonstration.
  for (int i = 0; i < 30; ++i) Step(9);
  EXPECT_EQ(m_level->GetPhaseForTesting(), Game4Node::Level::kReady);
  EXPECT_EQ(SchoolLook(), 0u);

  // OnMark(nullptr) stands in for a metronome beat. The demonstration starts on it, and the marks'
  // offset becomes 1 ms.
  m_level->OnMark(nullptr);
  const uint32_t beat = Now();
  EXPECT_EQ(m_level->GetPhaseForTesting(), Game4Node::Level::kDemonstrating);
  EXPECT_EQ(Game4Node::TimingMark::GetSettingsForTesting().offset, 1);
  std::vector<uint32_t> looks;
  // Records each change of the school's look until the room is told it is the player's turn,
  // giving up after 3 s.
  while (m_levelRoom->calls.empty() && Now() - beat < 3000) {
    Step(9);
    if (looks.empty() || looks.back() != SchoolLook()) looks.push_back(SchoolLook());
  }
  const uint32_t first = static_cast<uint32_t>(DueShape(0));
  const uint32_t second = static_cast<uint32_t>(DueShape(1));
  // Each strong mark shows two looks for its shape, 3*shape+5 and then 3*shape+7. Shape 2, for
  // example, shows 11 and then 13.
  EXPECT_EQ(looks, (std::vector<uint32_t>{0, 3 * first + 5, 3 * first + 7, 3 * second + 5, 3 * second + 7}));
  EXPECT_EQ(m_levelRoom->calls, Names{"turn"});
  // The turn comes at the weak mark at 800, plus the 1 ms offset, plus at most one 10 ms frame:
  // 801 to 811 ms.
  EXPECT_GE(Now() - beat, 801u);
  EXPECT_LE(Now() - beat, 811u);
  EXPECT_EQ(m_level->GetPhaseForTesting(), Game4Node::Level::kWaiting);
  // The turn's twenty seconds run from here: without a press they end the sequence as too slow.
  const uint32_t turn = Now();
  while (m_levelRoom->calls.size() == 1 && Now() - turn < 25000) Step(11, 100);
  EXPECT_EQ(m_levelRoom->calls, (Names{"turn", "result wrong slow"}));
}

TEST_F(LevelTest, NoStartWithinTwentySecondsOfTheTurnIsTooSlow) {
  StartLevelRoom();
  m_level->LoadLevel(1);
  ShapeButton(2)->Enable();
  Demonstrate();
  m_levelRoom->calls.clear();
  const uint32_t turn = Now();
  while (m_levelRoom->calls.empty() && Now() - turn < 25000) Step(11, 100);
  EXPECT_EQ(m_levelRoom->calls, Names{"result wrong slow"});
  // The 20 s ran out within one 100 ms frame: 20000 to 20100 ms.
  EXPECT_GE(Now() - turn, 20000u);
  EXPECT_LT(Now() - turn, 20100u);
  // The judgement disables a button enabled before the turn and puts the school back to look 0.
  EXPECT_FALSE(ShapeButton(2)->IsEnabled());
  EXPECT_EQ(SchoolLook(), 0u);
}

TEST_F(LevelTest, ACopyInTimeScoresEachPressAddsTheBonusAndMovesOnWithNewShapes) {
  StartLevelRoom();
  m_level->LoadLevel(1);
  Demonstrate();
  m_levelRoom->calls.clear();
  BeginCopy();
  EXPECT_EQ(m_level->GetPhaseForTesting(), Game4Node::Level::kCopying);
  // The first press is the one that began the copy: t = 0, 100 ms before its mark, in the near band.
  const int32_t first = DueShape(0);
  const int32_t second = DueShape(1);
  // The copy began at t = 0 and the first mark is at 100, so 100 ms off. The expected score is
  // shapePoints 10 twice: 20.
  EXPECT_EQ(Press(first), 10 + 10);
  while (Now() - m_levelRoom->pressTime < 400) Step(12);
  // Right on the mark: 10 + 30 in the sweet spot, and the bonus of 100 because the press completes
  // a correct copy. The total is 20 + 140 = 160.
  EXPECT_EQ(Press(second), 10 + 30 + 100) << "sweet spot and the bonus";
  EXPECT_EQ(m_level->GetPointsForTesting(), 20 + 140);
  EXPECT_EQ(m_levelRoom->calls, Names{"result correct"});
  // A correct copy gives the school look 20 and ticks one check box (look 1). Box 1 waits for the
  // next sequence.
  EXPECT_EQ(SchoolLook(), 20u);
  EXPECT_EQ(BoxLook(0), 1u);
  EXPECT_EQ(BoxLook(1), 0u);
  EXPECT_TRUE(m_level->IsSequenceSoundPlaying());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(ShapeButton(i)->IsEnabled());
  // The mark that would have judged the copy was stopped with the last press, and the turn's twenty
  // seconds with the copy's start.
  for (int i = 0; i < 200; ++i) Step(12);
  EXPECT_EQ(m_levelRoom->calls, Names{"result correct"});
  for (int i = 0; i < 200; ++i) Step(12, 100);
  EXPECT_EQ(m_levelRoom->calls, Names{"result correct"});

  // Sequence k = 1 of 2 takes the midpoint: window (200 + 300)/2 = 250 and sweet (50 + 60)/2 = 55.
  // The sequence's points start again from 0.
  m_level->StartSequence();
  EXPECT_EQ(m_level->GetSequenceIndex(), 1);
  EXPECT_EQ(Current()->GetName(), "seq_two");
  EXPECT_EQ(m_level->GetPointsForTesting(), 0);
  EXPECT_GE(DueShape(0), 0);
  EXPECT_EQ(Game4Node::TimingMark::GetSettingsForTesting().window, 250);
  EXPECT_EQ(Game4Node::TimingMark::GetSettingsForTesting().sweet, 55);
  EXPECT_EQ(m_level->GetPhaseForTesting(), Game4Node::Level::kWaiting);
}

TEST_F(LevelTest, AWrongPressFailsTheCopyAndTheSequenceComesAgainWithItsShapes) {
  StartLevelRoom();
  m_level->LoadLevel(1);
  Demonstrate();
  m_levelRoom->calls.clear();
  BeginCopy();
  const int32_t first = DueShape(0);
  const int32_t second = DueShape(1);
  // (first+1)%5 is never the due shape, so it scores 0 and pops bubble 10, the copy bubble of the
  // first press.
  EXPECT_EQ(Press((first + 1) % 5), 0);
  EXPECT_EQ(BubbleLook(10), Game4Node::Bubble::kPopped);
  while (Now() - m_levelRoom->pressTime < 400) Step(12);
  // The second press lands on its mark and still scores 10 + 30. The bonus is withheld because the
  // copy is already wrong.
  EXPECT_EQ(Press(second), 40) << "scored, but no bonus";
  EXPECT_EQ(m_levelRoom->calls, Names{"result wrong"});
  EXPECT_EQ(SchoolLook(), 0u);
  EXPECT_EQ(BoxLook(0), 0u);

  // After a failure, StartSequence stays at index 0, keeps the same shapes and sets the popped
  // bubble idle again.
  m_level->StartSequence();
  EXPECT_EQ(m_level->GetSequenceIndex(), 0);
  EXPECT_EQ(Current()->GetName(), "seq_one");
  EXPECT_EQ(DueShape(0), first);
  EXPECT_EQ(DueShape(1), second);
  EXPECT_EQ(BubbleLook(10), Game4Node::Bubble::kIdle);
}

TEST_F(LevelTest, ACopyLeftUnfinishedIsJudgedAtTheLastMarkAsTooSlow) {
  StartLevelRoom();
  m_level->LoadLevel(1);
  Demonstrate();
  m_levelRoom->calls.clear();
  BeginCopy();
  // One correct press, then no more. The copy is left for the closing weak mark to judge.
  EXPECT_GT(Press(DueShape(0)), 0);
  while (m_levelRoom->calls.empty() && Now() - m_levelRoom->pressTime < 3000) Step(12);
  EXPECT_EQ(m_levelRoom->calls, Names{"result wrong slow"});
  // The closing mark at 2000 ms, plus the 1 ms offset, plus at most one 10 ms frame: 2001 to 2011
  // ms.
  EXPECT_GE(Now() - m_levelRoom->pressTime, 2001u);
  EXPECT_LE(Now() - m_levelRoom->pressTime, 2011u);
}

TEST_F(LevelTest, TheLastSequenceCopiedCompletesTheLevelAndLetsGoOfItsSequences) {
  // Written before the start, so the level loads a single sequence. Its one copy is then the last
  // one.
  Text("level01_", "settings = 1, 0\neasy_settings = 200, 50, 10, 30, 100\nsequences = seq_one\n");
  StartLevelRoom();
  m_level->LoadLevel(1);
  Demonstrate();
  m_levelRoom->calls.clear();
  BeginCopy();
  Press(DueShape(0));
  while (Now() - m_levelRoom->pressTime < 400) Step(12);
  Press(DueShape(1));
  // The last sequence copied brings "complete" in place of a "result" call. The current sequence
  // is gone and the metronome has no marks left.
  EXPECT_EQ(m_levelRoom->calls, Names{"complete"});
  EXPECT_EQ(Current(), nullptr);
  EXPECT_STREQ(m_level->GetMetronomeMarks(), "");
  // Nothing is left to play or to press until the next level loads.
  for (int i = 0; i < 20; ++i) Step(12);
  // With no sequence, frames in state 12 do nothing, a shape scores 0 and StartSequence has
  // nothing to start.
  EXPECT_EQ(m_level->GetShapePoints(0), 0);
  m_level->StartSequence();
  // Loading again restores the first sequence, so a completed level can be played anew.
  m_level->LoadLevel(1);
  EXPECT_EQ(Current()->GetName(), "seq_one");
}
