// The sign-in screen on the generated content, with the prepared saves as slot files: the greeting
// chains and what they highlight, the idle prompts, slots used and unused on both display paths,
// play into the hub behind the loading picture, delete and exit dialogs, the caption toggle, help,
// the bobbing, the fish, the optional decoration and version text, damaged saves, a chain cut short,
// and definition files without the objects the screen needs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "../ContentCopy.h"
#include "SignInStage.h"
#include "framework/app/GameClock.h"
#include "framework/app/MouseCursor.h"
#include "framework/clickables/GameButton.h"
#include "framework/dialogs/FEOverlayDialog.h"
#include "framework/dialogs/HelpDialog.h"
#include "framework/dialogs/YesNoDialog.h"
#include "framework/objects/Ambient.h"
#include "framework/objects/TextObject.h"
#include "framework/sound/CCSound.h"
#include "frontend/SIBobbingMgr.h"

namespace {

using Names = std::vector<std::string>;

// The looks Look() reports. The screen's buttons use normal, disabled and active. The caption
// toggle uses its own values: 0 with captions off, 1 with them on, and 2 while a greeting line
// about captions highlights it.
constexpr uint32_t kNormal = GameButton::kLookNormal;
constexpr uint32_t kDisabledLook = ActiveGameButton::kLookDisabled;
constexpr uint32_t kActiveLook = ActiveGameButton::kLookActive;
constexpr uint32_t kToggleOn = 1;
constexpr uint32_t kToggleHighlight = 2;

// Helpers shared by every sign-in case in the file. The parameterized fixtures further down derive
// from it, so they use the same slot, sound and idle helpers on top of the stage.
class SignIn : public test::SignInStage {
protected:
  // The six slot buttons' names.
  Names SlotNames() const {
    Names names;
    // Slot indices run from 0 up to kSlotCount - 1. The button's name, not a flag, tells used from
    // unused here: for example, Char3Used against Char3UnUsed.
    for (int slot = 0; slot < SignInScreen::kSlotCount; ++slot)
      names.push_back(m_screen->GetSlotButton(slot)->GetName());
    return names;
  }
  // The default suffix gives Char0UnUsed, Char1UnUsed and so on, as on the alpha-capable display
  // path. The low-spec path passes UnUsed_sdl instead, giving names such as Char2UnUsed_sdl.
  static Names Unused(const std::string& suffix = "UnUsed") {
    Names names;
    for (int slot = 0; slot < SignInScreen::kSlotCount; ++slot)
      names.push_back("Char" + std::to_string(slot) + suffix);
    return names;
  }
  // The sounds the screen started from the first one named on.
  Names StartedFrom(const std::string& first) const {
    // Cuts the list at the first start of the named sound, so anything that started before it is
    // dropped.
    const Names all = Started();
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i] == first) return Names(all.begin() + static_cast<long>(i), all.end());
    }
    // The name never started: the empty list fails any comparison with the lines a case expects.
    return {};
  }
  // The same, spoken lines only (their names are numbers).
  Names LinesFrom(const std::string& first) const {
    Names lines;
    for (const std::string& name : StartedFrom(first)) {
      // Only the first character is checked, and the empty test guards the index. A name beginning
      // with a digit counts as a spoken line, so sounds named with words are left out.
      if (!name.empty() && name[0] >= '0' && name[0] <= '9') lines.push_back(name);
    }
    return lines;
  }
  // Frames until the line has ended.
  bool UntilFinished(const std::string& name, int limit = 400) {
    // Polls Finished once per frame through FramesUntil. False means the line had not ended within
    // limit frames.
    return FramesUntil([&] { return Finished(name); }, limit);
  }
  // Frames of game time without a click, in steps of 100 ms.
  void Idle(uint32_t ms) { Frames(static_cast<int>(ms / 100), 100); }
};

}  // namespace

// Follows the new-player chain 0010, 0070, 0090, 0091 and 0012. A frame after each line starts,
// the button that line speaks of carries the active or highlight look and cannot be clicked. It
// goes back to rest once the next line takes over.
TEST_F(SignIn, WithoutSavesTheFirstGreetingHighlightsEachButtonItSpeaksOfAndThenTheIdlePromptsFollow) {
  Start();
  EXPECT_STREQ(m_screen->GetName(), "SignIn");
  EXPECT_FALSE(m_screen->IsQuitAllowed());
  EXPECT_EQ(SlotNames(), Unused());
  for (int slot = 0; slot < SignInScreen::kSlotCount; ++slot) {
    const GameButton* button = m_screen->GetSlotButton(slot);
    EXPECT_EQ(button->GetZ(), 101);
    EXPECT_EQ(button->GetRolloverCursor(), 1);
  }
  // With no save file, there is no first used slot and no selection. The portrait and delete
  // button stay hidden, captions start on, and no save slot is current yet.
  EXPECT_EQ(m_screen->FirstUsedSlot(), SignInScreen::kNoSlot);
  EXPECT_EQ(m_screen->GetSelectedSlot(), SignInScreen::kNoSlot);
  EXPECT_FALSE(test::Shown(m_screen->GetPortrait()));
  EXPECT_FALSE(test::Shown(m_screen->GetDeleteButton()));
  EXPECT_EQ(gCaptionsOn, 1);
  EXPECT_EQ(SaveGameManager::Instance().GetCurrentSlot(), SaveGameManager::kNoSlot);

  // Start already leaves the first greeting line playing, so the state and the voice are checked
  // before any further frame.
  EXPECT_EQ(m_screen->GetVoiceState(), SignInScreen::kGreetingNew);
  ASSERT_EQ(Voice(), "0010");
  // A highlight shows only after a frame has run with its line playing; hence the Frame before
  // each look check in this case.
  Frame();
  EXPECT_EQ(Look(m_screen->GetPlayButton()), kActiveLook);
  // Highlighted but disabled: a click on play during the line does nothing.
  EXPECT_FALSE(m_screen->GetPlayButton()->IsEnabled());

  ASSERT_TRUE(UntilVoice("0070"));
  Frame();
  // Once 0070 starts, play drops to the disabled look, because no slot is selected. The exit
  // button takes over the highlight.
  EXPECT_EQ(Look(m_screen->GetPlayButton()), kDisabledLook);
  EXPECT_EQ(Look(m_screen->GetExitButton()), kActiveLook);
  EXPECT_FALSE(m_screen->GetExitButton()->IsEnabled());

  ASSERT_TRUE(UntilVoice("0090"));
  Frame();
  // Exit is back to normal and enabled. The toggle's highlight look, 2, stays across both caption
  // lines, 0090 and 0091.
  EXPECT_EQ(Look(m_screen->GetExitButton()), kNormal);
  EXPECT_TRUE(m_screen->GetExitButton()->IsEnabled());
  EXPECT_EQ(Look(m_screen->GetCaptionToggle()), kToggleHighlight);
  ASSERT_TRUE(UntilVoice("0091"));
  EXPECT_EQ(Look(m_screen->GetCaptionToggle()), kToggleHighlight);

  ASSERT_TRUE(UntilVoice("0012"));
  Frame();
  // After the toggle's lines, the toggle shows 1 (captions on) and help carries the highlight
  // until 0012 has finished.
  EXPECT_EQ(Look(m_screen->GetCaptionToggle()), kToggleOn);
  EXPECT_EQ(Look(m_screen->GetHelpButton()), kActiveLook);
  ASSERT_TRUE(UntilFinished("0012"));
  Frame();
  EXPECT_EQ(Look(m_screen->GetHelpButton()), kNormal);
  EXPECT_TRUE(m_screen->GetHelpButton()->IsEnabled());
  // The chain over, the voice rests idle. The five lines started in order, with no other sound of
  // any kind started between them.
  EXPECT_EQ(m_screen->GetVoiceState(), SignInScreen::kVoiceIdle);
  EXPECT_EQ(StartedFrom("0010"), Names({"0010", "0070", "0090", "0091", "0012"}));

  // Thirty-one seconds without a click: "0140", with the play button highlighted while it speaks,
  // then "0130" after the next thirty-one.
  Idle(30000);
  // After 30 s without a click, no prompt has started yet. The first prompt has to come within the
  // next 200 frames.
  EXPECT_EQ(Voice(), "none");
  ASSERT_TRUE(UntilVoice("0140", 200));
  Frame();
  EXPECT_EQ(Look(m_screen->GetPlayButton()), kActiveLook);
  ASSERT_TRUE(UntilFinished("0140"));
  Frame();
  // When the prompt ends, play falls back to disabled, since still no slot is chosen.
  EXPECT_EQ(Look(m_screen->GetPlayButton()), kDisabledLook);
  EXPECT_FALSE(m_screen->GetPlayButton()->IsEnabled());
  // A further 31.2 s brings the second prompt. GetLastIdleLine gives its number, 130, which goes
  // with the line named 0130.
  Idle(31200);
  EXPECT_EQ(m_screen->GetLastIdleLine(), 130);
  EXPECT_EQ(LinesFrom("0140"), Names({"0140", "0130"}));

  // With a slot selected the prompt asks for play.
  ClickSlot(2);
  // Selecting empty slot 2 starts no numbered line of its own. The next idle spell then brings
  // 0150 instead of the other two prompts.
  Idle(31200);
  EXPECT_EQ(LinesFrom("0140"), Names({"0140", "0130", "0150"}));
}

