// The music game's songs on the generated content: note tokens, what a song loads, the song's notes
// tick by tick and its restart, free play's clicks taken at the next tick, the percussion, the song
// change on the third update, the dance's stop delay, the shells, content with parts missing, and
// the tracks that object and sound names lead to.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Game3Stage.h"
#include "framework/app/MouseCursor.h"
#include "framework/clickables/ButtonSeries.h"
#include "framework/clickables/Clickable.h"
#include "framework/sound/GameSound.h"
#include "game3/Game3Text.h"
#include "platform/win/kernel/AsciiCase.h"
#include "sound/Sound.h"

namespace {

using test::Game3Stage;
using Names = std::vector<std::string>;

bool SameName(const std::string& a, const std::string& b) {
  return plat::EqualsIgnoringCase(a, b);
}

struct TokenCase {
  const char* token;
  std::optional<Game3Node::Note> note;
};

void PrintTo(const TokenCase& c, std::ostream* out) {
  *out << '"' << c.token << '"';
}

class Game3Tokens : public testing::TestWithParam<TokenCase> {};

TEST_P(Game3Tokens, ATokenIsALetterOfEitherCaseADigitAColonAndALengthThatFits) {
  const TokenCase& c = GetParam();
  const std::optional<Game3Node::Note> note = game3::ParseNoteToken(c.token);
  ASSERT_EQ(note.has_value(), c.note.has_value());
  if (!note) return;
  EXPECT_EQ(note->letter, c.note->letter);
  EXPECT_EQ(note->loop, c.note->loop);
  EXPECT_EQ(note->length, c.note->length);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, Game3Tokens,
    testing::Values(TokenCase{"A0:4", Game3Node::Note{0, false, 4}},
                    TokenCase{"A1:4", Game3Node::Note{0, true, 4}},
                    TokenCase{"B0:2", Game3Node::Note{1, false, 2}},
                    // The reader hands the scripts over in lower case.
                    TokenCase{"a1:4", Game3Node::Note{0, true, 4}},
                    TokenCase{"b0:2", Game3Node::Note{1, false, 2}},
                    TokenCase{"Z9:32767", Game3Node::Note{25, true, 32767}},
                    TokenCase{"A0:12;", Game3Node::Note{0, false, 12}}, TokenCase{"A1-4", std::nullopt},
                    TokenCase{"AX:4", std::nullopt}, TokenCase{"A0:0", Game3Node::Note{0, false, 0}},
                    TokenCase{"B1:00", Game3Node::Note{1, true, 0}}, TokenCase{"A0:32768", std::nullopt},
                    TokenCase{"A0:4294967300", std::nullopt}, TokenCase{"A0:", std::nullopt},
                    TokenCase{"10:4", std::nullopt}, TokenCase{"", std::nullopt}));

TEST(Game3Notes, AListKeepsTheGoodTokensInOrderAndStartsAfresh) {
  std::list<Game3Node::Note> notes = {Game3Node::Note{3, true, 9}};
  Game3Node::ParseNotes(notes, "a0:2  junk b0:1\tA1:3 A0:0");
  ASSERT_EQ(notes.size(), 4u);
  std::vector<int> lengths;
  for (const Game3Node::Note& note : notes) lengths.push_back(note.length);
  EXPECT_EQ(lengths, std::vector<int>({2, 1, 3, 0}));
}

// Object and sound names lead with "char" in any case; a missing or short name has no track.
TEST(Game3Names, TheTrackOfANameIsItsDigitAfterCharInAnyCase) {
  const struct {
    const char* name;
    int object;
    int sound;
  } cases[] = {
      {"char3", 3, -1},   {"CHAR6", 6, -1},   {"Char0_a", -1, 0}, {"cHaR6_", -1, 6},
      {"char7", -1, -1},  {"char7_", -1, -1}, {"cha", -1, -1},    {"char", -1, -1},
      {"char3x", -1, -1}, {"xchar3", -1, -1}, {"", -1, -1},       {nullptr, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(none)");
    EXPECT_EQ(game3::TrackOfObjectName(c.name), c.object);
    EXPECT_EQ(game3::TrackOfSoundName(c.name), c.sound);
  }
}

TEST_F(Game3Stage, ActivationLoadsTheDefaultSongWithItsCharactersSoundsClamsAndTick) {
  Start();
  EXPECT_EQ(m_node->GetSongListForTesting(), Names({"g3_song0", "g3_song1", "g3_song2"}));
  EXPECT_EQ(m_node->GetSongIndexForTesting(), 1u);
  EXPECT_EQ(AnimationOf("songIcon"), 1u);
  // The default song's own files: its setup's sounds, its script's tick and its percussion.
  EXPECT_PRED2(SameName, FileOf("char0_0"), "TM_s1_oskel_0");
  EXPECT_PRED2(SameName, FileOf("TickTime"), "TM_tick200");
  EXPECT_PRED2(SameName, FileOf("perc0"), "TM_s1_perc0");
  ASSERT_NE(NodeSound("TickTime"), nullptr);
  EXPECT_TRUE(Sounding("TickTime"));
  EXPECT_TRUE(NodeSound("TickTime")->GetEngineSound()->IsLooping());
  EXPECT_NE(NodeSound("perc1"), nullptr);
  EXPECT_EQ(NodeSound("perc2"), nullptr);
  // Three sets of eight shell sounds.
  for (int set = 0; set < 4; ++set) {
    for (int shell = 0; shell < 8; ++shell) {
      const std::string name = "TM_set" + std::to_string(set) + "_" + std::to_string(shell);
      EXPECT_EQ(NodeSound(name.c_str()) != nullptr, set < 3) << name;
    }
  }
  for (int i = 0; i < Game3Node::kTrackCount; ++i) {
    SCOPED_TRACE(i);
    const std::string name = "char" + std::to_string(i);
    const Game3Node::CharacterTrack& track = m_node->GetTrackForTesting(i);
    ASSERT_NE(track.character, nullptr);
    EXPECT_EQ(Find(name.c_str()), track.character);
    EXPECT_NE(NodeSound((name + "_0").c_str()), nullptr);
    EXPECT_NE(NodeSound((name + "_1").c_str()), nullptr);
    EXPECT_EQ(track.loopToggle->GetVisibleIndex(), 0);
  }
  // Every track is done, so the main character does not dance: it plays its intro.
  EXPECT_EQ(AnimationOf("NPCPilo"), 5u);
  EXPECT_EQ(m_node->GetTrackForTesting(0).notes.size(), 3u);
  EXPECT_EQ(m_node->GetTrackForTesting(1).notes.size(), 2u);
  EXPECT_TRUE(m_node->GetTrackForTesting(2).notes.empty());
  EXPECT_FALSE(dynamic_cast<Clickable*>(Find("char4"))->IsEnabled());
  EXPECT_EQ(Find("char3")->GetX(), 0.0f);
  EXPECT_EQ(Find("char3")->GetY(), 10.0f);
  EXPECT_EQ(m_node->GetModeForTesting(), Game3Node::kFreePlay);
  // Each clam has its three sounds: a press starts its attack.
  ClearSounds();
  for (int i = 0; i < Game3Node::kClamCount; ++i) {
    const std::string button = "clam" + std::to_string(i) + "_button";
    const Qel::Point2 at = CentreOf(button.c_str());
    MouseAt(EventId::MouseDown, at.X(), at.Y());
    Frame(10);
    MouseAt(EventId::MouseUp, at.X(), at.Y());
    Frame(10);
  }
  Names attacks;
  for (int i = 0; i < Game3Node::kClamCount; ++i)
    attacks.push_back("clam" + std::to_string(i) + "_sound_attack");
  EXPECT_EQ(Started([](const std::string& name) { return name.find("_sound_attack") != std::string::npos; }),
            attacks);
}

// The song's ticks posted as the tick sound's loop event, with no frame between them.
class Game3Ticks : public Game3Stage {
protected:
  void SetUp() override {
    Game3Stage::SetUp();
    Start();
    SkipIntro();
  }
  // The track sounds that each tick started, as "tick:sound".
  Names TickStarts(int ticks) {
    Names starts;
    for (int tick = 1; tick <= ticks; ++tick) {
      ClearSounds();
      Tick();
      for (const std::string& name : Started([](const std::string& n) { return n.rfind("char", 0) == 0; }))
        starts.push_back(std::to_string(tick) + ":" + name);
    }
    return starts;
  }
};

TEST_F(Game3Ticks, TheSongPlaysEachNoteAtItsTickRestsInSilenceAndStartsAgainOnceAllTracksAreDone) {
  // The end of the talk started the song.
  ASSERT_EQ(m_node->GetModeForTesting(), Game3Node::kSongPlaying);
  // Oskel: A0:2 B0:1 A1:3 at ticks 1, 4 and 6; Orvel: B0:2 A1:2, its loop at tick 4. After the
  // ninth tick every track is done: the tenth starts the song again, whose first note is the
  // eleventh tick's.
  EXPECT_EQ(TickStarts(16),
            Names({"1:char0_0", "4:char1_1", "6:char0_1", "11:char0_0", "14:char1_1", "16:char0_1"}));
}

// Oskel's script replaced by notes and rests of length 0 among longer ones.
class Game3ZeroLengthTicks : public Game3Ticks {
protected:
  void SetUp() override {
    Game3Stage::SetUp();
    Start([](Tables& tables) {
      for (fixture::TextFileSpec& text : Game3Table(tables).m_textFiles) {
        if (text.m_name != "G3_Script1") continue;
        for (std::string& line : text.m_lines) {
          if (line.rfind("Oskel", 0) == 0) line = "Oskel = A0:0 B0:0 A1:1 A0:0 A0:2";
        }
      }
    });
    SkipIntro();
  }
};

TEST_F(Game3ZeroLengthTicks, ANoteOfLengthZeroTakesOneTickSoTheNotesAfterItKeepTheirTicks) {
  EXPECT_EQ(m_node->GetTrackForTesting(0).notes.size(), 5u);
  // Oskel: A0:0 at tick 1, the rest B0:0 at 2, A1:1 at 3 (its end at 4), A0:0 at 5 and A0:2 at 6;
  // Orvel's loop at 4 as ever. Oskel is done after tick 8, Orvel after 6: the ninth tick starts
  // the song again, whose first note is the tenth tick's.
  EXPECT_EQ(TickStarts(11),
            Names({"1:char0_0", "3:char0_1", "4:char1_1", "5:char0_0", "6:char0_0", "10:char0_0"}));
}

TEST_F(Game3Ticks, ANotesAnimationAndSoundLastUntilItsEndAndARestIsSilent) {
  std::vector<uint32_t> animations;
  std::vector<bool> sounding;
  for (int tick = 1; tick <= 9; ++tick) {
    Tick();
    animations.push_back(AnimationOf("char0"));
    sounding.push_back(Sounding("char0_0") || Sounding("char0_1"));
  }
  EXPECT_EQ(animations, std::vector<uint32_t>({4, 4, 4, 0, 0, 3, 3, 3, 0}));
  EXPECT_EQ(sounding, std::vector<bool>({true, true, true, false, false, true, true, true, false}));
  // The looping note showed its part on the toggle.
  EXPECT_EQ(m_node->GetTrackForTesting(0).loopToggle->GetVisibleIndex(), 1);
  // A character click does nothing while the song plays: once the song is stopped, the next tick
  // starts nothing for it.
  ClickObject("char2");
  ClickObject("PlaySongTrigger");
  ASSERT_EQ(m_node->GetModeForTesting(), Game3Node::kFreePlay);
  EXPECT_EQ(TickStarts(1), Names());
}

TEST_F(Game3Ticks, InFreePlayAClickTakesEffectAtTheNextTickAndTwoClicksCancel) {
  ClickObject("PlaySongTrigger");
  ASSERT_EQ(m_node->GetModeForTesting(), Game3Node::kFreePlay);
  const Game3Node::CharacterTrack& tesh = m_node->GetTrackForTesting(2);
  ClickObject("char2");
  EXPECT_FALSE(Sounding("char2_0"));
  EXPECT_EQ(TickStarts(1), Names({"1:char2_0"}));
  EXPECT_EQ(AnimationOf("char2"), 4u);
  // The part sounds: the main character dances from the next frame.
  Frame();
  EXPECT_TRUE(Dancing());

  ClickObject("char2");
  ClickObject("char2");
  EXPECT_EQ(TickStarts(1), Names());

  // The looping part: its toggle first, then the click starts the loop, and the next click stops it.
  ClickObject("loopToggle2_0");
  EXPECT_EQ(tesh.loopToggle->GetVisibleIndex(), 1);
  ClickObject("char2");
  EXPECT_EQ(TickStarts(1), Names({"1:char2_1"}));
  EXPECT_TRUE(Sounding("char2_1"));
  EXPECT_EQ(AnimationOf("char2"), 3u);
  ClickObject("char2");
  EXPECT_EQ(TickStarts(1), Names());
  EXPECT_FALSE(Sounding("char2_1"));
  EXPECT_EQ(AnimationOf("char2"), 0u);
  // Every part is done again: the main character stops dancing after the stop delay.
  EXPECT_TRUE(FramesUntil([this] { return AnimationOf("NPCPilo") == 8u; }, 100, 20));
}

TEST_F(Game3Ticks, ThePercussionSwitchesAtTheNextTickAndTwoSwitchesBeforeItCancel) {
  ClickObject("PlaySongTrigger");
  ClickObject("prec_play");
  EXPECT_FALSE(Sounding("perc0"));
  Tick();
  EXPECT_TRUE(Sounding("perc0"));
  EXPECT_TRUE(NodeSound("perc0")->GetEngineSound()->IsLooping());

  ClickObject("prec_next");
  EXPECT_EQ(AnimationOf("prec_play"), 1u);
  EXPECT_TRUE(Sounding("perc0"));
  Tick();
  EXPECT_FALSE(Sounding("perc0"));
  EXPECT_TRUE(Sounding("perc1"));

  ClickObject("prec_play");
  ClickObject("prec_play");
  Tick();
  EXPECT_TRUE(Sounding("perc1"));
  ClickObject("prec_prev");
  ClickObject("prec_prev");
  EXPECT_EQ(AnimationOf("prec_play"), 1u);
}

TEST_F(Game3Ticks, ASongChangeComesOnTheThirdUpdateWithTheNewTickAndAPlayingSongGoesOn) {
  ASSERT_EQ(m_node->GetModeForTesting(), Game3Node::kSongPlaying);
  ASSERT_EQ(NodeSound("TickTime")->GetEngineSound()->GetLengthMs(), 200u);
  // While the change is pending the cursor waits and takes no clicks.
  ClickObject("NextSong");
  EXPECT_FALSE(MouseCursor::Instance().IsEnabled());
  Frame();
  Frame();
  EXPECT_FALSE(MouseCursor::Instance().IsEnabled());
  EXPECT_EQ(AnimationOf("songIcon"), 1u);
  EXPECT_PRED2(SameName, FileOf("char0_0"), "TM_s1_oskel_0");
  Frame();
  EXPECT_TRUE(MouseCursor::Instance().IsEnabled());
  EXPECT_EQ(m_node->GetSongIndexForTesting(), 2u);
  EXPECT_PRED2(SameName, FileOf("char0_0"), "TM_s2_oskel_0");
  EXPECT_EQ(AnimationOf("PlaySongTrigger"), 2u);
  EXPECT_EQ(AnimationOf("songIcon"), 2u);
  // The old tick was stopped and let go: the new song ticks at its own tempo.
  ASSERT_NE(NodeSound("TickTime"), nullptr);
  EXPECT_EQ(NodeSound("TickTime")->GetEngineSound()->GetLengthMs(), 300u);
  EXPECT_TRUE(Sounding("TickTime"));
  Frame();
  EXPECT_EQ(m_node->GetModeForTesting(), Game3Node::kSongPlaying);

  // Back and round the list: index 1, then 0, then 2 again.
  for (const uint32_t expected : {1u, 0u, 2u}) {
    ClickObject("PrevSong");
    Frames(3);
    EXPECT_EQ(AnimationOf("songIcon"), expected);
  }
}

TEST_F(Game3Ticks, TheMainCharacterDancesWhileACharacterSoundsAndRestsTheStopDelayAfter) {
  ClickObject("PlaySongTrigger");
  ClickObject("char0");
  Tick();
  ASSERT_TRUE(FramesUntil([this] { return AnimationOf("NPCPilo") == 7u; }, 100, 20));
  // The one-shot part ends by itself; the stop delay of the level list (700 ms) then runs, from the
  // game clock of the frame after, which is the frame before's.
  ASSERT_TRUE(FramesUntil(
      [this] {
        const Names finished = m_sounds->Of(Qel::EventId::SoundFinished);
        return std::find(finished.begin(), finished.end(), "char0_0") != finished.end();
      },
      100, 20));
  Frame();
  Frames(16, 40);
  EXPECT_EQ(AnimationOf("NPCPilo"), 7u);
  Frame(40);
  EXPECT_EQ(AnimationOf("NPCPilo"), 8u);
}

TEST_F(Game3Ticks, AShellPlaysTheSoundOfItsSetAndShowsItsSparkle) {
  auto* shell = Sprite("sets_objects03");
  ASSERT_NE(shell, nullptr);
  // The activation gave every shell a set of its own choosing, out of the three.
  for (int i = 0; i < 8; ++i) {
    const std::string name = "sets_objects0" + std::to_string(i);
    EXPECT_LT(AnimationOf(name.c_str()), 3u);
  }
  shell->SetAnimation(2, 0);
  ClearSounds();
  ClickObject("sets_objects03");
  EXPECT_EQ(Started(), Names({"tm_set2_3"}));
  EXPECT_TRUE(Shown(Find("sparkles3")));
  EXPECT_FALSE(Shown(Find("sparkles2")));

  std::vector<uint32_t> before;
  for (int i = 0; i < 8; ++i) before.push_back(AnimationOf(("sets_objects0" + std::to_string(i)).c_str()));
  std::vector<uint32_t> after = before;
  for (int round = 0; round < 5 && after == before; ++round) {
    ClickObject("sets_randomize");
    after.clear();
    for (int i = 0; i < 8; ++i) after.push_back(AnimationOf(("sets_objects0" + std::to_string(i)).c_str()));
  }
  EXPECT_NE(after, before);
  for (const uint32_t animation : after) EXPECT_LT(animation, 3u);
}

// Content with a part missing: the game runs, says what is missing once, and leaves by "exit1".
struct BadContentCase {
  const char* what;
  std::function<void(Game3Stage::Tables&)> change;
  const char* trace;
};

void PrintTo(const BadContentCase& c, std::ostream* out) {
  *out << c.what;
}

void DropText(Game3Stage::Tables& tables, const std::string& prefix) {
  std::erase_if(tables[1].m_textFiles,
                [&prefix](const fixture::TextFileSpec& file) { return file.m_name.rfind(prefix, 0) == 0; });
}

void DropObjects(Game3Stage::Tables& tables, const std::string& prefix) {
  for (fixture::ObjectFileSpec& file : tables[1].m_objectFiles) {
    std::erase_if(file.m_objects, [&prefix](const fixture::ObjectSpec& object) {
      return object.m_name.rfind(prefix, 0) == 0;
    });
  }
}

void DropLines(Game3Stage::Tables& tables, const std::string& file, const std::string& prefix) {
  for (fixture::TextFileSpec& text : tables[1].m_textFiles) {
    if (text.m_name.rfind(file, 0) != 0) continue;
    std::erase_if(text.m_lines, [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
  }
}

class Game3BadContent : public Game3Stage, public testing::WithParamInterface<BadContentCase> {
protected:
  static void SetUpTestSuite() { setenv("PILO_TRACE", "1", 1); }
};

TEST_P(Game3BadContent, TheGameRunsWithoutItTracesItAndLeavesByTheWayOut) {
  const BadContentCase& c = GetParam();
  testing::internal::CaptureStderr();
  Start(c.change);
  SkipIntro();
  static char tick[] = "TickTime";
  for (const char* click :
       {"char0", "prec_play", "prec_next", "sets_next", "sets_randomize", "PlaySongTrigger"}) {
    if (Find(click)) ClickObject(click);
    Qel::EventManager::GetInstance()->PostEvent(Qel::kEventSound, Qel::EventId::SoundLooped, tick);
  }
  if (Find("NextSong")) ClickObject("NextSong");
  Frames(20);
  ClickObject("exit1");
  const bool left = FramesUntil([] { return NodeManager::Instance().GetCurrentId() == kNodeHub; }, 1000);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(left);
  EXPECT_NE(trace.find(c.trace), std::string::npos) << trace.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(
    Missing, Game3BadContent,
    testing::Values(
        BadContentCase{"LevelList", [](Game3Stage::Tables& tables) { DropText(tables, "GAME3_LevelList"); },
                       "the level list names no song"},
        BadContentCase{"Sets",
                       [](Game3Stage::Tables& tables) { DropText(tables, "GAME3_object_set_sounds"); },
                       "no sound sets 'GAME3_object_set_sounds'"},
        BadContentCase{"Script", [](Game3Stage::Tables& tables) { DropText(tables, "G3_Script"); },
                       "no script file"},
        BadContentCase{"TickTime",
                       [](Game3Stage::Tables& tables) { DropLines(tables, "G3_Script", "TickTime"); },
                       "no 'TickTime' sound"},
        BadContentCase{"Percussion", [](Game3Stage::Tables& tables) { DropText(tables, "G3_Perc"); },
                       "no percussion file"},
        BadContentCase{"Toggles", [](Game3Stage::Tables& tables) { DropObjects(tables, "loopToggle"); },
                       "Node 6"},
        BadContentCase{"SetBeforeNewSet",
                       [](Game3Stage::Tables& tables) {
                         for (fixture::TextFileSpec& text : tables[1].m_textFiles) {
                           if (text.m_name == "GAME3_object_set_sounds")
                             text.m_lines.insert(text.m_lines.begin() + 1, "TM_set0_0 = TM_set0_0");
                         }
                       },
                       "comes before the first set"},
        BadContentCase{"BadTokens",
                       [](Game3Stage::Tables& tables) {
                         for (fixture::TextFileSpec& text : tables[1].m_textFiles) {
                           if (text.m_name == "G3_Script1")
                             text.m_lines.push_back("Tesh = A0:0 A1-4 AX:4 A0:99999");
                         }
                       },
                       "'a0:99999' is not valid note information."}),
    [](const testing::TestParamInfo<BadContentCase>& test) { return std::string(test.param.what); });

}  // namespace
