// The room node: the base of every room, with its speakers, speech queue, voice line, change of node
// behind a loading picture and the exit dialog that saves and quits.
#include "frontend/RoomNode.h"

#include <cstring>

#include "core/Point2.h"
#include "core/Trace.h"
#include "framework/app/MainApp.h"
#include "framework/app/MouseCursor.h"
#include "framework/clickables/CharacterAnimator.h"
#include "framework/clickables/Clickable.h"
#include "framework/dialogs/FEOverlayDialog.h"
#include "framework/nodes/NodeManager.h"
#include "framework/objects/SpriteObject.h"
#include "framework/progress/ActivePlayerData.h"
#include "framework/progress/CurrentPlayer.h"
#include "framework/progress/SaveGameManager.h"
#include "framework/sound/CCSound.h"
#include "framework/sound/GameSound.h"
#include "frontend/SpeechQueue.h"

namespace {
// EnableInput sets this kind back once the speech queue's input lock ends.
constexpr int32_t kArrowCursor = 0;
// Activate gives each kind listed here the same point, (kHotspotX, kHotspotY).
constexpr int32_t kHotspotKinds[] = {0, 1, 15};
// The line that says goodbye once the player chose to save and quit; its end ends the program.
constexpr const char* kClosingLine = "5089";
// Passed with kClosingLine to GetCCSound through PlayVoiceLine, which plays the line with its
// caption.
constexpr uint32_t kClosingLineNumber = 5089;
// Played when the exit dialog is answered with anything but yes; the room's sounds are resumed
// after it.
constexpr const char* kStayLine = "5084";
constexpr uint32_t kStayLineNumber = 5084;
}  // namespace

// The queue is bound to this room, so it is made here and made again by each LoadRoomData.
RoomNode::RoomNode() : m_speechQueue(std::make_unique<SpeechQueue>(*this)) {}

RoomNode::~RoomNode() {
  // The node's destructor must not find a dialog that is already gone still attached.
  if (m_exitDialog && GetOverlay() == m_exitDialog.get()) DetachOverlay(m_exitDialog.get());
  // Deleted only after it is detached, so the node holds no pointer to it when the node's own
  // destructor runs.
  m_exitDialog.reset();
  // A room deleted without its deactivation still takes its loading picture out of the node first.
  RemoveLoadingScreen();
}

// The hot spots and the shown cursor are set before the node's activation.
void RoomNode::Activate() {
  MouseCursor& cursor = MouseCursor::Instance();
  for (const int32_t kind : kHotspotKinds) cursor.SetHotspot(kind, Qel::Point2(kHotspotX, kHotspotY));
  cursor.Show();
  GameNode::Activate();
}

// After this the queue is null until LoadRoomData makes a new one, so QueueLine, StartSpeech and
// StopSpeech do nothing in between.
void RoomNode::Deactivate() {
  // The queue only points at the speakers and touches none of them as it goes, so it may outlive
  // them by this one step.
  for (auto& speaker : m_speakers) speaker.reset();
  m_speechQueue.reset();
  RemoveLoadingScreen();
  GameNode::Deactivate();
}

// Worked trace: ChangeNodeWithLoadingScreen sets the change pending with the delay not passed; the
// first Update only marks the delay passed, so the loading picture is drawn for that frame; the
// second Update requests the node, hides the cursor and clears all three fields.
void RoomNode::Update() {
  if (m_changePending) {
    if (m_changeDelayPassed) {
      NodeManager::Instance().RequestNode(m_pendingNodeId);
      MouseCursor::Instance().Hide();
      m_pendingNodeId = 0;
      m_changeDelayPassed = false;
      m_changePending = false;
    } else {
      m_changeDelayPassed = true;
    }
  }
  for (auto& speaker : m_speakers) {
    if (speaker) speaker->Update();
  }
  // The countdown starts at 2: the first Update takes it to 1, and the second clears m_firstFrames
  // and takes it to 0, so IsFirstFrames is true only until the second Update.
  if (m_firstFramesCountdown > 0) {
    if (m_firstFramesCountdown == 1) m_firstFrames = false;
    --m_firstFramesCountdown;
  }
  GameNode::Update();
}

void RoomNode::OnChar(uint16_t code) {
  // m_spaceSkipsSpeech starts true and is set by each StartSpeech.
  if (code == kSpace && m_spaceSkipsSpeech) StopSpeech();
}

void RoomNode::OnSoundFinished(GameSound* sound) {
  // The quit is requested by name, whoever played the line; the sound is then forwarded as any
  // other.
  if (IsSoundNamed(sound, kClosingLine)) GetApp().RequestQuit();
  ForwardSoundFinished(sound);
}

