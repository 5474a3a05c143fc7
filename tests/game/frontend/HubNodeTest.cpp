// The hub on the generated content with prepared saves: the arrival's save, the buttons the record
// unlocks, the progress button's picture, the low-spec and no-alpha art, the restored view, the clicks
// of the game buttons, the back arrow, Escape and space, and content without the hub's required parts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "../ContentCopy.h"
#include "HubStage.h"
#include "fixture-content/SpriteContent.h"
#include "framework/app/MainApp.h"
#include "framework/clickables/Clickable.h"
#include "framework/clickables/GameButton.h"
#include "framework/clickables/Player.h"
#include "framework/dialogs/FEOverlayDialog.h"
#include "framework/objects/Ambient.h"
#include "framework/objects/Background.h"
#include "framework/objects/ObjectList.h"
#include "frontend/CHubHud.h"
#include "frontend/HubHotspot.h"
#include "frontend/ProgressDialog.h"
#include "frontend/SpeechQueue.h"
#include "graphics/surfaces/DisplayDevice.h"
#include "support/BackBufferColour.h"

namespace {

namespace fs = std::filesystem;

// Rows of the layout of the scenery buttons.
constexpr int32_t kTurtleSurf = 0;
constexpr int32_t kDazodOrer = 5;
constexpr int32_t kDazodOrerWrap = 6;
constexpr int32_t kCheat = 7;
constexpr int32_t kCheatWrap = 8;

// Reads the four bytes at offset at in host byte order; memcpy avoids an unaligned load. Nothing
// checks the length, so callers first compare the file's size with CurrentPlayer::kFileSize before
// reading words from it.
uint32_t Word(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// Builds on the HubStage helpers (StartGame, SignIn, EnterHub, StartHub, Frame). A test that
// enters the hub more than once clears m_hub and calls m_app.Shutdown at the end of each pass,
// before the next StartGame, so no pointer to a taken-down hub is kept.
class Hub : public test::HubStage {
protected:
  // Whether the last frame left the colour of the sprite's animation there. Pictures that keep
  // their frames compressed are converted on a display without alpha blending, which may move each
  // channel a little.
  testing::AssertionResult ScreenShows(int x, int y, const std::string& sprite, int animation = 0) {
    // The expected colour is the fixture's colour for the animation's frame. Each channel may
    // differ by up to 8: an expected #806040 passes against #886040, but fails against #896040.
    const uint32_t expected = fixture::AnimationColour(sprite, animation);
    const uint32_t actual = test::ColourAt(*m_app.GetDisplay()->GetBackBuffer(), x, y);
    // Shifts 16, 8 and 0 pick out red, green and blue, so the top byte of either word plays no
    // part in the comparison.
    for (const int shift : {16, 8, 0}) {
      const int difference =
          static_cast<int>(actual >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF);
      if (difference > 8 || difference < -8) {
        char text[96];
        std::snprintf(text, sizeof text, "#%06X at %d, %d instead of #%06X", static_cast<unsigned>(actual), x,
                      y, static_cast<unsigned>(expected));
        return testing::AssertionFailure() << text << " of " << sprite;
      }
    }
    return testing::AssertionSuccess();
  }

  // The comparison adds 1 for each hotspot whose target is the node, so buttons that share a
  // target are all counted.
  size_t HotspotsOf(int32_t target) const {
    size_t count = 0;
    for (const auto& hotspot : m_hub->GetHotspots()) count += hotspot->GetTarget() == target;
    return count;
  }

  // Every button the hub makes or finds.
  std::vector<Clickable*> AllButtons() const {
    // Starts with the game buttons, then adds the three single buttons. A null one is left out, as
    // the movie button is while the movies are locked.
    std::vector<Clickable*> buttons(m_hub->GetButtons().begin(), m_hub->GetButtons().end());
    for (Clickable* button : {static_cast<Clickable*>(m_hub->GetProgressButton()),
                              static_cast<Clickable*>(m_hub->GetBackButton()),
                              static_cast<Clickable*>(m_hub->GetMovieButton())}) {
      if (button) buttons.push_back(button);
    }
    return buttons;
  }

  // The hub asks for the node on the second update after the click.
  void ExpectRequestTwoUpdatesLater(int32_t node) {
    // The click alone must not change the node. Nothing is pending after the first frame either;
    // the request, with its id, is expected only after the second.
    EXPECT_FALSE(NodeManager::Instance().IsChangePending());
    Frame();
    EXPECT_FALSE(NodeManager::Instance().IsChangePending());
    Frame();
    EXPECT_TRUE(NodeManager::Instance().IsChangePending());
    EXPECT_EQ(NodeManager::Instance().GetRequestedId(), node);
  }
};

}  // namespace

TEST_F(Hub, ArrivalWritesTheSlotFirstThenOpensTheProgressScreenForANewHighScore) {
  StartGame();
  SignIn("highscore.sav");
  // Removing the slot's file first means anything read back below can only have been written by
  // the arrival.
  fs::remove("SaveGame0.sav");
  ActivePlayerData.hubCounter = 1234;
  ActivePlayerData.games[kNodeGame4].highScore = 4321;
  EnterHub();

  const std::string saved = FileBytes("SaveGame0.sav");
  // Checked before any Word read, since Word does no bounds check.
  ASSERT_EQ(saved.size(), CurrentPlayer::kFileSize);
  EXPECT_EQ(saved[0], 1) << "signed in";
  EXPECT_EQ(Word(saved, 1), 1234u) << "the scroll position";
  // The byte is cleared only after the save; the screen it opens saves nothing.
  EXPECT_EQ(saved[5], 1) << "the new-high-score byte as it arrived";
  EXPECT_EQ(Word(saved, 6), 0u) << "slot";
  // Offset of game 4's entry; its high score is the word six bytes into the entry.
  const size_t game4 = CurrentPlayer::kEntriesOffset + CurrentPlayer::kEntrySize * kNodeGame4;
  EXPECT_EQ(Word(saved, game4 + 6), 4321u) << "the high score of the active record";

  // The new-result byte reads as cleared in memory even though the file kept it, and the open
  // progress screen pauses the app.
  EXPECT_EQ(ActivePlayerData.newResult, 0);
  EXPECT_TRUE(m_hub->IsProgressScreenOpen());
  EXPECT_TRUE(m_app.IsPaused());
}

TEST_F(Hub, NoProgressScreenWithoutANewHighScore) {
  StartHub("level2.sav");
  EXPECT_FALSE(m_hub->IsProgressScreenOpen());
  EXPECT_FALSE(m_app.IsPaused());
}

// A fresh record hides the pair and a level-2 record shows it. Putting game 9 or game 7 back to
// level 1 hides it again, and the last-level record shows it.
TEST_F(Hub, DazodOrerButtonsOnlyOnceAllFiveGamesArePastTheirFirstLevel) {
  struct Case {
    const char* save;
    int32_t backToLevelOne;  // a game put back at level 1, or 0
    bool shown;
  };
  for (const Case& c :
       {Case{"fresh.sav", 0, false}, Case{"level2.sav", 0, true}, Case{"level2.sav", kNodeGame9, false},
        Case{"level2.sav", kNodeGame7, false}, Case{"lastlevel.sav", 0, true}}) {
    SCOPED_TRACE(std::string(c.save) + " with game " + std::to_string(c.backToLevelOne) + " at level 1");
    StartGame();
    SignIn(c.save);
    // A backToLevelOne of 0 means no game is changed.
    if (c.backToLevelOne) ActivePlayerData.games[c.backToLevelOne].level = 1;
    EnterHub();
    EXPECT_EQ(m_hub->GetGameButton(kDazodOrer) != nullptr, c.shown);
    EXPECT_EQ(m_hub->GetGameButton(kDazodOrerWrap) != nullptr, c.shown);
    EXPECT_EQ(m_hub->FindObject("DazodOrer wraparound") != nullptr, c.shown);
    // Two hover areas when shown, for game 6's target; none otherwise.
    EXPECT_EQ(HotspotsOf(kNodeGame6), c.shown ? 2u : 0u);
    // The cheat buttons need the cheat mode, whatever the record.
    EXPECT_EQ(m_hub->GetGameButton(kCheat), nullptr);
    // The signs of the game stay hidden either way.
    EXPECT_FALSE(Shown(m_hub->FindObject("dazodorer1")));
    EXPECT_FALSE(Shown(m_hub->FindObject("dazodorer2")));
    // Cleared before Shutdown so the fixture holds no pointer into the hub that Shutdown takes
    // down.
    m_hub = nullptr;
    m_app.Shutdown();
  }
}

// A save holds any word. Levels at the ends of the int range in the five games of the overall
// level make the buttons of the nearest levels the games write (the lowest as a level 0 does, the
// highest as level 6 does), with the hub's own kept level word at its ends too; the arrival's save
// writes the level words back as they were read.
TEST_F(Hub, LevelWordsAtTheEndsOfTheIntRangeMakeTheButtonsOfTheNearestLevel) {
  // The kept values are what the hub must store when it is left. For example, levels of kIntMin +
  // 2 with a kept word of 0xFFFFFFFF still leave kIntMin, and levels of 0 with 0x80000000 leave
  // -2.
  constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
  const struct {
    int32_t level;      // in each of the five games
    uint32_t hubValue;  // the overall level the hub kept at its last leaving
    bool movies;
    int32_t kept;  // the overall level the hub keeps when it is left
  } cases[] = {
      {kIntMin, 0x7FFFFFFF, false, kIntMin},
      {kIntMin + 1, 0x80000000, false, kIntMin},
      {kIntMin + 2, 0xFFFFFFFF, false, kIntMin},
      {0, 0x80000000, false, -2},
      {kIntMax, 0x7FFFFFFF, true, 4},
      {kIntMax, 0x80000000, true, 4},
  };
  // Byte offset of a game's entry in the save. The level word sits one byte in, and the hub's kept
  // word ten bytes into the hub's own entry.
  const auto entry = [](uint32_t game) {
    return CurrentPlayer::kEntriesOffset + CurrentPlayer::kEntrySize * game;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", kept " << c.hubValue);
    StartGame();
    SignIn("fresh.sav");
    // Patches the signed-in save's bytes, writes them back and reloads slot 0. The words at the
    // range's ends therefore reach ActivePlayerData through the normal load path rather than by
    // direct assignment.
    std::string bytes = FileBytes("SaveGame0.sav");
    for (const uint32_t game : PlayerData::kOverallLevelGames)
      std::memcpy(bytes.data() + entry(game) + 1, &c.level, sizeof c.level);
    std::memcpy(bytes.data() + entry(kNodeHub) + 10, &c.hubValue, sizeof c.hubValue);
    test::WriteFile("SaveGame0.sav", bytes);
    // The load must succeed. The loaded player is then copied into ActivePlayerData and marked
    // signed in on slot 0 by hand.
    ASSERT_TRUE(SaveGameManager::Instance().LoadSlot(0));
    ActivePlayerData.AssignByValue(CurrentPlayer::Instance());
    ActivePlayerData.saveSlot = 0;
    ActivePlayerData.signedIn = 1;
    EnterHub();

    // In every case, even with levels at kIntMin, both buttons of the pair exist.
    EXPECT_NE(m_hub->GetGameButton(kDazodOrer), nullptr);
    EXPECT_NE(m_hub->GetGameButton(kDazodOrerWrap), nullptr);
    EXPECT_EQ(m_hub->GetMovieButton() != nullptr, c.movies);
    // The arrival's save must keep each level word bit for bit, not the level the buttons were
    // made for.
    const std::string saved = FileBytes("SaveGame0.sav");
    for (const uint32_t game : PlayerData::kOverallLevelGames)
      EXPECT_EQ(static_cast<int32_t>(Word(saved, entry(game) + 1)), c.level) << "game " << game;

    // Leaving for sign-in: m_hub is cleared before the frame that changes node, and the kept word
    // is read after that frame.
    NodeManager::Instance().RequestNode(kNodeSignIn);
    m_hub = nullptr;
    Frame();
    EXPECT_EQ(static_cast<int32_t>(ActivePlayerData.games[kNodeHub].gameValue), c.kept);
    m_app.Shutdown();
  }
}

