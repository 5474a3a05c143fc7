// The sign-in screen: six portrait slots, the spoken guide, the delete and exit dialogs.
#include "frontend/SignInScreen.h"

#include <cstdio>
#include <memory>
#include <string>

#include "core/Color.h"
#include "core/DatabaseManager.h"
#include "core/Trace.h"
#include "framework/app/AppOptions.h"
#include "framework/app/GameClock.h"
#include "framework/app/MainApp.h"
#include "framework/app/MouseCursor.h"
#include "framework/app/NodeId.h"
#include "framework/clickables/ActiveGameButton.h"
#include "framework/clickables/Clickable.h"
#include "framework/clickables/GameButton.h"
#include "framework/dialogs/FEOverlayDialog.h"
#include "framework/objects/Ambient.h"
#include "framework/objects/SpriteObject.h"
#include "framework/objects/TextObject.h"
#include "framework/progress/ActivePlayerData.h"
#include "framework/progress/CurrentPlayer.h"
#include "framework/progress/SaveGameManager.h"
#include "framework/sound/CCSound.h"
#include "framework/sound/GameSound.h"
#include "framework/sound/MusicManager.h"
#include "graphics/scene/SceneObject.h"
#include "sound/Sound.h"

namespace {

// Added in LoadScreenObjects and removed in Deactivate only while m_databaseAdded says it was
// added.
constexpr const char* kDatabase = "SignIn";
constexpr const char* kTextData = "SignInData";
constexpr const char* kCaptions = "SignIn";
constexpr const char* kMusic = "Signin_music";
constexpr const char* kLoadingPicture = "loading_gen1";
// The help screen opened from here is given this screen's own node.
constexpr int32_t kHelpPage = kNodeSignIn;
constexpr int32_t kHandCursor = 1;

// The looks of the caption toggle's sprite: off, on, and the highlight while the guide speaks of it.
constexpr uint32_t kToggleOff = 0;
constexpr uint32_t kToggleOn = 1;
// While the toggle shows this look, ShowRecordCaptions leaves it alone and CaptionsFollowToggle
// reads it as off.
constexpr uint32_t kToggleHighlight = 2;
// The fish's first animation, before its ten-second switch between 0 and 1 begins.
constexpr uint32_t kFishFirstAnimation = 2;

// The spoken lines, each named and filed under its number.
struct Line {
  const char* name;
  uint32_t number;
};
// Begins the new player's chain in OnSoundFinished: greeting, exit hint, both caption hints, help
// hint.
constexpr Line kFirstGreeting{"0010", 10};
constexpr Line kHelpHint{"0012", 12};
// Followed by kReturningDeleteHint when a saved slot holds a player whose profile is not fresh;
// kAgainGreeting is followed by kAgainDeleteHint otherwise.
constexpr Line kReturningGreeting{"0030", 30};
constexpr Line kAgainGreeting{"0040", 40};
constexpr Line kReturningDeleteHint{"0050", 50};
constexpr Line kAgainDeleteHint{"0060", 60};
constexpr Line kExitHint{"0070", 70};
constexpr Line kCaptionHint{"0090", 90};
constexpr Line kCaptionHint2{"0091", 91};
constexpr Line kStayLine{"0110", 110};
constexpr Line kClosingLine{"0120", 120};
// UpdateIdlePrompt alternates these two while no portrait is shown.
constexpr Line kIdleLineA{"0130", 130};
constexpr Line kIdleLineB{"0140", 140};
// The idle prompt while a portrait is shown.
constexpr Line kPlayPrompt{"0150", 150};
constexpr Line kExitPrompt{"0100", 100};
constexpr Line kDeletePrompt{"0171", 171};

// The help page's lines: sound, caption number and page picture.
constexpr Line kHelpIntro{"0020", 20};
// Picture numbers handed to QueueHelpLine with the lines OpenHelp queues.
constexpr int32_t kHelpIntroPage = 5;
constexpr int32_t kHelpAgainPage = 2;
constexpr int32_t kHelpDeletePage = 3;
constexpr int32_t kHelpExitPage = 4;
constexpr int32_t kHelpCaptionPage = 6;

struct Placed {
  float x;
  float y;
  int32_t z;
};
// An object the screen makes itself: its name, its sprite (or font) and where it stands.
struct Made {
  const char* name;
  const char* sprite;
  Placed at;
};
// A clickable area over the portrait, shown with it: a click on the portrait plays.
constexpr Made kFakePortrait{"FakePortrait", "blank", {494, 114, 1000}};
// The size of the fake portrait's clickable area, set in CreateOwnObjects.
constexpr int32_t kFakePortraitWidth = 217;
constexpr int32_t kFakePortraitHeight = 245;
constexpr Made kFish{"FEFloaterFish1", "SignIn_fishAmbients", {0, 0, 50}};
// The buttons in the bottom corners, each with the sound of its click.
struct CornerButton {
  Made made;
  const char* clickSound;
};
// Both corner buttons rest on the bottom edge; only their depths and click sounds differ.
constexpr CornerButton kExitButton{{"ExitBtnSI", "ActBackArrow", {5, 531, 14}}, "ButtonDown4"};
constexpr CornerButton kHelpButton{{"SIHelpm7tk", "HelpButton", {511, 531, 252}}, "ButtonDown"};
// Each stream in front of the one before, but for two that stand further back among the scenery.
constexpr Made kBubbleStreams[SignInScreen::kBubbleStreamCount] = {
    {"SIAmbBubbleStrm0", "Catch_bubblestream", {-36, 0, 60}},
    {"SIAmbBubbleStrm1", "Catch_bubblestream2", {108, 0, 301}},
    {"SIAmbBubbleStrm2", "Catch_bubblestream", {-386, 0, 30}},
    {"SIAmbBubbleStrm3", "Catch_bubblestream2", {-164, 0, 303}},
    {"SIAmbBubbleStrm4", "Catch_bubblestream", {334, 0, 304}},
};
// The build number over everything, in cheat mode only.
constexpr Made kVersionText{"FENameDisplay", "arial", {0, 0, 8000}};
constexpr int32_t kVersionTextSize = 12;

// Compares only by name; the line's number is not checked.
bool IsNamed(const GameSound* sound, const Line& line) {
  return IsSoundNamed(sound, line.name);
}

void Place(GenericObject& object, const Placed& at) {
  object.SetPositionAndZ(at.x, at.y, at.z);
}

// A sprite object of the row, placed; the screen's own objects run by the game clock.
template <typename T>
std::unique_ptr<T> Make(const Made& row) {
  // Every object built this way runs by the game clock and is placed by its row before it is kept.
  auto object = std::make_unique<T>(row.name, row.sprite, SpriteObject::kClockGame);
  Place(*object, row.at);
  return object;
}

// A corner button with its row's click sound and the hand on rollover.
std::unique_ptr<ActiveGameButton> MakeCornerButton(const CornerButton& row) {
  auto button = Make<ActiveGameButton>(row.made);
  button->SetClickSound(row.clickSound);
  button->SetRolloverCursor(kHandCursor);
  return button;
}

SaveGameManager& Saves() {
  return SaveGameManager::Instance();
}

}  // namespace

