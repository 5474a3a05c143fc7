// The progress node: the progress, movie and help screens of a room and the help narration.
#include "frontend/ProgressNode.h"

#include "core/EventManager.h"
#include "framework/app/GameEvents.h"
#include "framework/app/MainApp.h"
#include "framework/app/MouseCursor.h"
#include "framework/app/MoviePlayer.h"
#include "framework/dialogs/FMVDialog.h"
#include "framework/dialogs/HelpDialog.h"
#include "framework/progress/ActivePlayerData.h"
#include "framework/sound/CCSound.h"
#include "framework/sound/GameSound.h"
#include "frontend/ProgressDialog.h"
#include "sound/Sound.h"

namespace {

constexpr const char* kProgressScreenName = "ProgressScreen";
constexpr const char* kMovieScreenName = "FMVScreen";
constexpr const char* kHelpScreenName = "HelpScreen";
// Handed to the progress screen as it is; the screen does not read it.
constexpr int32_t kProgressScreenOption = 0;
// The help page's resting picture.
constexpr int32_t kRestingPage = 0;

}  // namespace

ProgressNode::ProgressNode(int32_t nodeId) : m_nodeId(nodeId) {
  m_clickSound = GetSound(kClickSoundName, kClickSoundFile, false);
}

// A kept space stops the speech at once, even in the first frames, and goes no further; every
// other key falls through to OnChar below, whether or not the first frames are over.
void ProgressNode::HandleKeys(uint16_t code, const KeyRule& rule) {
  if (code == kSpace && rule.spaceOnlyStopsSpeech) {
    StopSpeech();
    return;
  }
  if (!IsFirstFrames()) {
    if (code == kSpace) {
      StopSpeech();
    } else if (code == kEscape) {
      if (rule.saveBeforeExitDialog) SaveProgress();
      OpenExitDialog();
    }
  }
  // The qualified call binds to the ProgressNode-level OnChar without virtual dispatch, so a
  // derived node's own OnChar override is not re-entered from here.
  ProgressNode::OnChar(code);
}

GameProgress& ProgressNode::Entry() const {
  // The node id indexes the active player's game table directly; the returned reference writes
  // straight into the player's progress.
  return ActivePlayerData.games[m_nodeId];
}

ProgressNode::~ProgressNode() {
  // Each screen leaves the scene before its object is freed, so the scene never holds a deleted
  // overlay.
  if (m_progressScreen) DetachOverlay(m_progressScreen.get());
  m_progressScreen.reset();
  if (m_movieScreen) DetachOverlay(m_movieScreen.get());
  m_movieScreen.reset();
  // The line is captioned on the help screen, so it goes first.
  StopHelpNarration();
  if (m_helpScreen) DetachOverlay(m_helpScreen.get());
  m_helpScreen.reset();
  // These were already detached by Retire; clearing only frees them.
  m_closedScreens.clear();
  if (m_clickSound) ReleaseSound(m_clickSound);
  m_clickSound = nullptr;
}

void ProgressNode::UpdateAlways() {
  // Screens retired during last frame's click are freed here, after that click's walk over their
  // objects has finished.
  m_closedScreens.clear();
  if (m_helpScreenOpen) UpdateHelpNarration();
  RoomNode::UpdateAlways();
}

void ProgressNode::Resume(void* data) {
  RoomNode::Resume(data);
  if (m_movieScreenOpen && m_movieScreen) m_movieScreen->ResetControls();
}

void ProgressNode::OnObjectClicked(GenericObject* object) {
  // Only one screen's closing click is handled per click, and the progress screen wins over the
  // movie and help screens; the room's own handler runs in every case.
  if (m_progressScreenOpen) {
    if (m_progressScreen && m_progressScreen->IsBackground(object)) CloseProgressScreen();
  } else if (m_movieScreenOpen) {
    if (m_movieScreen && m_movieScreen->HandleClick(object)) CloseMovieScreen();
  } else if (m_helpScreenOpen && m_helpScreen && m_helpScreen->IsBackground(object)) {
    CloseHelpScreen();
  }
  RoomNode::OnObjectClicked(object);
}

void ProgressNode::PrepareScreen() {
  StopSpeech();
  HideCaption();
  GetSounds().PauseAll();
  // Saved here so FinishScreen can put back the cursor kind the screen may have changed.
  m_savedCursorKind = MouseCursor::Instance().GetCursor();
}

void ProgressNode::FinishScreen() {
  MouseCursor::Instance().SetCursor(m_savedCursorKind);
}

void ProgressNode::Retire(std::unique_ptr<Overlay> screen) {
  // Moving from the member leaves it null, so the next Open builds a fresh screen and a Close that
  // follows finds nothing to close.
  if (!screen) return;
  DetachOverlay(screen.get());
  m_closedScreens.push_back(std::move(screen));
}

void ProgressNode::OpenProgressScreen() {
  PrepareScreen();
  // A second opening replaces the screen; the old one leaves the scene before it goes.
  Retire(std::move(m_progressScreen));
  m_progressScreen = std::make_unique<ProgressDialog>(kProgressScreenName, kProgressScreenOption);
  AttachOverlay(m_progressScreen.get());
  m_progressScreen->Show();
  m_progressScreenOpen = true;
  GetApp().PauseGame();
}