// Selecting an empty slot enables play and shows both portraits. The delete button stays hidden,
// since there is no file to delete.
TEST_F(SignIn, AnEmptySlotEnablesPlayAndPlayTakesTheNewPlayerToTheHubBehindTheLoadingPictureWritingNoFile) {
  Start();
  ClickSlot(2);
  EXPECT_EQ(m_screen->GetSelectedSlot(), 2);
  EXPECT_TRUE(m_screen->GetPlayButton()->IsEnabled());
  EXPECT_TRUE(test::Shown(m_screen->GetPortrait()));
  // The portrait's look is the slot index, 2 here.
  EXPECT_EQ(Look(m_screen->GetPortrait()), 2u);
  EXPECT_TRUE(test::Shown(m_screen->GetFakePortrait()));
  EXPECT_FALSE(test::Shown(m_screen->GetDeleteButton()));

  // Play silences the greeting and puts up the loading picture at depth 9800. It signs the player
  // in to slot 2 and makes that slot current, taking the captions from the toggle.
  ClickOn(m_screen->GetPlayButton());
  EXPECT_EQ(m_screen->GetVoiceState(), SignInScreen::kVoiceIdle);
  ASSERT_NE(m_screen->GetLoadingScreen(), nullptr);
  EXPECT_STREQ(m_screen->GetLoadingScreen()->GetName(), "KxLoadScreenxlm1");
  EXPECT_EQ(m_screen->GetLoadingScreen()->GetZ(), 9800);
  EXPECT_EQ(ActivePlayerData.saveSlot, 2u);
  EXPECT_EQ(ActivePlayerData.signedIn, 1);
  EXPECT_EQ(SaveGameManager::Instance().GetCurrentSlot(), 2u);
  EXPECT_EQ(CurrentPlayer::Instance().captionsOn, 1);
  // The hub is requested only on the second frame after play, and the switch comes on the third.
  EXPECT_FALSE(HubRequested());
  Frame();
  Frame();
  EXPECT_TRUE(HubRequested());
  Frame();
  EXPECT_EQ(NodeManager::Instance().GetCurrentId(), kNodeHub);
  // A new player is not written at play: no slot file exists afterwards, not even for slot 2.
  for (int slot = 0; slot < SignInScreen::kSlotCount; ++slot)
    EXPECT_FALSE(std::filesystem::exists(SlotFile(slot)));
}

TEST_F(SignIn, PlayOnAUsedSlotLoadsItsPlayerUnderTheSlotPlayed) {
  // The prepared record names slot 0; played from slot 3 it is the player of slot 3.
  const std::string bytes = UseSave("level2.sav", 3);
  Start();
  EXPECT_EQ(m_screen->GetSlotButton(3)->GetName(), std::string("Char3Used"));
  ClickSlot(3);
  EXPECT_TRUE(test::Shown(m_screen->GetDeleteButton()));
  EXPECT_EQ(ActivePlayerData.games[10].level, 2);
  ActivePlayerData.games[10].level = 7;  // the selection's copy; play loads the file again

  // The fake portrait starts play just as the play button does. The record comes back from the
  // file with level 2, under slot 3, and as a profile no longer fresh.
  ClickOn(m_screen->GetFakePortrait());
  EXPECT_EQ(ActivePlayerData.games[10].level, 2);
  EXPECT_EQ(ActivePlayerData.saveSlot, 3u);
  EXPECT_EQ(ActivePlayerData.signedIn, 1);
  EXPECT_EQ(CurrentPlayer::Instance().freshProfile, 0);
  EXPECT_EQ(SaveGameManager::Instance().GetCurrentSlot(), 3u);
  // The hub is reached within five frames. The slot file is still byte for byte as prepared, so
  // play wrote nothing to it.
  ASSERT_TRUE(FramesUntil([&] { return NodeManager::Instance().GetCurrentId() == kNodeHub; }, 5));
  EXPECT_EQ(test::ReadFile(SlotFile(3)), bytes);
}

// Which saves lie in which slots, and the greeting they lead to.
struct GreetingCase {
  const char* what;
  std::vector<int> slots;
  // Sets the last byte of every save in the case, the second flag, to 1 when true and 0 when
  // false.
  bool freshFlags;
  // The first line the greeting speaks, then the line that highlights delete.
  const char* greeting;
  const char* deleteHint;
  // The voice state expected straight after Start.
  int32_t state;
};

// gtest finds this overload by argument-dependent lookup, so a failing case is printed by its
// label rather than as raw bytes.
static void PrintTo(const GreetingCase& c, std::ostream* out) {
  *out << c.what;
}

class Greeting : public SignIn, public testing::WithParamInterface<GreetingCase> {};

TEST_P(Greeting, UsedSlotsShowUsedButtonsAndTheGreetingFollowsTheSecondFlagsThenHighlightsDelete) {
  const GreetingCase& c = GetParam();
  // Takes the copy UseSave returns, changes its last byte, and writes it back over the slot file.
  // The flag is thus the only difference between the cases.
  for (const int slot : c.slots) {
    std::string bytes = UseSave("fresh.sav", slot);
    bytes.back() = static_cast<char>(c.freshFlags ? 1 : 0);
    test::WriteFile(SlotFile(slot), bytes);
  }
  Start();
  Names expected = Unused();
  // Each used slot's button becomes CharNUsed, for example slot 2 as Char2Used. Every other slot
  // keeps its unused name.
  for (const int slot : c.slots) expected[static_cast<size_t>(slot)] = "Char" + std::to_string(slot) + "Used";
  EXPECT_EQ(SlotNames(), expected);
  // The lowest used slot, the front of the ascending list: for example 0 for {0, 2, 5}.
  EXPECT_EQ(m_screen->FirstUsedSlot(), c.slots.front());
  EXPECT_EQ(m_screen->GetVoiceState(), c.state);
  ASSERT_EQ(Voice(), c.greeting);
  ASSERT_TRUE(UntilVoice(c.deleteHint));
  Frame();
  // While the delete hint speaks, delete is shown and active even though no slot is selected.
  EXPECT_TRUE(test::Shown(m_screen->GetDeleteButton()));
  EXPECT_EQ(Look(m_screen->GetDeleteButton()), kActiveLook);
  ASSERT_TRUE(UntilFinished(c.deleteHint));
  Frame();
  // No slot is selected, so delete rests hidden again.
  EXPECT_EQ(m_screen->GetVoiceState(), SignInScreen::kVoiceIdle);
  EXPECT_FALSE(test::Shown(m_screen->GetDeleteButton()));
  EXPECT_TRUE(m_screen->GetDeleteButton()->IsEnabled());
  // From the greeting on, exactly two sounds started: the greeting and the delete hint.
  EXPECT_EQ(StartedFrom(c.greeting), Names({c.greeting, c.deleteHint}));
}