SignInScreen::SignInScreen() = default;

SignInScreen::~SignInScreen() {
  // A screen deleted without its deactivation (one whose activation failed) still takes out of the
  // node what it put there.
  DropDialog();
  // Both calls skip what is already gone, so running them after a Deactivate does no harm.
  DeleteOwnObjects();
}

GameButton* SignInScreen::GetSlotButton(int32_t slot) const {
  // Null for a slot out of range.
  if (slot < 0 || slot >= kSlotCount) return nullptr;
  return m_slotButtons[static_cast<size_t>(slot)].get();
}

Ambient* SignInScreen::GetBubbleStream(int32_t index) const {
  if (index < 0 || index >= kBubbleStreamCount) return nullptr;
  return m_bubbleStreams[static_cast<size_t>(index)].get();
}

const char* SignInScreen::ObjectFile() {
  // FindScreenObjects uses the same choice, so objects are looked up in the file that was loaded.
  return GetApp().IsAlphaCapable() ? kObjectFile : kObjectFileNoAlpha;
}

template <typename T>
T* SignInScreen::Keep(std::unique_ptr<T>& holder, std::unique_ptr<T> object) {
  // The old object leaves the node before the assignment deletes it; the answer stays owned by
  // holder.
  if (holder) RemoveObject(holder.get());
  holder = std::move(object);
  AddObject(holder.get());
  return holder.get();
}