void ProgressNode::CloseProgressScreen() {
  // Without a screen nothing changes: the open flag, pause and sounds stay as they are.
  if (!m_progressScreen) return;
  m_progressScreen->Hide();
  // Its line ends with the screen, though the screen itself goes at the next frame.
  if (CCSound* line = m_progressScreen->GetNarration()) line->Stop();
  Retire(std::move(m_progressScreen));
  FinishScreen();
  m_progressScreenOpen = false;
  GetApp().ResumeGame();
  GetSounds().ResumeAll();
  if (m_clickSound) m_clickSound->Play(false, true);
}

void ProgressNode::OpenMovieScreen() {
  PrepareScreen();
  Retire(std::move(m_movieScreen));
  m_movieScreen = std::make_unique<FMVDialog>(kMovieScreenName);
  AttachOverlay(m_movieScreen.get());
  m_movieScreen->Show();
  m_movieScreenOpen = true;
  GetApp().PauseGame();
}

void ProgressNode::CloseMovieScreen() {
  if (!m_movieScreen) return;
  m_movieScreen->Hide();
  if (CCSound* line = m_movieScreen->GetNarration()) line->Stop();
  Retire(std::move(m_movieScreen));
  FinishScreen();
  m_movieScreenOpen = false;
  GetApp().ResumeGame();
  GetSounds().ResumeAll();
  if (m_clickSound) m_clickSound->Play(false, true);
}

void ProgressNode::OpenHelpScreen(const char*, uint32_t page) {
  StopSpeech();
  HideCaption();
  GetSounds().PauseAll();
  if (m_helpScreen) {
    // A line still playing is captioned on the old screen: it must not outlive it.
    if (m_narration) m_narration->Stop();
    m_narration.reset();
    m_narrationLineNumber = 0;
    Retire(std::move(m_helpScreen));
  }
  // Read after the old screen is retired, unlike PrepareScreen, which reads it before any
  // retiring.
  m_savedCursorKind = MouseCursor::Instance().GetCursor();
  // Shown from its construction: it gets no Show.
  m_helpScreen = std::make_unique<HelpDialog>(kHelpScreenName, page);
  AttachOverlay(m_helpScreen.get());
  GetApp().PauseGame();
  // Starts the front queued line right away; lines must be queued before this call to play from
  // the opening.
  PlayNextHelpLine();
  m_helpScreenOpen = true;
}

void ProgressNode::CloseHelpScreen() {
  // Cleared first so UpdateAlways stops stepping the narration for a screen that is going.
  m_helpScreenOpen = false;
  StopHelpNarration();
  // Also fine with no help screen, since Retire ignores null.
  Retire(std::move(m_helpScreen));
  FinishScreen();
  GetSounds().ResumeAll();
  GetApp().ResumeGame();
  Qel::EventManager::GetInstance()->PostEvent(kEventCharacter, EventId::HelpClosed,
                                              static_cast<GameNode*>(this));
}

void ProgressNode::QueueHelpLine(const char* file, int32_t lineNumber, int32_t pageSequence,
                                 bool clearFirst) {
  if (clearFirst) m_helpLines.clear();
  // A null file is kept as an empty name so the queue always holds a valid string.
  m_helpLines.push_back(HelpLine{file ? file : "", lineNumber, pageSequence});
}

void ProgressNode::StopHelpNarration() {
  if (m_narration) m_narration->Stop();
  m_narration.reset();
  m_helpLines.clear();
  m_narrationRunning = false;
}

void ProgressNode::PlayNextHelpLine() {
  // The line that plays is stopped even when the checks below then start nothing, so during a
  // movie the current line is dropped while the queue keeps its lines.
  if (m_narration) {
    m_narration->Stop();
    m_narration.reset();
    m_narrationLineNumber = 0;
  }
  if (MoviePlayer::Instance().IsPlaying()) return;
  if (m_helpLines.empty() || !m_helpScreen) return;
  const HelpLine& line = m_helpLines.front();
  m_narration =
      m_helpScreen->CreateSound(kHelpLineName, line.file.c_str(), static_cast<uint32_t>(line.lineNumber));
  m_narration->Play(false, true);
  m_narrationLineNumber = line.lineNumber;
  m_helpScreen->SetPageSequence(line.pageSequence);
  // Popped only after its sound exists; the page picture follows each line.
  m_helpLines.pop_front();
  m_narrationRunning = true;
}

void ProgressNode::UpdateHelpNarration() {
  // Example: a line ends with two queued, so the next starts. When the last line ends with an
  // empty queue, m_narrationRunning switches off once and the page returns to rest. With no line
  // at all, for instance when a movie blocked the first line, nothing here starts the queue.
  const bool sounding = IsSoundPlaying(m_narration.get());
  if (m_narration && !sounding && !m_helpLines.empty()) {
    PlayNextHelpLine();
    return;
  }
  // The running flag makes the reset to the resting page happen once per run rather than every
  // frame after the last line.
  if (!m_narration || sounding || !m_narrationRunning || !m_helpLines.empty()) return;
  m_narrationRunning = false;
  if (m_helpScreen) m_helpScreen->SetPageSequence(kRestingPage);
}