TEST_F(Hub, CheatModeAddsTheTwoCheatButtonsWithoutHoverAreas) {
  // The third argument adds a settings line that turns on cheat mode.
  StartHub("fresh.sav", kAlpha, "cheatmode = KelpIsPurple\n");
  ASSERT_NE(m_hub->GetGameButton(kCheat), nullptr);
  ASSERT_NE(m_hub->GetGameButton(kCheatWrap), nullptr);
  EXPECT_STREQ(m_hub->GetGameButton(kCheatWrap)->GetName(), "DazodOrer Cheat wraparound");
  // The cheat pair adds buttons but no hover areas, and on a fresh record the total is nine.
  EXPECT_EQ(HotspotsOf(kNodeGame6), 0u);
  EXPECT_EQ(m_hub->GetButtons().size(), 9u);
}

TEST_F(Hub, MovieButtonOnlyAfterTheMusicGameOrALevelSix) {
  struct Case {
    const char* what;
    std::function<void()> change;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"a new player", [] {}, false},
      {"the music game visited", [] { ActivePlayerData.games[kNodeGame3].firstTime = 0; }, true},
      {"level 6 in game 11", [] { ActivePlayerData.games[kNodeGame5].level = 6; }, true},
      {"level 5 in every game",
       [] {
         // Level 5 in every game of the overall level is still not enough; only the cases with a
         // level 6 in the counted game, or the music game visited, unlock.
         for (const uint32_t game : PlayerData::kOverallLevelGames) ActivePlayerData.games[game].level = 5;
       },
       false},
      {"level 6 in game 12, which does not count", [] { ActivePlayerData.games[kNodeGame6].level = 6; },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartGame();
    SignIn("fresh.sav");
    c.change();
    EnterHub();
    EXPECT_EQ(m_hub->AreMoviesUnlocked(), c.shown);
    EXPECT_EQ(m_hub->GetMovieButton() != nullptr, c.shown);
    EXPECT_EQ(m_hub->FindObject("FMV") != nullptr, c.shown);
    EXPECT_EQ(HotspotsOf(HubHotspot::kMovieTarget), c.shown ? 1u : 0u);
    m_hub = nullptr;
    m_app.Shutdown();
  }
}