void SignInScreen::Activate() {
  // Order matters: the loaded objects must exist before FindScreenObjects looks them up, and the
  // portrait, play button and fake portrait must exist before TakeBackPlayer selects a slot.
  ProgressNode::Activate();
  SetQuitAllowed(false);
  SetName("SignIn");
  LoadScreenObjects();
  StartMusic();
  FindScreenObjects();
  CreateOwnObjects();
  // Low-spec machines get no bubble streams.
  if (!GetApp().IsLowSpec()) CreateBubbleStreams();
  RefreshSlots();
  if (GetApp().GetOptions().IsCheatMode()) CreateVersionText();

  LoadCaptions(kCaptions);
  // The global switch follows the record's captions as 0 or 1.
  gCaptionsOn = RecordCaptions();
  // The greeting probes the slots and puts the record back before TakeBackPlayer loads the slot
  // played last.
  StartGreeting();
  TakeBackPlayer();
}

void SignInScreen::LoadScreenObjects() {
  Qel::DatabaseManager::GetInstance()->AddDatabase(kDatabase);
  // Set at once, so Deactivate removes the database even if loading fails further on.
  m_databaseAdded = true;
  LoadObjects(ObjectFile());
  LoadTxtData(kTextData);
}

void SignInScreen::StartMusic() {
  MusicManager& music = MusicManager::Instance();
  music.QueueMusic(kMusic, true);
  music.PlayNext(true);
}

void SignInScreen::FindScreenObjects() {
  // Every object the screen works with is checked before any is touched.
  const char* file = ObjectFile();
  m_portrait = RequireObject<SpriteObject>("portrait", file);
  m_playButton = RequireObject<ActiveGameButton>("Playbut", file);
  m_deleteButton = RequireObject<ActiveGameButton>("Deletebut", file);
  m_captionToggle = RequireObject<Clickable>("ccOnOff", file);
  // Until a slot is chosen the portrait and delete button stay hidden and play is disabled; the
  // toggle shows the record's captions.
  SetShown(m_portrait, false);
  m_playButton->Disable();
  SetShown(m_deleteButton, false);
  m_captionToggle->SetAnimation(RecordCaptions() ? kToggleOn : kToggleOff, 0);
}

void SignInScreen::CreateOwnObjects() {
  auto fakePortrait = Make<Clickable>(kFakePortrait);
  fakePortrait->SetHotspotSize(kFakePortraitWidth, kFakePortraitHeight);
  fakePortrait->SetRolloverCursor(kHandCursor);
  // Hidden until SelectSlot picks a slot.
  SetShown(fakePortrait.get(), false);
  Keep(m_fakePortrait, std::move(fakePortrait));

  Keep(m_exitButton, MakeCornerButton(kExitButton));
  auto fish = Make<Ambient>(kFish);
  // UpdateFish starts switching between 0 and 1 only after kFishSwitchMs has passed.
  fish->SetAnimation(kFishFirstAnimation, 0);
  Keep(m_floaterFish, std::move(fish));
  Keep(m_helpButton, MakeCornerButton(kHelpButton));
}

void SignInScreen::CreateBubbleStreams() {
  // The table has one row per stream, so the indices match.
  for (size_t i = 0; i < m_bubbleStreams.size(); ++i)
    Keep(m_bubbleStreams[i], Make<Ambient>(kBubbleStreams[i]));
}

void SignInScreen::CreateVersionText() {
  auto text = std::make_unique<TextObject>(kVersionText.name, kVersionText.sprite, kVersionTextSize);
  Place(*text, kVersionText.at);
  text->SetColor(Qel::Color(0, 0, 0, 255));
  char version[32];
  // A text longer than the buffer is cut short by snprintf.
  std::snprintf(version, sizeof(version), "BUILD VERSION : %i :", kBuildVersion);
  text->SetText(version);
  Keep(m_versionText, std::move(text));
}

void SignInScreen::TakeBackPlayer() {
  // The current slot is cleared until a slot is actually played.
  Saves().SetCurrentSlot(SaveGameManager::kNoSlot);
  if (!ActivePlayerData.signedIn) {
    ActivePlayerData = PlayerData();
  } else {
    // The player comes back from the hub to the slot played last.
    const uint32_t slot = ActivePlayerData.saveSlot;
    // A saved slot number of kSlotCount or more selects nothing, which also clears the active
    // player.
    SelectSlot(slot < static_cast<uint32_t>(kSlotCount) ? static_cast<int32_t>(slot) : kNoSlot);
  }
}