// A player who has played (flag 0) is greeted with 0030 and 0050. Fresh profiles (flag 1) get 0040
// and 0060, whether there is one of them or three.
INSTANTIATE_TEST_SUITE_P(
    Cases, Greeting,
    testing::Values(
        GreetingCase{"OnePlayerWhoPlayed", {4}, false, "0030", "0050", SignInScreen::kGreetingReturning},
        GreetingCase{"OneFreshProfile", {1}, true, "0040", "0060", SignInScreen::kGreetingAgain},
        GreetingCase{"ThreeFreshProfiles", {0, 2, 5}, true, "0040", "0060", SignInScreen::kGreetingAgain}),
    [](const testing::TestParamInfo<GreetingCase>& test) { return std::string(test.param.what); });

TEST_F(SignIn, WithoutAlphaBlendingTheUnusedSlotsAndTheObjectsAreTheSdlOnesAndTheLowSpecScreenHasNoBubbles) {
  UseSave("fresh.sav", 1);
  // Started with 0, the app reports no alpha blending. Unused slots then carry the _sdl names,
  // while used slot 1 keeps Char1Used.
  Start(0);
  ASSERT_FALSE(m_app.IsAlphaCapable());
  Names expected = Unused("UnUsed_sdl");
  expected[1] = "Char1Used";
  EXPECT_EQ(SlotNames(), expected);
  // No bubble stream is made on this path, and without the cheat mode line there is no version
  // text.
  for (int i = 0; i < SignInScreen::kBubbleStreamCount; ++i) EXPECT_EQ(m_screen->GetBubbleStream(i), nullptr);
  EXPECT_EQ(m_screen->GetVersionText(), nullptr);
}

TEST_F(SignIn, WithAlphaBlendingFiveBubbleStreamsAndInCheatModeTheVersionText) {
  // Started with 1 and an extra settings line that turns cheat mode on. The five streams' x
  // positions and depths follow the two arrays, index for index.
  Start(1, "cheatmode = KelpIsPurple\n");
  ASSERT_TRUE(m_app.IsAlphaCapable());
  const std::array<float, 5> xs = {-36, 108, -386, -164, 334};
  const std::array<int32_t, 5> depths = {60, 301, 30, 303, 304};
  for (int i = 0; i < SignInScreen::kBubbleStreamCount; ++i) {
    const Ambient* stream = m_screen->GetBubbleStream(i);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetName(), "SIAmbBubbleStrm" + std::to_string(i));
    EXPECT_EQ(stream->GetX(), xs[static_cast<size_t>(i)]);
    EXPECT_EQ(stream->GetZ(), depths[static_cast<size_t>(i)]);
  }
  ASSERT_NE(m_screen->GetVersionText(), nullptr);
  EXPECT_EQ(m_screen->GetVersionText()->GetText(), "BUILD VERSION : 74 :");
  EXPECT_EQ(m_screen->GetVersionText()->GetZ(), 8000);
}

TEST_F(SignIn, DeletingTheOnlyUsedSlotAsksWithItsPortraitAndYesEmptiesItWhileNoKeepsIt) {
  const std::string bytes = UseSave("fresh.sav", 4);
  Start();
  ClickSlot(4);
  ASSERT_TRUE(test::Shown(m_screen->GetDeleteButton()));
  // The selection starts delete's hint, 0050; the case waits for it to end before using the
  // button.
  ASSERT_TRUE(UntilFinished("0050"));
  Frame();

  // No keeps the file.
  ClickOn(m_screen->GetDeleteButton());
  // The confirm overlay pauses the game, has its hints off, carries the slot's portrait and
  // prompts with one line.
  ASSERT_TRUE(m_screen->IsDeleteDialogOpen());
  FEOverlayDialog* dialog = m_screen->GetDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(dialog->GetName(), "confirmOverlay");
  EXPECT_EQ(m_screen->GetOverlay(), dialog);
  EXPECT_TRUE(m_app.IsPaused());
  EXPECT_FALSE(dialog->AreHintsOn());
  ASSERT_NE(dialog->GetPortrait(), nullptr);
  EXPECT_STREQ(dialog->GetPortrait()->GetName(), "SIportrait");
  ASSERT_NE(dialog->GetPrompt(), nullptr);
  EXPECT_EQ(dialog->GetPrompt()->GetCaptionNumber(), 171u);
  EXPECT_EQ(dialog->GetPrompt()->GetEngineSound()->GetName(), "0171");
  // A frame passes between the opening and the click, as before every dialog click in this file.
  Frame();
  ClickOn(dialog->GetNoButton());
  EXPECT_FALSE(m_screen->IsDeleteDialogOpen());
  EXPECT_FALSE(m_app.IsPaused());
  // No unpauses the game and leaves both the file and the selection as they were.
  EXPECT_EQ(test::ReadFile(SlotFile(4)), bytes);
  EXPECT_EQ(m_screen->GetSelectedSlot(), 4);

  // Yes deletes it: six empty slots, nothing selected, and the record a fresh profile.
  Frame();
  ClickOn(m_screen->GetDeleteButton());
  ASSERT_TRUE(m_screen->IsDeleteDialogOpen());
  Frame();
  ClickOn(m_screen->GetDialog()->GetYesButton());
  // Yes removes the file and resets every slot button to unused. It clears the selection, hides
  // delete and the portrait, and disables play.
  EXPECT_FALSE(std::filesystem::exists(SlotFile(4)));
  EXPECT_EQ(SlotNames(), Unused());
  EXPECT_EQ(m_screen->GetSelectedSlot(), SignInScreen::kNoSlot);
  EXPECT_FALSE(test::Shown(m_screen->GetDeleteButton()));
  EXPECT_FALSE(test::Shown(m_screen->GetPortrait()));
  EXPECT_FALSE(m_screen->GetPlayButton()->IsEnabled());
  // freshProfile 1 marks the record as a new player's, as for a slot never used.
  EXPECT_EQ(CurrentPlayer::Instance().freshProfile, 1);
  EXPECT_FALSE(m_app.IsPaused());
  // The new buttons bob like the old ones.
  EXPECT_EQ(m_screen->GetBobbing().GetObject(4), m_screen->GetSlotButton(4));
}