TEST_F(Hub, ProgressButtonShowsThePictureOfTheSlotAndTheFirstForAnyOtherNumber) {
  struct Case {
    uint32_t slot;
    const char* icon;
  };
  // Slots 0, 3 and 5 show their own picture; kNoSlot and 9 fall back to ProgIcon0.
  for (const Case& c : {Case{PlayerData::kNoSlot, "ProgIcon0"}, Case{0, "ProgIcon0"}, Case{3, "ProgIcon3"},
                        Case{5, "ProgIcon5"}, Case{9, "ProgIcon0"}}) {
    SCOPED_TRACE(c.slot);
    StartGame();
    SignIn("level2.sav");
    ActivePlayerData.saveSlot = c.slot;
    // The pointer is placed at 400, 100, away from the point sampled at 642, 568.
    test::MoveMouse(400, 100);
    EnterHub();
    Frame();
    // The sample is 30 pixels in from the button's corner at 612, 538.
    EXPECT_TRUE(ScreenShows(612 + 30, 538 + 30, c.icon));
    m_hub = nullptr;
    m_app.Shutdown();
  }
}

TEST_F(Hub, TheArtFollowsTheMachine) {
  struct Case {
    const char* machine;
    int graphics;
    const char* settings;
    const char* panel;
    bool strips;
    bool bubbles;
    const char* arrow;
  };
  // A slow processor or little memory switches to the sdl panels and drops the strips but keeps
  // the bubbles. Without alpha the bubbles go too, and the arrow uses its _sdl art.
  for (const Case& c :
       {Case{"alpha", kAlpha, "", "Hub_1", true, true, "ActBackArrow"},
        Case{"alpha on a slow processor", kAlpha, "cpu = 500\n", "sdl_Hub_bkg1", false, true, "ActBackArrow"},
        Case{"alpha with little memory", kAlpha, "mem = 64\n", "sdl_Hub_bkg1", false, true, "ActBackArrow"},
        Case{"no alpha", kNoAlpha, "", "sdl_Hub_bkg1", false, false, "ActBackArrow_sdl"}}) {
    SCOPED_TRACE(c.machine);
    StartGame(c.graphics, c.settings);
    SignIn("level2.sav");
    test::MoveMouse(400, 100);
    EnterHub();
    Frame();
    EXPECT_TRUE(ScreenShows(300, 100, c.panel));
    EXPECT_TRUE(ScreenShows(5 + 40, 531 + 30, c.arrow));
    EXPECT_EQ(m_hub->GetStrip(0) != nullptr, c.strips);
    EXPECT_EQ(m_hub->FindObject("fg3") != nullptr, c.strips);
    EXPECT_EQ(m_hub->FindObject("HubAmbBubble0") != nullptr, c.bubbles);
    EXPECT_EQ(m_hub->GetMouseBubbles().GetBubble(19) != nullptr, c.bubbles);
    if (c.bubbles) {
      // The last mouse bubble is checked field by field: its name, its y of 1000, its z of 819 and
      // animation 1.
      const Ambient* bubble = m_hub->GetMouseBubbles().GetBubble(19);
      EXPECT_STREQ(bubble->GetName(), "HubAmbBubble19");
      EXPECT_EQ(bubble->GetY(), 1000.0f);
      EXPECT_EQ(bubble->GetZ(), 819);
      EXPECT_EQ(bubble->GetAnimationId(), 1u);
    }
    m_hub = nullptr;
    m_app.Shutdown();
  }
}