void SignInScreen::StartGreeting() {
  // With no saved slot the new player's chain starts and the play button is shown active.
  if (FirstUsedSlot() == kNoSlot) {
    m_voiceState = kGreetingNew;
    PlayVoice(kFirstGreeting.name, kFirstGreeting.number);
    m_playButton->ShowActive();
    return;
  }
  // Each probe loads a slot into the record, which the caption toggle shows and which a new player
  // would take over: it is put back as it was before the greeting looked.
  CurrentPlayer& record = CurrentPlayer::Instance();
  const PlayerData progress = record;
  const uint8_t captions = record.captionsOn;
  const uint8_t fresh = record.freshProfile;
  bool someoneReturns = false;
  // Worked case: slot 0 exists but loads with freshProfile 1, slot 2 loads with 0; someoneReturns
  // becomes true at slot 2 and the loop stops there.
  for (int32_t slot = 0; slot < kSlotCount && !someoneReturns; ++slot) {
    const auto number = static_cast<uint32_t>(slot);
    if (Saves().SlotExists(number) && Saves().LoadSlot(number) && record.freshProfile == 0)
      someoneReturns = true;
  }
  // captionsOn and freshProfile are written back as well, after the copy.
  record.AssignByValue(progress);
  record.captionsOn = captions;
  record.freshProfile = fresh;
  if (someoneReturns) {
    m_voiceState = kGreetingReturning;
    PlayVoice(kReturningGreeting.name, kReturningGreeting.number);
  } else {
    m_voiceState = kGreetingAgain;
    PlayVoice(kAgainGreeting.name, kAgainGreeting.number);
  }
}

void SignInScreen::Deactivate() {
  // The dialog goes first, so the overlay is detached before the objects are removed.
  DropDialog();
  MusicManager::Instance().StopMusic();
  DeleteOwnObjects();
  if (m_databaseAdded) Qel::DatabaseManager::GetInstance()->RemoveDatabase(kDatabase);
  m_databaseAdded = false;
  // The definition file's objects go with the node's deactivation.
  m_portrait = nullptr;
  m_playButton = nullptr;
  m_deleteButton = nullptr;
  m_captionToggle = nullptr;
  ProgressNode::Deactivate();
}

void SignInScreen::DropDialog() {
  if (!m_dialog) return;
  if (GetOverlay() == m_dialog.get()) DetachOverlay(m_dialog.get());
  m_dialog.reset();
  // Both dialog flags are cleared, whichever dialog was open.
  m_exitDialogShown = false;
  m_confirmDialogOpen = false;
}

void SignInScreen::DeleteOwnObjects() {
  // Empty holders are skipped, so this can run twice, from Deactivate and then from the
  // destructor.
  const auto drop = [this](auto& holder) {
    if (!holder) return;
    RemoveObject(holder.get());
    holder.reset();
  };
  for (auto& stream : m_bubbleStreams) drop(stream);
  drop(m_floaterFish);
  drop(m_helpButton);
  drop(m_versionText);
  drop(m_fakePortrait);
  DeleteSlotButtons();
  drop(m_exitButton);
}

void SignInScreen::DeleteSlotButtons() {
  // The bobbing gets only null pointers first, so it never moves a deleted button; its Update
  // skips null objects.
  m_bobbing.SetObjects({});
  for (auto& button : m_slotButtons) {
    if (!button) continue;
    RemoveObject(button.get());
    button.reset();
  }
}

void SignInScreen::RefreshSlots() {
  DeleteSlotButtons();
  std::array<GenericObject*, kSlotCount> buttons{};
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    // Worked names: slot 3 with a save gives "Char3Used"; an empty slot 3 gives "Char3UnUsed", or
    // "Char3UnUsed_sdl" without alpha.
    std::string name = "Char" + std::to_string(slot);
    if (Saves().SlotExists(static_cast<uint32_t>(slot))) {
      name += "Used";
    } else {
      name += GetApp().IsAlphaCapable() ? "UnUsed" : "UnUsed_sdl";
    }
    auto button = std::make_unique<GameButton>(name.c_str(), name.c_str(), SpriteObject::kClockGame);
    button->SetPositionAndZ(static_cast<float>(kSlotX[slot]), static_cast<float>(kSlotY[slot]),
                            kSlotButtonDepth);
    button->SetRolloverCursor(kHandCursor);
    button->SetClickSound("ButtonDown");
    buttons[static_cast<size_t>(slot)] = Keep(m_slotButtons[static_cast<size_t>(slot)], std::move(button));
  }
  // The bobbing moves the new buttons from here on.
  m_bobbing.SetObjects(buttons);
}