TEST_F(SignIn, EscapeOpensTheExitDialogAfterTheFirstTwoUpdatesNoStaysAndYesLeavesWithoutWriting) {
  // The screen's first update is the frame that activates it; Escape then is ignored.
  Start();
  // 27 is Escape's character code.
  TypeKey(27);
  EXPECT_FALSE(m_screen->IsExitDialogShown());
  // One more frame gives the screen its second update; from then on, Escape opens the exit dialog.
  Frame();
  TypeKey(27);
  ASSERT_TRUE(m_screen->IsExitDialogShown());
  FEOverlayDialog* dialog = m_screen->GetDialog();
  EXPECT_STREQ(dialog->GetName(), "SIExitDlg");
  // The exit dialog has no portrait, prompts with caption 100 and silences the greeting.
  EXPECT_EQ(dialog->GetPortrait(), nullptr);
  EXPECT_EQ(dialog->GetPrompt()->GetCaptionNumber(), 100u);
  EXPECT_FALSE(dialog->AreHintsOn());
  EXPECT_TRUE(m_app.IsPaused());
  EXPECT_EQ(m_screen->GetVoiceState(), SignInScreen::kVoiceIdle);

  Frame();
  ClickOn(dialog->GetNoButton());
  EXPECT_FALSE(m_screen->IsExitDialogShown());
  EXPECT_FALSE(m_app.IsPaused());
  // No closes the dialog, resumes the game and plays 0110.
  EXPECT_EQ(Voice(), "0110");

  Frame();
  // The exit button opens the same dialog that Escape does.
  ClickOn(m_screen->GetExitButton());
  ASSERT_TRUE(m_screen->IsExitDialogShown());
  Frame();
  ClickOn(m_screen->GetDialog()->GetYesButton());
  // Yes plays 0120, disables the cursor and marks the screen as leaving. Quit is requested only
  // once 0120 has finished, and no slot file is ever written.
  EXPECT_EQ(Voice(), "0120");
  EXPECT_TRUE(m_screen->IsLeaving());
  EXPECT_FALSE(MouseCursor::Instance().IsEnabled());
  EXPECT_FALSE(m_app.IsQuitRequested());
  // Escape no longer opens the dialog.
  TypeKey(27);
  EXPECT_FALSE(m_screen->IsExitDialogShown());
  ASSERT_TRUE(FramesUntil([&] { return m_app.IsQuitRequested(); }));
  EXPECT_TRUE(Finished("0120"));
  for (int slot = 0; slot < SignInScreen::kSlotCount; ++slot)
    EXPECT_FALSE(std::filesystem::exists(SlotFile(slot)));
}

TEST_F(SignIn, TheCaptionToggleSwitchesTheRecordAndTheProgramsCaptions) {
  Start();
  ASSERT_TRUE(UntilFinished("0012"));
  Frame();
  Clickable* toggle = m_screen->GetCaptionToggle();
  ASSERT_EQ(Look(toggle), kToggleOn);
  // Each click flips both gCaptionsOn and the current record's captionsOn. The toggle's look is
  // the switch itself, 0 or 1.
  ClickOn(toggle);
  EXPECT_EQ(Look(toggle), 0u);
  EXPECT_EQ(gCaptionsOn, 0);
  EXPECT_EQ(CurrentPlayer::Instance().captionsOn, 0);
  // The pointer resting on it changes nothing: it has no hover look.
  Frames(5);
  EXPECT_EQ(Look(toggle), 0u);
  ClickOn(toggle);
  EXPECT_EQ(Look(toggle), kToggleOn);
  EXPECT_EQ(gCaptionsOn, 1);
  EXPECT_EQ(CurrentPlayer::Instance().captionsOn, 1);
  // Play takes the toggle's state along.
  ClickOn(toggle);
  // With the toggle set off, slot 0 and then play: the switch stays off. Play keeps what the
  // toggle shows for a slot with no file.
  ClickSlot(0);
  ClickOn(m_screen->GetPlayButton());
  EXPECT_EQ(gCaptionsOn, 0);
  EXPECT_EQ(CurrentPlayer::Instance().captionsOn, 0);
}

namespace {

// Offsets of the caption switch and the second flag. The second flag is the byte the Greeting
// cases change through bytes.back(), so it ends the save.
constexpr size_t kCaptionByte = 540;
constexpr size_t kFreshByte = 541;

// A prepared save with its two trailing bytes, the caption switch and the second flag, as given.
std::string SaveWith(const std::string& bytes, uint8_t captions, uint8_t fresh) {
  // Works on a copy. The offsets assume bytes is a full-sized save, since operator[] checks no
  // bounds.
  std::string changed = bytes;
  changed[kCaptionByte] = static_cast<char>(captions);
  changed[kFreshByte] = static_cast<char>(fresh);
  return changed;
}

// The save the hub writes on arrival: the active record copied in, then the current slot saved.
std::string SaveAsTheHubDoes(int slot) {
  // Copies the active record into CurrentPlayer, saves the current slot and reads that file back.
  // The slot argument only names the file to read, so it must be the current slot.
  CurrentPlayer::Instance().AssignByValue(ActivePlayerData);
  EXPECT_TRUE(SaveGameManager::Instance().SaveCurrentSlot());
  return test::ReadFile("SaveGame" + std::to_string(slot) + ".sav");
}

// A player's saved caption switch, the clicks on the toggle once the player is chosen, and the switch
// that play then saves.
struct CaptionChoiceCase {
  const char* what;
  // saved is the switch in slot 2's file; clicks is the number of toggle clicks after slot 2 is
  // chosen; played is the switch expected once play is pressed.
  uint8_t saved;
  int clicks;
  uint8_t played;
};

void PrintTo(const CaptionChoiceCase& c, std::ostream* out) {
  *out << c.what;
}

class CaptionChoice : public SignIn, public testing::WithParamInterface<CaptionChoiceCase> {};

}  // namespace

