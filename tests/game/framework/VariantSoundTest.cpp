// The varying sound: its pitch factor from the two draws, the frequency a play leaves, and who owns
// the sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "framework/sound/GameSound.h"
#include "framework/sound/VariantSound.h"
#include "platform/win/kernel/Random.h"
#include "support/SoundStage.h"

namespace {

// Each test gets a wave named "tone" at 20000 samples a second, so every GameSound built on "tone"
// loads it and the frequency checks below start from 20000.
class VariantSounds : public testing::Test {
protected:
  void SetUp() override {
    test::WaveFormat format;
    format.rate = 20000;
    stage.AddWave("tone", test::Tone(200, format));
  }

  test::SoundStage stage;
};

}  // namespace

// From the cases, the factor is 1 plus or minus share / 32767 times variation / 100, with an even
// parity going above and an odd one below; e.g. 10%, share 32767, parity 1 gives 1 - 0.1 = 0.9,
// and share 0 gives 1 whatever the parity.
TEST(VariantSoundFactor, TheParityChoosesAboveOrBelowWithinTheVariation) {
  struct Case {
    float variation;
    int share;
    int parity;
    double factor;
  };
  const Case cases[] = {
      {10.0f, 0, 0, 1.0},     {10.0f, 0, 1, 1.0},         {10.0f, 32767, 0, 1.1},
      {10.0f, 32767, 1, 0.9}, {10.0f, 32767, 32766, 1.1}, {10.0f, 32767, 32767, 0.9},
      {50.0f, 32767, 3, 0.5}, {0.0f, 32767, 1, 1.0},      {25.0f, 16384, 0, 1.0 + 16384.0 / 32767 * 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.variation << "% share " << c.share << " parity " << c.parity);
    EXPECT_NEAR(VariantSound::PitchFactor(c.variation, c.share, c.parity), c.factor, 1e-6);
  }
}

TEST_F(VariantSounds, PlayMovesTheWavesOwnRateByTheDrawnFactorAndStartsTheSound) {
  GameSound tone("tone", "tone", true, false);
  VariantSound varying(&tone, 20.0f);
  // For each seed the three draws are read first, then the seed is set again so Play sees the same
  // share and parity; the third draw shows that Play took exactly two.
  for (unsigned seed : {1u, 7u, 12345u}) {
    SCOPED_TRACE(seed);
    plat::win::srand(seed);
    const int share = plat::win::rand();
    const int parity = plat::win::rand();
    const int after = plat::win::rand();
    const double factor = VariantSound::PitchFactor(20.0f, share, parity);
    // A 20% variation can only reach 0.8 to 1.2, since the share never passes 32767.
    ASSERT_GE(factor, 0.8);
    ASSERT_LE(factor, 1.2);

    plat::win::srand(seed);
    varying.Play(false, true);
    EXPECT_TRUE(tone.GetEngineSound()->IsPlaying());
    // The expectation rounds the factor through float before scaling and then truncates to a whole
    // frequency.
    EXPECT_EQ(tone.GetEngineSound()->GetFrequency(),
              static_cast<uint32_t>(20000.0 * static_cast<float>(factor)));
    EXPECT_EQ(plat::win::rand(), after) << "two draws per play";
  }
}

TEST_F(VariantSounds, NoVariationKeepsTheRateAndTheVariationCanBeChanged) {
  GameSound tone("tone", "tone", true, false);
  // With no variation the factor is 1 for any draw, so the wave keeps 20000.
  VariantSound varying(&tone, 0.0f);
  varying.Play(false, true);
  EXPECT_EQ(tone.GetEngineSound()->GetFrequency(), 20000u);
  varying.SetVariation(5.5f);
  EXPECT_FLOAT_EQ(varying.GetVariation(), 5.5f);
}

// Reading the first draw and then seeding again: if Play on a null sound drew anything, the next
// rand would not match.
TEST_F(VariantSounds, MissingSoundsPlayNothingAndDrawNothing) {
  plat::win::srand(3);
  const int first = plat::win::rand();
  plat::win::srand(3);
  VariantSound none(nullptr, 10.0f);
  none.Play(false, true);
  EXPECT_EQ(plat::win::rand(), first);

  // A GameSound on a wave the stage never added has no loaded engine sound; Play must simply
  // return.
  GameSound unmade("ghost", "no such wave", true, false);
  ASSERT_EQ(unmade.GetEngineSound() && unmade.GetEngineSound()->IsLoaded(), false);
  VariantSound ghost(&unmade, 10.0f);
  ghost.Play(false, true);  // the engine sound refuses quietly
}

TEST_F(VariantSounds, OnlyAnOwningWrapperDeletesItsSound) {
  GameSound kept("kept", "tone", true, false);
  { VariantSound borrowed(&kept, 10.0f); }
  EXPECT_NE(kept.GetEngineSound(), nullptr);  // still alive: ASan would catch a double delete
  auto* owned = new GameSound("owned", "tone", true, false);
  // The third argument makes the wrapper own the sound; the borrowing one above leaves its sound
  // alive.
  VariantSound owner(owned, 10.0f, true);
  EXPECT_TRUE(owner.OwnsSound());
  // The sanitizer's leak check proves the sound goes with its owner.
}