int32_t SignInScreen::FirstUsedSlot() {
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    if (Saves().SlotExists(static_cast<uint32_t>(slot))) return slot;
  }
  // kNoSlot when no slot has a save.
  return kNoSlot;
}

bool SignInScreen::SelectedSlotExists() {
  return m_selectedSlot != kNoSlot && Saves().SlotExists(static_cast<uint32_t>(m_selectedSlot));
}

uint8_t SignInScreen::RecordCaptions() {
  // Any byte but 0 is on: a damaged save must not pick a look the toggle does not have.
  return CurrentPlayer::Instance().captionsOn ? 1 : 0;
}

void SignInScreen::SelectSlot(int32_t slot) {
  // Any index out of range is treated as no selection.
  if (slot < 0 || slot >= kSlotCount) slot = kNoSlot;
  m_selectedSlot = slot;
  if (slot == kNoSlot) {
    m_playButton->Disable();
    SetShown(m_portrait, false);
    SetShown(m_fakePortrait.get(), false);
    ActivePlayerData = PlayerData();
  } else {
    m_playButton->Enable();
    SetShown(m_portrait, true);
    SetShown(m_fakePortrait.get(), true);
    // The portrait's animation number is the slot's index.
    m_portrait->SetAnimation(static_cast<uint32_t>(slot), 0);
    const auto number = static_cast<uint32_t>(slot);
    if (Saves().LoadSlot(number)) {
      ActivePlayerData.AssignByValue(CurrentPlayer::Instance());
      // The record just loaded decides the captions.
      ShowRecordCaptions();
    } else {
      ActivePlayerData = PlayerData();
      // A slot with no file fails silently; only a file that exists but cannot be loaded is
      // traced.
      if (Saves().SlotExists(number)) {
        Qel::Trace(
            "ERROR: SignIn: %s cannot be loaded (see above); slot %d shows a new player and cannot be "
            "played. The file is kept as it is.\n",
            SaveGameManager::FileName(number), static_cast<int>(slot));
      }
    }
  }
  // The delete button shows only for a slot that holds a save, so it is hidden after a deletion.
  SetShown(m_deleteButton, SelectedSlotExists());
}

void SignInScreen::PlayVoice(const char* name, uint32_t number) {
  // m_voice is replaced by the answer, because ReplaceVoiceLine releases the old line.
  m_voice = ReplaceVoiceLine(name, number, m_voice);
}

void SignInScreen::StopVoice() {
  // The line is stopped but kept; the next PlayVoice releases it.
  if (m_voice) m_voice->Stop();
}

void SignInScreen::CaptionsFollowToggle() {
  // The demo pages borrow the exit dialog without the sign-in objects: their captions stay off.
  if (!m_captionToggle) return;
  // Only the on look counts: the highlight look (2) counts as off.
  const uint8_t on = m_captionToggle->GetAnimationId() == kToggleOn ? 1 : 0;
  gCaptionsOn = on;
  CurrentPlayer::Instance().captionsOn = on;
}

void SignInScreen::ShowRecordCaptions() {
  // The global switch follows the record, whatever the toggle shows.
  gCaptionsOn = RecordCaptions();
  // While the guide speaks of the toggle it keeps its highlight; the chain's end shows the switch.
  if (m_captionToggle && m_captionToggle->GetAnimationId() != kToggleHighlight)
    m_captionToggle->SetAnimation(gCaptionsOn ? kToggleOn : kToggleOff, 0);
}

// With a slot chosen the button is enabled at its normal look; without one it is disabled.
void SignInScreen::RestPlayButton() {
  m_playButton->ShowInactive();
  if (m_selectedSlot != kNoSlot) {
    m_playButton->Enable();
    m_playButton->SetAnimation(GameButton::kLookNormal, 0);
  } else {
    m_playButton->Disable();
  }
}

void SignInScreen::RestChainButton(ActiveGameButton* button) {
  if (!button) return;
  button->ShowInactive();
  button->Enable();
  button->SetAnimation(GameButton::kLookNormal, 0);
}

void SignInScreen::RestDeleteButton() {
  m_deleteButton->ShowInactive();
  m_deleteButton->Enable();
  // Shown again only if the chosen slot holds a save.
  SetShown(m_deleteButton, SelectedSlotExists());
}