TEST_F(Hub, EveryButtonIsDisabledAndTheViewLockedOnArrival) {
  // The last-level record with cheat mode gives eleven game buttons, and the movie button exists
  // too, so every kind of button is covered.
  StartHub("lastlevel.sav", kAlpha, "cheatmode = KelpIsPurple\n");
  EXPECT_EQ(m_hub->GetButtons().size(), 11u);
  ASSERT_NE(m_hub->GetMovieButton(), nullptr);
  for (Clickable* button : AllButtons()) {
    SCOPED_TRACE(button->GetName());
    EXPECT_FALSE(button->IsEnabled());
  }
  EXPECT_TRUE(m_hub->IsArrivalLocked());
  EXPECT_TRUE(m_hub->GetHubHud()->IsScrollLocked());
  EXPECT_EQ(m_hub->GetHud(), m_hub->GetHubHud());
  EXPECT_EQ(m_hub->GetTalkState(), 0);
  EXPECT_FALSE(m_hub->IsQuitAllowed());
  // The scenery buttons show the scenery's pointer; those fixed to the screen the hand.
  EXPECT_EQ(m_hub->GetGameButton(kTurtleSurf)->GetRolloverCursor(), HubNode::kScenicCursor);
  // Scenery buttons sit at z 41, while the progress button, fixed to the screen, is at z 1000.
  EXPECT_EQ(m_hub->GetGameButton(kTurtleSurf)->GetZ(), 41);
  EXPECT_EQ(m_hub->GetBackButton()->GetRolloverCursor(), HubNode::kButtonCursor);
  EXPECT_EQ(m_hub->GetProgressButton()->GetZ(), 1000);
}