void RoomNode::OnObjectClicked(GenericObject* object) {
  // Clicks count only while this room's own exit dialog is open.
  if (!m_exitDialogOpen || !m_exitDialog) return;
  if (m_exitDialog->IsYesButton(object)) {
    // Saved before the closing line starts, so the slot is written even if the program ends at
    // once below.
    SaveProgress();
    m_quitting = true;
    PlayVoiceLine(kClosingLine, kClosingLineNumber);
    MouseCursor::Instance().SetEnabled(false);
    // False keeps the sounds paused by OpenExitDialog paused.
    CloseExitDialog(false);
    // Only the end of the closing line ends the program; a line that never started never ends, and
    // the game would stay up with the pointer dead.
    if (!IsSoundPlaying(m_voiceLine)) {
      Qel::Trace("WARN: Closing line '%s' did not start; quitting at once\n", kClosingLine);
      GetApp().RequestQuit();
    }
  } else {
    // Any click that is not the yes button, wherever it lands, answers no.
    PlayVoiceLine(kStayLine, kStayLineNumber);
    CloseExitDialog(true);
  }
}

void RoomNode::OnAnimationLooped(GenericObject* object) {
  for (auto& speaker : m_speakers) {
    if (speaker) speaker->OnAnimationLooped(object);
  }
}

void RoomNode::OnAnimationEnded(GenericObject* object) {
  for (auto& speaker : m_speakers) {
    if (speaker) speaker->OnAnimationEnded(object);
  }
}

void RoomNode::OnQuitConfirmed() {
  // The active player's newResult is cleared, so the saved slot holds 0 there.
  ActivePlayerData.newResult = 0;
  SaveProgress();
}

void RoomNode::ShowOverlay(Overlay* overlay) {
  // A null overlay is ignored, and the game is not paused for it.
  if (!overlay) return;
  PresentOverlay(*overlay);
  GetApp().PauseGame();
}

void RoomNode::HideOverlay(Overlay* overlay) {
  if (!overlay) return;
  DismissOverlay(*overlay);
  GetApp().ResumeGame();
}

bool RoomNode::LoadRoomData(const char* dataName, const char* captionName) {
  const bool loaded = LoadTxtData(dataName);
  if (captionName) {
    LoadCaptions(captionName);
    // A nonzero switch becomes 1: 7 becomes 1, 0 stays 0.
    gCaptionsOn = gCaptionsOn ? 1 : 0;
  } else {
    gCaptionsOn = 0;
  }
  // The old queue's speakers are forgotten with it; rooms set theirs again.
  m_speechQueue = std::make_unique<SpeechQueue>(*this);
  return loaded;
}

void RoomNode::SetSpeaker(int32_t slot, const char* bodyName, const char* headName, const char* txtDataName,
                          uint8_t flag, uint8_t bobbing) {
  // Out-of-range slots are ignored and nothing is found or made.
  if (slot < 0 || slot >= kSpeakerCount) return;
  const auto index = static_cast<size_t>(slot);
  // The queue lets go of the slot before its old animator is deleted, so it never holds a deleted
  // speaker.
  if (m_speechQueue) m_speechQueue->SetSpeaker(static_cast<uint32_t>(slot), nullptr);
  m_speakers[index].reset();
  // Each dynamic_cast yields null when the name finds nothing or finds something that is not a
  // SpriteObject; the animator is made either way.
  auto* body = dynamic_cast<SpriteObject*>(FindObject(bodyName));
  auto* head = dynamic_cast<SpriteObject*>(FindObject(headName));
  m_speakers[index] = std::make_unique<CharacterAnimator>(body, head, txtDataName, flag, bobbing);
  if (m_speechQueue) m_speechQueue->SetSpeaker(static_cast<uint32_t>(slot), m_speakers[index].get());
}

void RoomNode::QueueLine(uint32_t speaker, const char* soundFile, uint32_t lineNumber) {
  if (m_speechQueue) m_speechQueue->AddLine(speaker, soundFile, lineNumber);
}

void RoomNode::StartSpeech(uint32_t headVariant, bool lockInput, bool skippable) {
  m_spaceSkipsSpeech = skippable;
  // The skip flag is recorded even when there is no queue to start.
  if (m_speechQueue) m_speechQueue->Start(headVariant, lockInput);
}

void RoomNode::StopSpeech() {
  // Stop is called only on a queue that is playing.
  if (m_speechQueue && m_speechQueue->IsPlaying()) m_speechQueue->Stop();
}

CharacterAnimator* RoomNode::GetSpeaker(int32_t slot) const {
  if (slot < 0 || slot >= kSpeakerCount) return nullptr;
  return m_speakers[static_cast<size_t>(slot)].get();
}

void RoomNode::SpeakerTalk(int32_t slot, LipSyncSound* sound, uint32_t headVariant) {
  // The head variant is narrowed to a byte: 300 becomes 44.
  if (CharacterAnimator* speaker = GetSpeaker(slot)) speaker->Talk(sound, static_cast<uint8_t>(headVariant));
}

void RoomNode::SetSpeakersRaised(bool raised) {
  for (auto& speaker : m_speakers) {
    // Empty slots are skipped; raised gives bobbing 1, lowered 0.
    if (speaker) speaker->SetBobbing(raised ? 1 : 0);
  }
}

void RoomNode::SpeakerIdle(int32_t slot) {
  if (CharacterAnimator* speaker = GetSpeaker(slot)) speaker->Idle();
}