void SignInScreen::StopChain() {
  // Buttons and toggle are put back only while a chain or prompt is running; the new player's
  // chain never showed the delete button, so it is left as it is.
  if (m_voiceState != kVoiceIdle) {
    RestPlayButton();
    RestChainButton(m_exitButton.get());
    RestChainButton(m_helpButton.get());
    m_captionToggle->SetAnimation(RecordCaptions() ? kToggleOn : kToggleOff, 0);
    if (m_voiceState != kGreetingNew) RestDeleteButton();
  }
  // The voice is stopped in every state.
  StopVoice();
  m_voiceState = kVoiceIdle;
}

void SignInScreen::Update() {
  const uint32_t now = GameClock::Instance().GetTime();
  // All three timers read the same time from the game clock each frame.
  m_bobbing.Update(now);
  UpdateFish(now);
  UpdateIdlePrompt(now);
  ProgressNode::Update();
}

void SignInScreen::UpdateFish(uint32_t now) {
  if (!m_floaterFish) return;
  // The first call only records the time.
  if (m_fishFlipTime == -1) {
    m_fishFlipTime = static_cast<int32_t>(now);
    return;
  }
  // Unsigned subtraction keeps the gap right even when the clock's count wraps.
  if (now - static_cast<uint32_t>(m_fishFlipTime) < kFishSwitchMs) return;
  m_fishFlipTime = static_cast<int32_t>(now);
  // Worked trace: state 0 shows animation 0 and becomes 1; the next switch shows animation 1 and
  // goes back to 0.
  m_floaterFish->SetAnimation(static_cast<uint32_t>(m_fishFlipState), 0);
  m_fishFlipState ^= 1;
}

void SignInScreen::UpdateIdlePrompt(uint32_t now) {
  if (m_idleStart == -1) m_idleStart = static_cast<int32_t>(now);
  // Any click sets m_idleStart to -1, which restarts the wait here.
  if (now - static_cast<uint32_t>(m_idleStart) <= kIdlePromptMs) return;
  // The timer restarts each time it runs out, even while a chain is running and nothing is played.
  m_idleStart = -1;
  if (m_voiceState != kVoiceIdle) return;
  m_playButton->ShowActive();
  if (m_portrait && m_portrait->IsVisible()) {
    PlayVoice(kPlayPrompt.name, kPlayPrompt.number);
  } else {
    // If the last idle line was A this plays B, otherwise A, so the two alternate.
    const Line& line = m_lastIdleLine == static_cast<int32_t>(kIdleLineA.number) ? kIdleLineB : kIdleLineA;
    PlayVoice(line.name, line.number);
    m_lastIdleLine = static_cast<int32_t>(line.number);
  }
}

void SignInScreen::OnChar(uint16_t code) {
  // Escape does nothing over the delete dialog, during the first frames or once yes has been
  // chosen.
  if (code == kEscape && !m_confirmDialogOpen && !IsFirstFrames() && !m_quitting) OpenExitDialog();
  ProgressNode::OnChar(code);
}

void SignInScreen::OnSoundFinished(GameSound* sound) {
  // The base handler runs first, before this screen checks its closing line and moves its chain
  // on.
  ProgressNode::OnSoundFinished(sound);
  if (IsNamed(sound, kClosingLine)) GetApp().RequestQuit();
  switch (m_voiceState) {
    case kGreetingNew:
      if (IsNamed(sound, kFirstGreeting)) {
        // Each step of the new player's chain starts on the end of the line before it and
        // highlights the control that line speaks of.
        RestPlayButton();
        m_exitButton->ShowActive();
        PlayVoice(kExitHint.name, kExitHint.number);
      } else if (IsNamed(sound, kExitHint)) {
        RestChainButton(m_exitButton.get());
        m_captionToggle->SetAnimation(kToggleHighlight, 0);
        PlayVoice(kCaptionHint.name, kCaptionHint.number);
      } else if (IsNamed(sound, kCaptionHint)) {
        PlayVoice(kCaptionHint2.name, kCaptionHint2.number);
      } else if (IsNamed(sound, kCaptionHint2)) {
        m_captionToggle->SetAnimation(RecordCaptions() ? kToggleOn : kToggleOff, 0);
        m_helpButton->ShowActive();
        PlayVoice(kHelpHint.name, kHelpHint.number);
      } else if (IsNamed(sound, kHelpHint)) {
        RestChainButton(m_helpButton.get());
        m_idleStart = -1;
        // The chain ends with the help hint and the idle wait starts over.
        m_voiceState = kVoiceIdle;
      }
      break;
    case kGreetingReturning:
    case kGreetingAgain: {
      const Line& greeting = m_voiceState == kGreetingReturning ? kReturningGreeting : kAgainGreeting;
      const Line& hint = m_voiceState == kGreetingReturning ? kReturningDeleteHint : kAgainDeleteHint;
      if (IsNamed(sound, greeting)) {
        PlayVoice(hint.name, hint.number);
        // The delete button is shown active while its hint plays.
        SetShown(m_deleteButton, true);
        m_deleteButton->ShowActive();
      } else {
        // Any other sound that ends, the hint's end among them, ends the greeting chain.
        m_voiceState = kVoiceIdle;
        m_idleStart = -1;
        RestDeleteButton();
      }
      break;
    }
    default:
      // The end of an idle line or of the play prompt puts the play button back at rest.
      if (IsNamed(sound, kIdleLineA) || IsNamed(sound, kIdleLineB) || IsNamed(sound, kPlayPrompt))
        RestPlayButton();
      break;
  }
}