TEST_P(CaptionChoice, TheToggleShowsTheChosenPlayersSwitchAtOnceAndPlaySavesWhatItShows) {
  const CaptionChoiceCase& c = GetParam();
  // Slot 5, the greeting's last probe, holds the other switch.
  const std::string fresh = test::ReadFile(Content() / "saves" / "fresh.sav");
  // Slot 2 holds the switch under test and slot 5 the opposite one. A toggle showing slot 5's
  // switch would then fail the look check.
  test::WriteFile(SlotFile(2), SaveWith(fresh, c.saved, 1));
  test::WriteFile(SlotFile(5), SaveWith(fresh, c.saved ? 0 : 1, 1));
  Start();
  Clickable* toggle = m_screen->GetCaptionToggle();
  ClickSlot(2);
  // Choosing slot 2 puts its saved switch on the toggle and into gCaptionsOn at once.
  EXPECT_EQ(Look(toggle), c.saved);
  EXPECT_EQ(gCaptionsOn, c.saved);
  uint32_t shown = c.saved;
  for (int click = 0; click < c.clicks; ++click) {
    SCOPED_TRACE(click);
    // A frame comes before each click, and shown flips with XOR: saved 0 with two clicks gives 1,
    // then 0.
    Frame();
    ClickOn(toggle);
    shown ^= 1u;
    EXPECT_EQ(Look(toggle), shown);
    EXPECT_EQ(gCaptionsOn, shown);
    EXPECT_EQ(CurrentPlayer::Instance().captionsOn, shown);
  }
  ClickOn(m_screen->GetPlayButton());
  ASSERT_EQ(SaveGameManager::Instance().GetCurrentSlot(), 2u);
  EXPECT_EQ(gCaptionsOn, c.played);
  // The hub's save keeps the switch that play took and clears the second flag. For example,
  // OnSwitchedOff saves 0 at the caption byte.
  const std::string saved = SaveAsTheHubDoes(2);
  ASSERT_EQ(saved.size(), CurrentPlayer::kFileSize);
  EXPECT_EQ(static_cast<uint8_t>(saved[kCaptionByte]), c.played);
  EXPECT_EQ(static_cast<uint8_t>(saved[kFreshByte]), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionChoice,
    testing::Values(CaptionChoiceCase{"OffStaysOff", 0, 0, 0}, CaptionChoiceCase{"OnStaysOn", 1, 0, 1},
                    CaptionChoiceCase{"OffSwitchedOn", 0, 1, 1}, CaptionChoiceCase{"OnSwitchedOff", 1, 1, 0},
                    CaptionChoiceCase{"OffSwitchedTwice", 0, 2, 0}),
    [](const testing::TestParamInfo<CaptionChoiceCase>& test) { return std::string(test.param.what); });

TEST_F(SignIn, BeforeAPlayerIsChosenTheToggleSwitchesAtOnceWhateverTheGreetingFoundInTheSlots) {
  // The greeting probes slot 4, whose player has the captions off.
  test::WriteFile(SlotFile(4), SaveWith(test::ReadFile(Content() / "saves" / "fresh.sav"), 0, 1));
  Start();
  Clickable* toggle = m_screen->GetCaptionToggle();
  // Before any choice, the toggle shows on and the record's captionsOn is 1, even though slot 4's
  // file has captions off.
  ASSERT_EQ(Look(toggle), kToggleOn);
  EXPECT_EQ(CurrentPlayer::Instance().captionsOn, 1);
  Frame();
  ClickOn(toggle);
  EXPECT_EQ(Look(toggle), 0u);
  EXPECT_EQ(gCaptionsOn, 0);
  EXPECT_EQ(CurrentPlayer::Instance().captionsOn, 0);
}

namespace {

// A new player in slot 3 after the greeting found a returning player in slot 1 (captions off, second
// flag clear, games played), with that player chosen first or not.
struct NewPlayerCase {
  const char* what;
  bool chooseReturningFirst;
  // The toggle look expected once slot 3 is chosen: 1 straight away, or 0 after slot 1's
  // captions-off switch was taken first.
  uint8_t captions;
};

void PrintTo(const NewPlayerCase& c, std::ostream* out) {
  *out << c.what;
}

class NewPlayer : public SignIn, public testing::WithParamInterface<NewPlayerCase> {};

}  // namespace

TEST_P(NewPlayer, StartsFromAFreshRecordWithOnlyTheSwitchTheToggleShows) {
  const NewPlayerCase& c = GetParam();
  // level2.sav with captions off and the second flag clear; this makes slot 1 the returning player
  // that the greeting finds.
  test::WriteFile(SlotFile(1), SaveWith(test::ReadFile(Content() / "saves" / "level2.sav"), 0, 0));
  Start();
  ASSERT_EQ(m_screen->GetVoiceState(), SignInScreen::kGreetingReturning);
  if (c.chooseReturningFirst) {
    ClickSlot(1);
    // Choosing slot 1 loads its record and its captions-off switch. The switch then carries over
    // to slot 3, as the case's look of 0 shows.
    ASSERT_EQ(ActivePlayerData.games[10].level, 2);
    Frame();
  }
  ClickSlot(3);
  EXPECT_EQ(Look(m_screen->GetCaptionToggle()), c.captions);
  ClickOn(m_screen->GetPlayButton());
  ASSERT_EQ(SaveGameManager::Instance().GetCurrentSlot(), 3u);
  const std::string saved = SaveAsTheHubDoes(3);
  ASSERT_EQ(saved.size(), CurrentPlayer::kFileSize);
  // Signed in to slot 3, every game as in a fresh record, then the toggle's switch and the second
  // flag cleared: the profile is taken.
  EXPECT_EQ(saved[0], 1);
  // Byte 6 holds the slot played, 3.
  EXPECT_EQ(static_cast<uint8_t>(saved[6]), 3);
  const std::string fresh = test::ReadFile(Content() / "saves" / "fresh.sav");
  // The span from kEntriesOffset up to just before the caption byte matches fresh.sav. Slot 1's
  // level 2 would show here had its record been kept.
  EXPECT_EQ(saved.substr(CurrentPlayer::kEntriesOffset, kCaptionByte - CurrentPlayer::kEntriesOffset),
            fresh.substr(CurrentPlayer::kEntriesOffset, kCaptionByte - CurrentPlayer::kEntriesOffset));
  EXPECT_EQ(static_cast<uint8_t>(saved[kCaptionByte]), c.captions);
  EXPECT_EQ(static_cast<uint8_t>(saved[kFreshByte]), 0);
}

// The only player there is, new at the first start: the first save (as the hub makes on arrival)
// holds the profile taken, and the next start greets a returning player.
TEST_F(SignIn, ANewPlayersFirstSaveMarksTheProfileTakenAndTheNextStartGreetsAReturningPlayer) {
  Start();
  ASSERT_EQ(m_screen->GetVoiceState(), SignInScreen::kGreetingNew);
  ClickSlot(2);
  ClickOn(m_screen->GetPlayButton());
  ASSERT_EQ(SaveGameManager::Instance().GetCurrentSlot(), 2u);
  const std::string saved = SaveAsTheHubDoes(2);
  ASSERT_EQ(saved.size(), CurrentPlayer::kFileSize);
  EXPECT_EQ(static_cast<uint8_t>(saved[kFreshByte]), 0);

  // The screen pointer is dropped before shutdown, and both records are reset, so the second Start
  // reads only what is on disk.
  m_screen = nullptr;
  m_app.Shutdown();
  ActivePlayerData = PlayerData();
  CurrentPlayer::Instance().Reset();
  Start();
  EXPECT_EQ(m_screen->GetVoiceState(), SignInScreen::kGreetingReturning);
  // 0030 is the returning player's greeting, as in the Greeting cases.
  EXPECT_EQ(Voice(), "0030");
}

INSTANTIATE_TEST_SUITE_P(Cases, NewPlayer,
                         testing::Values(NewPlayerCase{"StraightAway", false, 1},
                                         NewPlayerCase{"AfterChoosingAnother", true, 0}),
                         [](const testing::TestParamInfo<NewPlayerCase>& test) {
                           return std::string(test.param.what);
                         });

// The help lines and their pages, with and without a used slot.
struct HelpCase {
  const char* what;
  bool used;
  // Each entry pairs a line's sound name with the help page's animation id while that line plays.
  Names lines;
};

static void PrintTo(const HelpCase& c, std::ostream* out) {
  *out << c.what;
}

class Help : public SignIn, public testing::WithParamInterface<HelpCase> {};

TEST_P(Help, TheHelpPageSpeaksItsLinesInTurnWithTheirPages) {
  if (GetParam().used) UseSave("fresh.sav", 0);
  Start();
  ClickOn(m_screen->GetHelpButton());
  ASSERT_TRUE(m_screen->IsHelpScreenOpen());
  EXPECT_EQ(m_screen->GetVoiceState(), SignInScreen::kVoiceIdle);
  EXPECT_EQ(Look(m_screen->GetPlayButton()), kDisabledLook);
  Names heard;
  // Each frame records the narration's sound with the page shown, folding repeats, so a line
  // counts once however many frames it lasts. The wait ends when narration has stopped after
  // something was heard, within 800 frames.
  ASSERT_TRUE(FramesUntil(
      [&] {
        const CCSound* line = m_screen->GetNarration();
        if (line && line->GetEngineSound() && line->GetEngineSound()->IsPlaying()) {
          const std::string entry =
              line->GetEngineSound()->GetName() + " page " +
              std::to_string(m_screen->GetHelpScreen()->GetPageObject()->GetAnimationId());
          if (heard.empty() || heard.back() != entry) heard.push_back(entry);
        }
        return !m_screen->IsNarrationRunning() && !heard.empty();
      },
      800));
  EXPECT_EQ(heard, GetParam().lines);
}

// With a used slot, the help adds 0040 on page 2 and 0050 on page 3 between the opening line and
// the exit hint.
INSTANTIATE_TEST_SUITE_P(
    Cases, Help,
    testing::Values(
        HelpCase{"NoSlotUsed", false, {"0020 page 5", "0070 page 4", "0090 page 6", "0091 page 6"}},
        HelpCase{"ASlotUsed",
                 true,
                 {"0020 page 5", "0040 page 2", "0050 page 3", "0070 page 4", "0090 page 6", "0091 page 6"}}),
    [](const testing::TestParamInfo<HelpCase>& test) { return std::string(test.param.what); });

TEST_F(SignIn, TheSlotButtonsBobInTenthsOfASecondAndTheFishSwitchesEveryTenSeconds) {
  Start();
  std::array<float, SignInScreen::kSlotCount> base{};
  for (int slot = 0; slot < SignInScreen::kSlotCount; ++slot) {
    EXPECT_EQ(m_screen->GetSlotButton(slot)->GetX(), static_cast<float>(SignInScreen::kSlotX[slot]));
    // The rest height is y minus the bobbing offset at the start. From then on, y must equal this
    // base plus the current offset.
    base[static_cast<size_t>(slot)] =
        m_screen->GetSlotButton(slot)->GetY() - m_screen->GetBobbing().GetOffset(slot);
  }
  // The fish starts with look 2, shows 0 from about 10 s to 20 s, and then 1. The 100 ms margins
  // keep the checks off the frames where it switches.
  EXPECT_EQ(Look(m_screen->GetFloaterFish()), 2u);
  const uint32_t start = GameClock::Instance().GetTime();
  int steps = 0;
  int32_t lastStep = m_screen->GetBobbing().GetNextStepTime();
  // Runs 25 s of game time in 50 ms frames. A step is counted whenever the next step time moves,
  // and each move must be at least 100 ms.
  while (GameClock::Instance().GetTime() - start < 25000) {
    Frame(50);
    if (m_screen->GetBobbing().GetNextStepTime() != lastStep) {
      ++steps;
      EXPECT_GE(m_screen->GetBobbing().GetNextStepTime() - lastStep, 100);
      lastStep = m_screen->GetBobbing().GetNextStepTime();
    }
    for (int slot = 0; slot < SignInScreen::kSlotCount; ++slot) {
      const float offset = m_screen->GetBobbing().GetOffset(slot);
      // Each offset turns back at ±2.25, at most one step beyond.
      EXPECT_GE(offset, -2.25f - 0.5f);
      EXPECT_LE(offset, 2.25f + 1.0f);
      EXPECT_FLOAT_EQ(m_screen->GetSlotButton(slot)->GetY(), base[static_cast<size_t>(slot)] + offset);
    }
    const uint32_t elapsed = GameClock::Instance().GetTime() - start;
    if (elapsed > 10100 && elapsed < 19900) {
      EXPECT_EQ(Look(m_screen->GetFloaterFish()), 0u) << elapsed;
    }
    if (elapsed > 20100) {
      EXPECT_EQ(Look(m_screen->GetFloaterFish()), 1u) << elapsed;
    }
  }
  // At least 150 steps in 25 s: about one every tenth of a second, with room for frames that land
  // late.
  EXPECT_GE(steps, 150);
}

TEST(SIBobbing, OffsetsStartAtRandomStepsAndTurnAtTheirBounds) {
  std::array<GenericObject, SIBobbingMgr::kObjectCount> objects;
  std::array<GenericObject*, SIBobbingMgr::kObjectCount> pointers{};
  for (size_t i = 0; i < objects.size(); ++i) {
    objects[i].SetPosition(10.0f * static_cast<float>(i), 100.0f);
    pointers[i] = &objects[i];
  }
  SIBobbingMgr bobbing;
  for (int i = 0; i < SIBobbingMgr::kObjectCount; ++i) {
    // Each starting offset is a whole number of kStartUnit, at most 9 of them. Every velocity
    // starts at 1.
    const float units = bobbing.GetOffset(i) / SIBobbingMgr::kStartUnit;
    EXPECT_NEAR(units, static_cast<float>(static_cast<int>(units + 0.5f)), 1e-4);
    EXPECT_LE(units, 9.0001f);
    EXPECT_EQ(bobbing.GetVelocity(i), 1.0f);
  }
  // Slot 5 gets no object, so that the update passes over it.
  pointers[5] = nullptr;
  bobbing.SetObjects(pointers);
  const float start0 = bobbing.GetOffset(0);
  bobbing.Update(0);  // not past the first step time 0
  EXPECT_EQ(bobbing.GetOffset(0), start0);
  bobbing.Update(1);
  // The first step, at time 1, adds the velocity of 1 to the offset, and moves the object from y
  // 100 by the same amount.
  EXPECT_FLOAT_EQ(bobbing.GetOffset(0), start0 + 1.0f);
  EXPECT_FLOAT_EQ(objects[0].GetY(), 100.0f + 1.0f);
  bobbing.Update(101);  // the next step is due after 101
  EXPECT_FLOAT_EQ(bobbing.GetOffset(0), start0 + 1.0f);
  // Rising by 1.0 until 2.25 is reached, then down by 0.5 to -2.25 and up again.
  float previous = bobbing.GetOffset(0);
  // Updates 101 ms apart stay past each step time set by the update before, so each one steps.
  bool turnedDown = false;
  bool turnedUp = false;
  for (uint32_t now = 102; now < 102 + 101 * 40; now += 101) {
    bobbing.Update(now);
    const float offset = bobbing.GetOffset(0);
    if (previous >= 2.25f) {
      EXPECT_FLOAT_EQ(offset, previous - 0.5f);
      turnedDown = true;
    }
    if (previous <= -2.25f) {
      EXPECT_FLOAT_EQ(offset, previous + 0.5f);
      turnedUp = true;
    }
    previous = offset;
    // The object follows the offset's change from the start: y is 100 plus offset minus start0,
    // because y was 100 while the offset was start0.
    EXPECT_FLOAT_EQ(objects[0].GetY(), 100.0f + offset - start0);
  }
  EXPECT_TRUE(turnedDown);
  EXPECT_TRUE(turnedUp);
  // The slot without an object keeps its offset.
  EXPECT_EQ(bobbing.GetVelocity(5), 1.0f);
}

namespace {

// A damaged save in slot 3, and whether the game takes it as a record.
struct BadSaveCase {
  const char* what;
  const char* save;
  // Whether play reaches the hub; only the cut-short file fails.
  bool loads;
};

void PrintTo(const BadSaveCase& c, std::ostream* out) {
  *out << c.what;
}

// The trace is on for the suite's cases; the suite's end takes the setting away again.
class BadSave : public SignIn, public testing::WithParamInterface<BadSaveCase> {
protected:
  static void SetUpTestSuite() { setenv("PILO_TRACE", "1", 1); }
};

}  // namespace

TEST_P(BadSave, ADamagedSaveShowsAsUsedIsNeverWrittenAndPlaysOnlyAsTheSlotItLiesIn) {
  const BadSaveCase& c = GetParam();
  const std::string bytes = UseSave(c.save, 3);
  // Standard error is captured from before Start, so the trace covers both loading and play.
  testing::internal::CaptureStderr();
  Start();
  EXPECT_EQ(m_screen->GetSlotButton(3)->GetName(), std::string("Char3Used"));
  ClickSlot(3);
  EXPECT_TRUE(test::Shown(m_screen->GetPortrait()));
  EXPECT_EQ(Look(m_screen->GetPortrait()), 3u);
  EXPECT_TRUE(m_screen->GetPlayButton()->IsEnabled());
  EXPECT_TRUE(test::Shown(m_screen->GetDeleteButton()));
  // Whatever the file held, the caption toggle shows one of its two looks.
  EXPECT_LE(Look(m_screen->GetCaptionToggle()), kToggleOn);

  ClickOn(m_screen->GetPlayButton());
  EXPECT_EQ(m_screen->GetVoiceState(), SignInScreen::kVoiceIdle);
  EXPECT_EQ(ActivePlayerData.signedIn, 1);
  // These hold in every case, including the one that stays on the sign-in screen.
  EXPECT_EQ(CurrentPlayer::Instance().freshProfile, 0);
  Frames(5);
  const std::string trace = testing::internal::GetCapturedStderr();
  if (c.loads) {
    EXPECT_EQ(NodeManager::Instance().GetCurrentId(), kNodeHub);
    EXPECT_EQ(ActivePlayerData.saveSlot, 3u);
    EXPECT_EQ(SaveGameManager::Instance().GetCurrentSlot(), 3u);
  } else {
    // The player stays, with the reason on the trace.
    EXPECT_EQ(NodeManager::Instance().GetCurrentId(), kNodeSignIn);
    // A file too short to load leaves no loading picture and no current slot, and three messages
    // name the file.
    EXPECT_EQ(m_screen->GetLoadingScreen(), nullptr);
    EXPECT_EQ(SaveGameManager::Instance().GetCurrentSlot(), SaveGameManager::kNoSlot);
    EXPECT_NE(trace.find("ERROR: SaveGameManager: SaveGame3.sav is shorter than a save"), std::string::npos)
        << trace;
    EXPECT_NE(trace.find("ERROR: SignIn: SaveGame3.sav cannot be loaded (see above); slot 3 is not played."),
              std::string::npos)
        << trace;
    // The player is told, trace or no trace, once: at the press of play.
    const std::string told = "SaveGame3.sav cannot be played: it is shorter than a save (542 bytes)";
    EXPECT_NE(trace.find(told), std::string::npos) << trace;
    // find and rfind meet at the same place only when the message appears exactly once.
    EXPECT_EQ(trace.find(told), trace.rfind(told)) << trace;
  }
  // In every case the file is byte for byte as prepared.
  EXPECT_EQ(test::ReadFile(SlotFile(3)), bytes);

  if (!c.loads) {
    // Delete still removes it.
    ClickOn(m_screen->GetDeleteButton());
    ASSERT_TRUE(m_screen->IsDeleteDialogOpen());
    Frame();
    ClickOn(m_screen->GetDialog()->GetYesButton());
    EXPECT_FALSE(std::filesystem::exists(SlotFile(3)));
    EXPECT_EQ(m_screen->GetSlotButton(3)->GetName(), std::string("Char3UnUsed"));
  }
}

// garbage.sav and slot9.sav load and play as slot 3; short.sav does not.
INSTANTIATE_TEST_SUITE_P(Cases, BadSave,
                         testing::Values(BadSaveCase{"CutShort", "short.sav", false},
                                         BadSaveCase{"Garbage", "garbage.sav", true},
                                         BadSaveCase{"NamesSlot9", "slot9.sav", true}),
                         [](const testing::TestParamInfo<BadSaveCase>& test) {
                           return std::string(test.param.what);
                         });

// A save that is there but cannot be read (here a pipe, which the game never opens) is a player, not
// an empty slot: its button shows it used, and play on it stays here and tells why, so that no new
// player's first save takes its place.
TEST_F(SignIn, ASaveThatCannotBeReadShowsAsUsedAndIsNeverReplaced) {
  // Makes a named pipe, readable and writable by its owner; the case ends here if it cannot be
  // made.
  ASSERT_EQ(mkfifo(SlotFile(3).c_str(), 0600), 0);
  testing::internal::CaptureStderr();
  Start();
  EXPECT_EQ(m_screen->GetSlotButton(3)->GetName(), std::string("Char3Used"));
  ClickSlot(3);
  ClickOn(m_screen->GetPlayButton());
  Frames(5);
  const std::string trace = testing::internal::GetCapturedStderr();
  // Play stays on the sign-in screen with nothing current. The pipe is still a pipe afterwards.
  EXPECT_EQ(NodeManager::Instance().GetCurrentId(), kNodeSignIn);
  EXPECT_EQ(m_screen->GetLoadingScreen(), nullptr);
  EXPECT_EQ(SaveGameManager::Instance().GetCurrentSlot(), SaveGameManager::kNoSlot);
  EXPECT_NE(
      trace.find("SaveGame3.sav cannot be played: it is not a regular file; the file is kept as it is.\n"),
      std::string::npos)
      << trace;
  EXPECT_TRUE(std::filesystem::is_fifo(SlotFile(3)));
}

TEST_F(SignIn, APlayerBackFromTheHubFindsTheSlotPlayedSelectedAndAnyOtherNumberSelectsNothing) {
  UseSave("level2.sav", 2);
  // signedIn 1 and saveSlot 2 stand for a player back from the hub. Start then selects slot 2 and
  // loads its record, but leaves no slot current.
  ActivePlayerData.signedIn = 1;
  ActivePlayerData.saveSlot = 2;
  Start();
  EXPECT_EQ(m_screen->GetSelectedSlot(), 2);
  EXPECT_EQ(ActivePlayerData.games[10].level, 2);
  EXPECT_TRUE(test::Shown(m_screen->GetDeleteButton()));
  EXPECT_EQ(SaveGameManager::Instance().GetCurrentSlot(), SaveGameManager::kNoSlot);
  m_app.Shutdown();

  // Numbers at or past the slot count select nothing. The record reverts to a fresh one, with
  // level 1 replacing the 5 set here, and SelectSlot with that number is ignored.
  for (const uint32_t slot : {6u, 9u, 99u}) {
    SCOPED_TRACE(slot);
    ActivePlayerData = PlayerData();
    ActivePlayerData.signedIn = 1;
    ActivePlayerData.saveSlot = slot;
    ActivePlayerData.games[10].level = 5;
    Start();
    EXPECT_EQ(m_screen->GetSelectedSlot(), SignInScreen::kNoSlot);
    EXPECT_FALSE(test::Shown(m_screen->GetPortrait()));
    EXPECT_FALSE(m_screen->GetPlayButton()->IsEnabled());
    EXPECT_EQ(ActivePlayerData.games[10].level, 1);
    m_screen->SelectSlot(static_cast<int32_t>(slot));
    EXPECT_EQ(m_screen->GetSelectedSlot(), SignInScreen::kNoSlot);
    // Each round shuts the app down, so the next Start builds a new screen.
    m_app.Shutdown();
  }
}

namespace {

// What cuts the first greeting short, and while which of its lines plays.
enum class Cut { kEscape, kExitButton, kHelpButton };

struct ChainCutCase {
  const char* what;
  // The chain line that is playing when the cut comes.
  const char* line;
  Cut cut;
};

void PrintTo(const ChainCutCase& c, std::ostream* out) {
  *out << c.what;
}

class ChainCut : public SignIn, public testing::WithParamInterface<ChainCutCase> {};

}  // namespace

TEST_P(ChainCut, AGreetingCutShortPutsWhatItHighlightedBackToRestBeforeTheClickIsActedOn) {
  const ChainCutCase& c = GetParam();
  Start();
  ASSERT_TRUE(UntilVoice(c.line));
  // Two frames after the line starts, its highlight is in place, so the cut has a look to put
  // back.
  Frames(2);
  switch (c.cut) {
    case Cut::kEscape:
      TypeKey(27);
      break;
    case Cut::kExitButton:
      ClickOn(m_screen->GetExitButton());
      break;
    case Cut::kHelpButton:
      ClickOn(m_screen->GetHelpButton());
      break;
  }
  // Help opens its own screen; Escape and the exit button open the exit dialog.
  ASSERT_TRUE(c.cut == Cut::kHelpButton ? m_screen->IsHelpScreenOpen() : m_screen->IsExitDialogShown());
  EXPECT_EQ(m_screen->GetVoiceState(), SignInScreen::kVoiceIdle);
  // No slot is selected: play rests disabled; the others are back in play.
  EXPECT_EQ(Look(m_screen->GetPlayButton()), kDisabledLook);
  EXPECT_FALSE(m_screen->GetPlayButton()->IsEnabled());
  EXPECT_EQ(Look(m_screen->GetExitButton()), kNormal);
  EXPECT_TRUE(m_screen->GetExitButton()->IsEnabled());
  EXPECT_EQ(Look(m_screen->GetHelpButton()), kNormal);
  EXPECT_TRUE(m_screen->GetHelpButton()->IsEnabled());
  EXPECT_EQ(Look(m_screen->GetCaptionToggle()), kToggleOn);
  EXPECT_EQ(gCaptionsOn, 1);
  EXPECT_EQ(CurrentPlayer::Instance().captionsOn, 1);

  // Help's narration is waited out before its background is clicked to close it. The exit dialog
  // is closed with No, a frame after it opened.
  if (c.cut == Cut::kHelpButton) {
    ASSERT_TRUE(FramesUntil([&] { return !m_screen->IsNarrationRunning(); }, 800));
    ClickOn(m_screen->GetHelpScreen()->GetBackground());
    EXPECT_FALSE(m_screen->IsHelpScreenOpen());
  } else {
    Frame();
    ClickOn(m_screen->GetDialog()->GetNoButton());
    EXPECT_FALSE(m_screen->IsExitDialogShown());
  }
  // The rest of the chain does not come, and the buttons stay in play.
  Frames(150);
  const Names after = LinesFrom(c.line);
  ASSERT_FALSE(after.empty());
  for (const char* chainLine : {"0070", "0090", "0091", "0012"}) {
    // Help's own narration speaks 0070, 0090 and 0091, so the help cases skip this check. For
    // Escape and exit, no chain line after the cut may have started.
    if (std::string(chainLine) == c.line || c.cut == Cut::kHelpButton) continue;
    EXPECT_EQ(std::count(after.begin(), after.end(), chainLine), 0) << chainLine;
  }
  EXPECT_TRUE(m_screen->GetExitButton()->IsEnabled());
  EXPECT_TRUE(m_screen->GetHelpButton()->IsEnabled());
  EXPECT_EQ(Look(m_screen->GetCaptionToggle()), kToggleOn);
  EXPECT_EQ(CurrentPlayer::Instance().captionsOn, 1);
}

// The cuts land on every line of the chain, across all three ways out.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChainCut,
    testing::Values(ChainCutCase{"EscapeDuringTheFirstLine", "0010", Cut::kEscape},
                    ChainCutCase{"HelpDuringTheExitHint", "0070", Cut::kHelpButton},
                    ChainCutCase{"EscapeDuringTheCaptionHint", "0090", Cut::kEscape},
                    ChainCutCase{"HelpDuringTheSecondCaptionHint", "0091", Cut::kHelpButton},
                    ChainCutCase{"ExitDuringTheHelpHint", "0012", Cut::kExitButton}),
    [](const testing::TestParamInfo<ChainCutCase>& test) { return std::string(test.param.what); });