void RoomNode::SpeakerPlayMove(int32_t slot, uint32_t sequence, int32_t x, int32_t y) {
  if (CharacterAnimator* speaker = GetSpeaker(slot)) speaker->PlayMove(sequence, x, y);
}

void RoomNode::SetSpeakerOffset(int32_t slot, float x, float y) {
  if (CharacterAnimator* speaker = GetSpeaker(slot)) speaker->SetOffset(x, y);
}

bool RoomNode::IsSpeakerTalking(int32_t slot) const {
  const CharacterAnimator* speaker = GetSpeaker(slot);
  // False for an empty or out-of-range slot.
  return speaker && speaker->GetState() == CharacterAnimator::kTalking;
}

void RoomNode::ForwardSoundFinished(GameSound* sound) {
  // A sound the queue takes is not seen by any speaker.
  if (m_speechQueue && m_speechQueue->OnSoundFinished(sound)) return;
  for (auto& speaker : m_speakers) {
    if (speaker) speaker->OnSoundFinished(sound);
  }
}

void RoomNode::DisableInput() {
  SetNodeCursorKind(kLockedCursorKind);
  MouseCursor& cursor = MouseCursor::Instance();
  cursor.Show();
  cursor.SetEnabled(false);
}

void RoomNode::EnableInput() {
  SetNodeCursorKind(kArrowCursor);
  MouseCursor& cursor = MouseCursor::Instance();
  cursor.Show();
  cursor.SetEnabled(true);
}

// Speech and caption go first; clearing the delay here makes a second call restart the two-update
// wait with its new target.
void RoomNode::ChangeNodeWithLoadingScreen(int32_t nodeId, const char* pictureName) {
  StopSpeech();
  HideCaption();
  m_changeDelayPassed = false;
  m_pendingNodeId = nodeId;
  m_changePending = true;
  // The previous picture leaves the node before it is replaced.
  RemoveLoadingScreen();
  m_loadingScreen = std::make_unique<Clickable>("KxLoadScreenxlm1", pictureName, SpriteObject::kClockGame);
  m_loadingScreen->SetZ(kLoadingScreenDepth);
  AddObject(m_loadingScreen.get());
}

void RoomNode::PlayVoiceLine(const char* soundName, uint32_t lineNumber) {
  // The previous line is stopped and released before a new one is asked for.
  if (m_voiceLine) {
    m_voiceLine->Stop();
    ReleaseSound(m_voiceLine);
    m_voiceLine = nullptr;
  }
  // Null when the sound cannot be had; the exit dialog's yes button checks this through
  // IsSoundPlaying.
  m_voiceLine = GetCCSound(soundName, soundName, lineNumber, false);
  if (m_voiceLine) m_voiceLine->Play(false, true);
}

// previous is released here, so the caller must keep only the answer, as the sign-in screen does
// with m_voice = ReplaceVoiceLine(..., m_voice).
CCSound* RoomNode::ReplaceVoiceLine(const char* soundName, uint32_t lineNumber, CCSound* previous) {
  if (previous) {
    previous->Stop();
    ReleaseSound(previous);
  }
  CCSound* sound = GetCCSound(soundName, soundName, lineNumber, false);
  if (sound) sound->Play(false, true);
  return sound;
}

void RoomNode::OpenExitDialog() {
  // Once yes has been chosen the dialog never opens again.
  if (m_quitting) return;
  StopSpeech();
  GetSounds().PauseAll();
  // The game is paused here and again through ShowOverlay; CloseExitDialog resumes it directly and
  // through HideOverlay.
  GetApp().PauseGame();
  // Each opening builds a fresh dialog; an older one is detached before it is deleted.
  if (m_exitDialog) {
    DetachOverlay(m_exitDialog.get());
    m_exitDialog.reset();
  }
  m_exitDialog = std::make_unique<FEOverlayDialog>("SIExitDlg", "DialogBox", "Pilo_Yes", "Pilo_No", -1);
  m_exitDialog->LoadCaptions("SignIn");
  m_exitDialog->SetPrompt("0100", "0100", 100);
  ShowOverlay(m_exitDialog.get());
  m_exitDialogOpen = true;
}

// The dialog object stays alive after this; it is deleted at the next opening or in the
// destructor.
void RoomNode::CloseExitDialog(bool resumeSounds) {
  if (resumeSounds) GetSounds().ResumeAll();
  GetApp().ResumeGame();
  if (m_exitDialog) HideOverlay(m_exitDialog.get());
  m_exitDialogOpen = false;
}

void RoomNode::RoomHook() {}

void RoomNode::RemoveLoadingScreen() {
  if (!m_loadingScreen) return;
  // Taken out of the node before it is deleted.
  RemoveObject(m_loadingScreen.get());
  m_loadingScreen.reset();
}

void RoomNode::SaveProgress() {
  // The active player's data must become the current player's before the slot is written, or the
  // file would hold the older record.
  CurrentPlayer::Instance().AssignByValue(ActivePlayerData);
  SaveGameManager::Instance().SaveCurrentSlot();
}