// Every object of the hub's file that takes a click changes the pointer over it, as the hub's own
// buttons do, on either file: a button that keeps the plain pointer looks like scenery.
TEST_F(Hub, EveryButtonOfItsObjectFileChangesThePointer) {
  for (const int graphics : {kAlpha, kNoAlpha}) {
    // The alpha machine loads HubObjs and the other loads HubObjsLowMem; each must hold exactly
    // two clickables.
    SCOPED_TRACE(graphics == kAlpha ? "HubObjs" : "HubObjsLowMem");
    StartHub("level2.sav", graphics);
    std::vector<std::string> buttons;
    const ObjectList& loaded = m_hub->GetLoadedObjects();
    for (int32_t i = 0; i < loaded.GetCount(); ++i) {
      // The cast leaves out loaded objects that are not clickable.
      const auto* button = dynamic_cast<const Clickable*>(loaded.At(i));
      if (!button) continue;
      buttons.push_back(button->GetName());
      EXPECT_EQ(button->GetRolloverCursor(), HubNode::kButtonCursor) << button->GetName();
    }
    EXPECT_EQ(buttons.size(), 2u);  // the help button and the way to the credits
    m_hub = nullptr;
    m_app.Shutdown();
  }
}

TEST_F(Hub, TheSavedViewComesBackWrappedIntoThePanorama) {
  struct Case {
    int32_t saved;
    int32_t x;
    int32_t firstPanel;
  };
  // Views inside the panorama are kept as they are. 3200 and 4000 both come back as 0, 3999 as
  // 799, and -5, stored as a huge unsigned word, as 0.
  for (const Case& c : {Case{0, 0, 0}, Case{1600, 1600, 2}, Case{2401, 2401, 3}, Case{3199, 3199, 3},
                        Case{3200, 0, 0}, Case{3999, 799, 0}, Case{4000, 0, 0}, Case{-5, 0, 0}}) {
    SCOPED_TRACE(c.saved);
    StartGame();
    SignIn("level2.sav");
    ActivePlayerData.hubCounter = static_cast<uint32_t>(c.saved);
    EnterHub();
    EXPECT_EQ(m_hub->GetScroll(), Qel::Point2(c.x, 0));
    // The counter is rewritten with the wrapped view.
    EXPECT_EQ(ActivePlayerData.hubCounter, static_cast<uint32_t>(c.x));
    // Only the panel at firstPanel and the one after it may be shown and listed. Any other index
    // up to kPanelCount must be absent.
    for (int32_t i = 0; i < HubNode::kPanelCount; ++i) {
      const bool under = i == c.firstPanel || i == c.firstPanel + 1;
      EXPECT_EQ(m_hub->IsPanelShown(i), under) << "panel " << i;
      EXPECT_EQ(m_hub->FindObject(m_hub->GetPanel(i)->GetName()) != nullptr, under) << "panel " << i;
    }
    // The first strip stands beyond the wrap when the view shows the panorama's end.
    EXPECT_EQ(m_hub->GetStrip(0)->GetX(), c.x > 2400 ? 3200.0f : 0.0f);
    const float left = static_cast<float>(c.x);
    // Buttons fixed to the screen are placed at the view's left edge plus their screen offset.
    EXPECT_EQ(m_hub->GetProgressButton()->GetX(), left + 612);
    EXPECT_EQ(m_hub->GetBackButton()->GetX(), left + 5);
    EXPECT_EQ(m_hub->GetMovieButton()->GetX(), left + 672);
    EXPECT_EQ(m_hub->GetHelpButton()->GetX(), left + 732);
    EXPECT_EQ(m_hub->GetHelpButton()->GetY(), 541.0f);
    for (int32_t member = 0; member < HubNode::kCastCount; ++member) {
      const HubActor& actor = m_hub->GetCast(member);
      // Each cast member's body and mouth art sit at the view's left edge.
      EXPECT_EQ(actor.GetBody(0)->GetX(), left);
      EXPECT_EQ(actor.GetMouth(1)->GetX(), left);
    }
    m_hub = nullptr;
    m_app.Shutdown();
  }
}