void SignInScreen::OnObjectClicked(GenericObject* object) {
  m_idleStart = -1;
  if (m_confirmDialogOpen) {
    // Read before the dialog is closed; any click that is not yes answers no.
    const bool yes = m_dialog && m_dialog->IsYesButton(object);
    CloseDeleteDialog();
    if (yes && m_selectedSlot != kNoSlot) {
      Saves().DeleteSlot(static_cast<uint32_t>(m_selectedSlot));
      SelectSlot(kNoSlot);
      RefreshSlots();
      SetShown(m_deleteButton, false);
      // With no save left the record counts as a fresh profile again.
      CurrentPlayer::Instance().freshProfile = FirstUsedSlot() == kNoSlot ? 1 : 0;
    }
  } else if (m_exitDialogShown) {
    // Any click that is not the yes button answers no and resumes the paused sounds.
    if (m_dialog && m_dialog->IsYesButton(object)) {
      PlayVoice(kClosingLine.name, kClosingLine.number);
      m_quitting = true;
      MouseCursor::Instance().SetEnabled(false);
      // False keeps the sounds paused by the dialog paused while the closing line plays.
      CloseExitDialog(false);
      // Only the end of the closing line ends the program; a line that never started never ends,
      // and the game would stay up with the pointer dead.
      if (!IsSoundPlaying(m_voice)) {
        Qel::Trace("WARN: Closing line '%s' did not start; quitting at once\n", kClosingLine.name);
        GetApp().RequestQuit();
      }
    } else {
      PlayVoice(kStayLine.name, kStayLine.number);
      CloseExitDialog(true);
    }
  } else if (object && object == m_deleteButton) {
    OpenDeleteDialog();
  } else if (object && (object == m_playButton || object == m_fakePortrait.get())) {
    PlayOnSelectedSlot();
  } else if (object && object == m_captionToggle) {
    ClickCaptionToggle();
  } else if (object && object == m_exitButton.get()) {
    OpenExitDialog();
  } else if (object && object == m_helpButton.get()) {
    OpenHelp();
  } else {
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
      if (object && object == m_slotButtons[static_cast<size_t>(slot)].get()) {
        SelectSlot(slot);
        break;
      }
    }
  }
  // The base handler runs after this screen's own, for every click.
  ProgressNode::OnObjectClicked(object);
}

void SignInScreen::PlayOnSelectedSlot() {
  // The chain stops even when no slot is chosen.
  StopChain();
  if (m_selectedSlot == kNoSlot) return;
  const auto slot = static_cast<uint32_t>(m_selectedSlot);
  CurrentPlayer& record = CurrentPlayer::Instance();
  if (Saves().SlotExists(slot)) {
    // On a failed load the screen stays as it is, with no change of node.
    if (Saves().LoadSlotToPlay(slot)) {
      Saves().SetCurrentSlot(slot);
      ActivePlayerData.AssignByValue(record);
      // The file's own slot number may name another slot (a save copied from one to another); the
      // player is the one of the slot played.
      ActivePlayerData.saveSlot = slot;
      ChangeNodeWithLoadingScreen(kNodeHub, kLoadingPicture);
    } else {
      Qel::Trace("ERROR: SignIn: %s cannot be loaded (see above); slot %u is not played.\n",
                 SaveGameManager::FileName(slot), slot);
    }
    // The profile counts as not fresh once a saved slot has been tried.
    record.freshProfile = 0;
  } else {
    // A new player takes nothing of a record loaded before, but the caption switch the toggle shows;
    // the record is taken now, so its first save already greets a returning player at the next start.
    record.Reset();
    record.freshProfile = 0;
    Saves().SetCurrentSlot(slot);
    ActivePlayerData.saveSlot = slot;
    ChangeNodeWithLoadingScreen(kNodeHub, kLoadingPicture);
  }
  // The captions follow the toggle after either path, so the hub starts with what the toggle
  // shows.
  CaptionsFollowToggle();
  ActivePlayerData.signedIn = 1;
}

