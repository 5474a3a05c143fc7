// The clams on the generated content: a press and a release as the player makes them, the sustain
// that takes over before the attack ends, a release that comes first, presses that do not count, a
// clam without its object, and attacks too short for the overlap.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Game3Stage.h"
#include "game3/Game3Clam.h"

namespace {

using Names = std::vector<std::string>;

bool IsClamSound(const std::string& name) {
  return name.rfind("clam", 0) == 0;
}

// Each line of the song's setup that starts with the key gets the value instead.
void SetSetupValue(test::Game3Stage::Tables& tables, const std::string& key, const std::string& value) {
  for (fixture::TextFileSpec& text : tables[1].m_textFiles) {
    if (text.m_name != "G3_Setup1") continue;
    for (std::string& line : text.m_lines) {
      if (line.rfind(key + " ", 0) == 0) line = key + " = " + value;
    }
  }
}

// The clams as the default song's setup gives them their sounds; the second clam is pressed and let
// go at its button's centre.
class Game3Clams : public test::Game3Stage {
protected:
  void SetUp() override {
    Game3Stage::SetUp();
    StartWith({});
  }
  void StartWith(const std::function<void(Tables&)>& change) {
    Start(change);
    SkipIntro();
    m_at = CentreOf("clam2_button");
    ClearSounds();
  }

  void Press() {
    MouseAt(EventId::MouseDown, m_at.X(), m_at.Y());
    Frame(10);
  }
  void Release() {
    MouseAt(EventId::MouseUp, m_at.X(), m_at.Y());
    Frame(10);
  }

  Qel::Point2 m_at;
};

TEST_F(Game3Clams, AHeldClamSustainsFromJustBeforeItsAttackEndsUntilItIsReleased) {
  Press();
  EXPECT_EQ(AnimationOf("clam2"), 1u);
  EXPECT_TRUE(Sounding("clam2_sound_attack"));
  // The attack is 200 ms long: the sustain starts 50 ms before it ends, while it still sounds. The
  // clam's timer counts from the game clock of the press's frame, which is the frame before's.
  Frames(13, 10);
  EXPECT_FALSE(Sounding("clam2_sound_sustain"));
  Frame(10);
  EXPECT_TRUE(Sounding("clam2_sound_sustain"));
  EXPECT_TRUE(Sounding("clam2_sound_attack"));
  // It loops for as long as the clam is held.
  Frames(40, 20);
  EXPECT_TRUE(Sounding("clam2_sound_sustain"));
  Release();
  EXPECT_EQ(AnimationOf("clam2"), 3u);
  EXPECT_FALSE(Sounding("clam2_sound_sustain"));
  EXPECT_TRUE(Sounding("clam2_sound_decay"));
  EXPECT_EQ(Started(IsClamSound), Names({"clam2_sound_attack", "clam2_sound_sustain", "clam2_sound_decay"}));
}

TEST_F(Game3Clams, AReleaseBeforeTheSustainPlaysTheDecayAndTheSustainNeverStarts) {
  Press();
  Frames(3, 20);
  Release();
  Frames(30, 20);
  EXPECT_EQ(Started(IsClamSound), Names({"clam2_sound_attack", "clam2_sound_decay"}));
  EXPECT_FALSE(Sounding("clam2_sound_sustain"));
}

TEST_F(Game3Clams, ASecondPressWhileHeldAndAReleaseWhileIdleDoNothing) {
  Release();
  EXPECT_EQ(AnimationOf("clam2"), 0u);
  EXPECT_EQ(Started(IsClamSound), Names());
  Press();
  Press();
  Release();
  Release();
  EXPECT_EQ(Started(IsClamSound), Names({"clam2_sound_attack", "clam2_sound_decay"}));
  // A press elsewhere presses no clam; another clam's button presses only that clam.
  ClearSounds();
  MouseAt(EventId::MouseDown, 400, 300);
  Frame(10);
  EXPECT_EQ(Started(IsClamSound), Names());
  EXPECT_EQ(AnimationOf("clam2"), 3u);
  const Qel::Point2 other = CentreOf("clam5_button");
  MouseAt(EventId::MouseDown, other.X(), other.Y());
  Frame(10);
  EXPECT_EQ(Started(IsClamSound), Names({"clam5_sound_attack"}));
  EXPECT_EQ(AnimationOf("clam5"), 1u);
  EXPECT_EQ(AnimationOf("clam2"), 3u);
}

TEST_F(Game3Clams, AClamWithoutItsObjectStillPlaysItsSoundsUntilItLosesOneOfThem) {
  Game3Node::Clam loose(6, nullptr);
  loose.SetSounds("TM_s1_clam6_attack", "TM_s1_clam6_sustain", "TM_s1_clam6_decay");
  loose.Press();
  loose.Release();
  EXPECT_FALSE(loose.HitTest(0, 0));
  Frame(10);
  EXPECT_EQ(Started(IsClamSound), Names({"clam6_sound_attack", "clam6_sound_decay"}));

  // Fewer than three files drop the sounds it had.
  ClearSounds();
  loose.SetSounds("TM_s1_clam6_attack", nullptr, "TM_s1_clam6_decay");
  loose.Press();
  Frames(20, 20);
  loose.Release();
  Frame(10);
  EXPECT_EQ(Started(IsClamSound), Names());
}

// Clams whose sounds the test's setup chooses.
class Game3ClamSetup : public Game3Clams {
protected:
  void SetUp() override { Game3Stage::SetUp(); }
};

TEST_F(Game3ClamSetup, AClamWithoutAllThreeSoundsIsPressedAndLetGoInSilence) {
  StartWith([](Tables& tables) { SetSetupValue(tables, "clam2", "TM_s1_clam2_attack TM_s1_clam2_decay"); });
  Press();
  EXPECT_EQ(AnimationOf("clam2"), 1u);
  Frames(20, 20);
  Release();
  EXPECT_EQ(AnimationOf("clam2"), 3u);
  Frame(10);
  EXPECT_EQ(Started(IsClamSound), Names());
}

class Game3ShortAttack : public Game3ClamSetup, public testing::WithParamInterface<const char*> {};

TEST_P(Game3ShortAttack, AnAttackNoLongerThanTheOverlapStartsTheSustainAtTheNextUpdate) {
  // The shortest sounds of the content: the 150 ms click sounds, cut here to 40 ms by a clam of its
  // own whose attack is the 200 ms attack played with the timer's shortest wait. A wait of 0 would
  // keep the timer's first 500 ms, and one below 0 would wrap round: either way no sustain in time.
  StartWith([](Tables& tables) {
    SetSetupValue(tables, "clam2", std::string(GetParam()) + " TM_s1_clam2_sustain TM_s1_clam2_decay");
  });
  Press();
  Frames(10, 20);
  EXPECT_TRUE(Sounding("clam2_sound_sustain"));
  Release();
}

INSTANTIATE_TEST_SUITE_P(Attacks, Game3ShortAttack,
                         testing::Values("TM_change_drumbeat", "TM_s1_clam2_attack"),
                         [](const testing::TestParamInfo<const char*>& test) {
                           return std::string(test.param);
                         });

}  // namespace