TEST_F(Hub, TheCastStartsOnTheRightWithItsSpeakers) {
  StartHub("level2.sav");
  const char* const bodies[] = {"Pilo_Right", "Tovin_Right", "Zelka_Right"};
  // The speaker slot for each member on the right side; slot + 3 must also hold a speaker.
  const int32_t rightSlots[] = {1, 0, 2};
  for (int32_t member = 0; member < HubNode::kCastCount; ++member) {
    SCOPED_TRACE(member);
    const HubActor& actor = m_hub->GetCast(member);
    EXPECT_EQ(actor.GetSide(), HubActor::kRightSide);
    EXPECT_STREQ(actor.GetVisibleBody()->GetName(), bodies[member]);
    EXPECT_TRUE(Shown(actor.GetBody(0)));
    EXPECT_FALSE(Shown(actor.GetBody(1)));
    EXPECT_EQ(actor.GetBody(0)->GetAnimationId(), 0u);
    EXPECT_FALSE(actor.GetBody(0)->IsEnabled());
    EXPECT_FALSE(actor.GetBody(1)->IsEnabled());
    EXPECT_EQ(m_hub->SpeakerSlotOf(member), rightSlots[member]);
    EXPECT_NE(m_hub->GetSpeaker(rightSlots[member]), nullptr);
    EXPECT_NE(m_hub->GetSpeaker(rightSlots[member] + 3), nullptr);
  }
  // Slots 0 to 5 are filled and slot 6 is empty.
  EXPECT_EQ(m_hub->GetSpeaker(6), nullptr);
  EXPECT_EQ(m_hub->GetClickPoints().size(), 20u);
  EXPECT_EQ(m_hub->GetSigns().size(), 5u);
  EXPECT_NE(m_hub->GetAmbientSound(), nullptr);
}

TEST_F(Hub, AGameButtonResetsTheViewShowsItsArtAndRequestsItsGame) {
  struct Case {
    int32_t row;
    const char* art;
    int32_t node;
  };
  // Rows 0 and 1 both lead to game 7. Row 7 is the cheat button, so cheat mode is on and it leads
  // to game 6 like row 5.
  for (const Case& c : {Case{0, "loading_turtl", kNodeGame7}, Case{1, "loading_turtl", kNodeGame7},
                        Case{2, "loading_tribal", kNodeGame3}, Case{3, "loading_moon", kNodeGame4},
                        Case{4, "loading_feed", kNodeGame5}, Case{5, "loading_super", kNodeGame6},
                        Case{7, "loading_super", kNodeGame6}, Case{9, "loading_monty", kNodeGame8},
                        Case{10, "loading_conc", kNodeGame9}}) {
    SCOPED_TRACE(c.art);
    StartGame(kAlpha, "cheatmode = KelpIsPurple\n");
    SignIn("level2.sav");
    ActivePlayerData.hubCounter = 1600;
    test::MoveMouse(400, 100);
    EnterHub();
    // Taken before the click, to show that the click writes nothing to the slot.
    const std::string before = FileBytes("SaveGame0.sav");
    m_hub->OnObjectClicked(m_hub->GetGameButton(c.row));
    EXPECT_EQ(m_hub->GetScroll(), Qel::Point2(0, 0));
    ASSERT_NE(m_hub->GetLoadingScreen(), nullptr);
    ExpectRequestTwoUpdatesLater(c.node);
    EXPECT_TRUE(ScreenShows(400, 300, c.art));
    // The view the player left is kept for the way back; the slot was written on arrival only.
    EXPECT_EQ(ActivePlayerData.hubCounter, 1600u);
    EXPECT_EQ(FileBytes("SaveGame0.sav"), before);
    m_hub = nullptr;
    m_app.Shutdown();
  }
}