TEST_F(SignIn, AReturningGreetingCutShortLeavesDeleteInPlayForTheSelectedSlot) {
  UseSave("fresh.sav", 0);
  Start();
  // Slot 0 is selected, and its hint 0050 highlights delete. Escape during the hint must leave
  // delete shown and enabled, because a slot is selected.
  ClickSlot(0);
  ASSERT_TRUE(UntilVoice("0050"));
  Frames(2);
  ASSERT_EQ(Look(m_screen->GetDeleteButton()), kActiveLook);
  TypeKey(27);
  ASSERT_TRUE(m_screen->IsExitDialogShown());
  EXPECT_TRUE(m_screen->GetDeleteButton()->IsEnabled());
  EXPECT_TRUE(test::Shown(m_screen->GetDeleteButton()));
  EXPECT_TRUE(m_screen->GetPlayButton()->IsEnabled());
  Frame();
  ClickOn(m_screen->GetDialog()->GetNoButton());
  // After No and 60 frames, delete still opens its dialog.
  Frames(60);
  ClickOn(m_screen->GetDeleteButton());
  EXPECT_TRUE(m_screen->IsDeleteDialogOpen());
}

namespace {

// A definition file that lacks what the screen needs, and the text the program ends with.
struct MissingObjectCase {
  const char* what;
  // The file's new text; none removes the file.
  const char* objects;
  // The exact text thrown as a const char*, trailing newline included.
  const char* text;
};

void PrintTo(const MissingObjectCase& c, std::ostream* out) {
  *out << c.what;
}

class MissingObject : public SignIn, public testing::WithParamInterface<MissingObjectCase> {};

// Every object except Playbut, each of the class the screen expects.
constexpr const char* kAllButPlay =
    "[ambient portrait SignIn_portrait]\n"
    "[ActiveGameButton Deletebut SignInDeleteBut]\n"
    "[clickable ccOnOff SignIn_ccOnOff]\n";

}  // namespace