void SignInScreen::ClickCaptionToggle() {
  // The new look is picked from the record, not from the toggle: with captionsOn 1 the toggle
  // turns off and CaptionsFollowToggle writes 0 to the record and the global switch.
  m_captionToggle->SetAnimation(CurrentPlayer::Instance().captionsOn ? kToggleOff : kToggleOn, 0);
  CaptionsFollowToggle();
}

void SignInScreen::OpenHelp() {
  StopChain();
  CaptionsFollowToggle();
  // The lines about playing again and deleting are queued only when some slot holds a save.
  const bool someoneSaved = FirstUsedSlot() != kNoSlot;
  QueueHelpLine(kHelpIntro.name, static_cast<int32_t>(kHelpIntro.number), kHelpIntroPage, true);
  if (someoneSaved) {
    QueueHelpLine(kAgainGreeting.name, static_cast<int32_t>(kAgainGreeting.number), kHelpAgainPage, false);
    QueueHelpLine(kReturningDeleteHint.name, static_cast<int32_t>(kReturningDeleteHint.number),
                  kHelpDeletePage, false);
  }
  QueueHelpLine(kExitHint.name, static_cast<int32_t>(kExitHint.number), kHelpExitPage, false);
  QueueHelpLine(kCaptionHint.name, static_cast<int32_t>(kCaptionHint.number), kHelpCaptionPage, false);
  QueueHelpLine(kCaptionHint2.name, static_cast<int32_t>(kCaptionHint2.number), kHelpCaptionPage, false);
  // The help screen is opened with the sign-in music once all its lines are queued.
  OpenHelpScreen(kMusic, kHelpPage);
}

void SignInScreen::OpenDialog(const char* name, const char* box, int32_t portrait, const char* prompt,
                              int32_t line) {
  // Sounds are paused and the chain stopped before any dialog shows; an older dialog is dropped so
  // only one exists.
  GetSounds().PauseAll();
  HideCaption();
  StopChain();
  CaptionsFollowToggle();
  DropDialog();
  m_dialog = std::make_unique<FEOverlayDialog>(name, box, "Pilo_Yes", "Pilo_No", portrait);
  m_dialog->SetSpeechHints(false);
  m_dialog->LoadCaptions(kCaptions);
  m_dialog->SetPrompt(prompt, prompt, line);
  ShowOverlay(m_dialog.get());
}

void SignInScreen::OpenDeleteDialog() {
  OpenDialog("confirmOverlay", "DialogBox_2", m_selectedSlot, kDeletePrompt.name,
             static_cast<int32_t>(kDeletePrompt.number));
  m_confirmDialogOpen = true;
}

void SignInScreen::CloseDeleteDialog() {
  // The sounds resume whatever the answer.
  GetSounds().ResumeAll();
  if (m_dialog) HideOverlay(m_dialog.get());
  m_confirmDialogOpen = false;
}

void SignInScreen::OpenExitDialog() {
  OpenDialog("SIExitDlg", "DialogBox", -1, kExitPrompt.name, static_cast<int32_t>(kExitPrompt.number));
  m_exitDialogShown = true;
}

void SignInScreen::CloseExitDialog(bool resumeSounds) {
  // The idle wait restarts after the exit dialog closes.
  m_idleStart = -1;
  if (resumeSounds) GetSounds().ResumeAll();
  if (m_dialog) HideOverlay(m_dialog.get());
  m_exitDialogShown = false;
}

void SignInScreen::OnAnimationLooped(GenericObject* /*object*/) {}

// The screen's text data is loaded but each value is ignored here.
void SignInScreen::SetTxtValue(const char* /*key*/, const char* /*value*/) {}