TEST_F(Hub, TheBackArrowSavesAndLeavesForSignIn) {
  StartGame();
  SignIn("level2.sav");
  ActivePlayerData.hubCounter = 2000;
  test::MoveMouse(400, 100);
  EnterHub();
  // Set after arrival, so finding 777 in the file proves the back arrow's click saved.
  ActivePlayerData.games[kNodeGame4].highScore = 777;
  m_hub->OnObjectClicked(m_hub->GetBackButton());

  const std::string saved = FileBytes("SaveGame0.sav");
  ASSERT_EQ(saved.size(), CurrentPlayer::kFileSize);
  EXPECT_EQ(Word(saved, 1), 2000u);
  EXPECT_EQ(Word(saved, CurrentPlayer::kEntriesOffset + CurrentPlayer::kEntrySize * kNodeGame4 + 6), 777u);
  EXPECT_EQ(m_hub->GetScroll(), Qel::Point2(0, 0));
  ExpectRequestTwoUpdatesLater(kNodeSignIn);
  EXPECT_TRUE(ScreenShows(400, 300, "loading_gen2"));
}

TEST_F(Hub, EscapeAfterTheFirstFramesSavesAndOpensTheExitDialog) {
  StartHub("level2.sav");
  ASSERT_TRUE(m_hub->IsFirstFrames());
  ActivePlayerData.games[kNodeGame4].highScore = 555;
  // Offset of game 4's high score, used to tell whether Escape saved.
  const size_t highScoreAt = CurrentPlayer::kEntriesOffset + CurrentPlayer::kEntrySize * kNodeGame4 + 6;

  m_app.PostCharEvent(GameNode::kEscape);
  Frame();
  // During the first frames Escape opens no dialog and writes no save.
  EXPECT_FALSE(m_hub->IsExitDialogOpen());
  EXPECT_FALSE(m_hub->IsQuitDialogOpen());
  EXPECT_NE(Word(FileBytes("SaveGame0.sav"), highScoreAt), 555u);

  // The room's first updates run only once the arrival's moment has passed.
  ASSERT_TRUE(FramesUntil([&] { return !m_hub->IsFirstFrames(); }));
  m_app.PostCharEvent(GameNode::kEscape);
  Frame();
  EXPECT_TRUE(m_hub->IsExitDialogOpen());
  EXPECT_FALSE(m_hub->IsQuitDialogOpen());
  EXPECT_EQ(Word(FileBytes("SaveGame0.sav"), highScoreAt), 555u);
}

TEST_F(Hub, SpaceStopsTheSpeechEvenWhenItWasStartedNotSkippable) {
  StartHub("level2.sav");
  // Lines for two speakers are queued, and the speech is started with both flags false.
  m_hub->QueueLine(1, "0190", 190);
  m_hub->QueueLine(0, "0180", 180);
  m_hub->StartSpeech(0, false, false);
  ASSERT_TRUE(m_hub->GetSpeechQueue()->IsPlaying());
  m_app.PostCharEvent(' ');
  Frame();
  EXPECT_FALSE(m_hub->GetSpeechQueue()->IsPlaying());
}

TEST_F(Hub, TheProgressAndMovieButtonsOpenTheirScreens) {
  StartHub("lastlevel.sav");
  m_hub->QueueLine(1, "0190", 190);
  // Speech is started so the progress click can be seen to stop it.
  m_hub->StartSpeech(0, false, true);
  m_hub->OnObjectClicked(m_hub->GetProgressButton());
  EXPECT_TRUE(m_hub->IsProgressScreenOpen());
  EXPECT_FALSE(m_hub->GetSpeechQueue()->IsPlaying());
  // Closed first, so that only the movie screen is open when it is checked.
  m_hub->CloseProgressScreen();

  m_hub->OnObjectClicked(m_hub->GetMovieButton());
  EXPECT_TRUE(m_hub->IsMovieScreenOpen());
}

TEST_F(Hub, LeavingKeepsTheOverallLevelForTheNextGreetingAndTakesEverythingDown) {
  StartHub("level2.sav");
  // A level-2 record leaves 1 in the hub's word on arrival, and 0 once the hub is left.
  ASSERT_EQ(ActivePlayerData.games[kNodeHub].gameValue, 1u);
  NodeManager::Instance().RequestNode(kNodeSignIn);
  m_hub = nullptr;
  Frame();
  EXPECT_EQ(static_cast<int32_t>(ActivePlayerData.games[kNodeHub].gameValue), 0);
  EXPECT_EQ(NodeManager::Instance().GetCurrentId(), kNodeSignIn);
  EXPECT_EQ(NodeManager::Instance().GetPreviousId(), kNodeHub);
}