TEST_P(MissingObject, TheProgramEndsThroughATextNamingTheObjectAndTheFile) {
  const MissingObjectCase& c = GetParam();
  // A linked copy of the content, but for the folder-form definition file and the archive, which go.
  const std::filesystem::path content =
      test::LinkContentSet(Content(), std::filesystem::current_path() / "content", test::Archives::kKept);
  // Both definition files are removed before writing. The case's text is then the only definition
  // of the screen's objects, and a null objects field writes none.
  std::filesystem::remove(content / "universal" / "SignIn.qel");
  std::filesystem::remove(content / "universal" / "SignIn" / "SignInObjs.txt");
  if (c.objects) test::WriteFile(content / "universal" / "SignIn" / "SignInObjs.txt", c.objects);

  // Launches on the copy's folder. The throw comes out of the first frame, which builds the
  // screen.
  Launch(1, "", content);
  std::string thrown = "nothing thrown";
  try {
    Frame();
  } catch (const char* text) {
    thrown = text;
  }
  EXPECT_EQ(thrown, c.text);
  // The half-made screen goes with the shut-down, under the sanitizers.
}

// With no file, the first object looked for, portrait, is named. A gamebutton or ambient where an
// ActiveGameButton is needed gives the other-class text instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingObject,
    testing::Values(
        MissingObjectCase{"NoFile", nullptr, "Object 'portrait' missing from 'SignInObjs'\n"},
        MissingObjectCase{"NoPlayButton", kAllButPlay, "Object 'Playbut' missing from 'SignInObjs'\n"},
        MissingObjectCase{
            "PlayButtonOfAnotherClass",
            "[ambient portrait SignIn_portrait]\n[gamebutton Playbut SignInPlayBut]\n"
            "[ActiveGameButton Deletebut SignInDeleteBut]\n[clickable ccOnOff SignIn_ccOnOff]\n",
            "Object 'Playbut' of 'SignInObjs' is of another class\n"},
        MissingObjectCase{"DeleteButtonOfAnotherClass",
                          "[ambient portrait SignIn_portrait]\n[ActiveGameButton Playbut SignInPlayBut]\n"
                          "[ambient Deletebut SignInDeleteBut]\n[clickable ccOnOff SignIn_ccOnOff]\n",
                          "Object 'Deletebut' of 'SignInObjs' is of another class\n"},
        MissingObjectCase{"NoCaptionToggle",
                          "[ambient portrait SignIn_portrait]\n[ActiveGameButton Playbut SignInPlayBut]\n"
                          "[ActiveGameButton Deletebut SignInDeleteBut]\n",
                          "Object 'ccOnOff' missing from 'SignInObjs'\n"}),
    [](const testing::TestParamInfo<MissingObjectCase>& test) { return std::string(test.param.what); });