namespace {

// The hub on a linked copy of the content from which the hub's archive is gone, so the folder alone
// serves it, and with the change the case makes.
class HubOnBadContent : public Hub {
protected:
  fs::path CopyContent() {
    // Links the content set with its archives kept, then deletes HUB.qel, so the hub's files come
    // only from the copied folder.
    const fs::path copy =
        test::LinkContentSet(kContent, fs::current_path() / "content", test::Archives::kKept);
    fs::remove(copy / "universal" / "HUB.qel");
    return copy;
  }

  // Starts the game on the copy and enters the hub; the text the activation throws.
  std::string EnterOn(const fs::path& content) {
    WriteSettings(kAlpha, "", content);
    EXPECT_TRUE(m_app.Init(plat::win::GetModuleHandleA(nullptr), nullptr, "", 10));
    Frame();
    SignIn("level2.sav");
    NodeManager::Instance().RequestNode(kNodeHub);
    try {
      Frame();
    } catch (const char* text) {
      return text;
    }
    return "";
  }
};

}  // namespace

TEST_F(HubOnBadContent, MissingPartsEndWithTheirErrorText) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& hub)> spoil;
    const char* error;
  };
  // The object file without one section: written anew, never through the link.
  auto without = [](const std::string& section) {
    // Cuts from the section's opening bracket up to the next line that starts with a bracket,
    // keeping that line.
    return [section](const fs::path& hub) {
      const std::string text = FileBytes((hub / "HubObjs.txt").string());
      const size_t start = text.find("[" + section);
      ASSERT_NE(start, std::string::npos);
      const size_t end = text.find("\n[", start + 1);
      fs::remove(hub / "HubObjs.txt");
      test::WriteFile(hub / "HubObjs.txt", text.substr(0, start) + text.substr(end + 1));
    };
  };
  // With the whole file gone, the first object reported missing is dazodorer1.
  const std::vector<Case> cases = {
      {"no object file", [](const fs::path& hub) { fs::remove(hub / "HubObjs.txt"); },
       "Object 'dazodorer1' missing from 'HubObjs'\n"},
      {"no help button", without("gamebutton helpButton"), "Object 'helpButton' missing from 'HubObjs'\n"},
      {"a help button of another class",
       [](const fs::path& hub) {
         std::string text = FileBytes((hub / "HubObjs.txt").string());
         const size_t at = text.find("[gamebutton helpButton");
         // Only the class word before the name is replaced, so the object still exists under the
         // same name.
         text.replace(at, std::strlen("[gamebutton"), "[ambient");
         fs::remove(hub / "HubObjs.txt");
         test::WriteFile(hub / "HubObjs.txt", text);
       },
       "Object 'helpButton' of 'HubObjs' is of another class\n"},
      {"no sign", without("ambient shellgame1"), "Object 'shellgame1' missing from 'HubObjs'\n"},
      {"no hidden sign", without("ambient dazodorer2"), "Object 'dazodorer2' missing from 'HubObjs'\n"},
      {"no panel picture", [](const fs::path& hub) { fs::remove(hub / "Hub_2.qela"); },
       "Failed to load sprite 'Hub_2'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh copy, which is deleted after shutdown.
    const fs::path content = CopyContent();
    c.spoil(content / "universal" / "HUB");
    EXPECT_EQ(EnterOn(content), c.error);
    // What the half-made hub holds is taken down with the program, without a fault.
    m_app.Shutdown();
    fs::remove_all(content);
  }
}

TEST_F(HubOnBadContent, TheClickPointsAreOptional) {
  const fs::path content = CopyContent();
  const fs::path hub = content / "universal" / "HUB";
  std::string text = FileBytes((hub / "HubObjs.txt").string());
  const size_t start = text.find("[ambient cp0");
  ASSERT_NE(start, std::string::npos);
  // Cuts from cp0 up to cp5, which drops five click points and takes the count from 20 to 15.
  const size_t end = text.find("[ambient cp5 ");
  fs::remove(hub / "HubObjs.txt");
  test::WriteFile(hub / "HubObjs.txt", text.substr(0, start) + text.substr(end));
  EXPECT_EQ(EnterOn(content), "");
  // EnterOn does not set m_hub, so the current node is fetched and must be the hub.
  m_hub = dynamic_cast<HubNode*>(NodeManager::Instance().GetCurrentNode());
  ASSERT_NE(m_hub, nullptr);
  EXPECT_EQ(m_hub->GetClickPoints().size(), 15u);
}
