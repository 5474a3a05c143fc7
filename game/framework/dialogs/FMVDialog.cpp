// The movie gallery: the unlocked movies three at a time, arrows, narration and an exit button.
#include "framework/dialogs/FMVDialog.h"

#include <algorithm>
#include <string>

#include "framework/app/MainApp.h"
#include "framework/app/MoviePlayer.h"
#include "framework/clickables/Clickable.h"
#include "framework/clickables/GameButton.h"
#include "framework/clickables/UnClickableGameButton.h"
#include "framework/progress/ActivePlayerData.h"
#include "framework/progress/PlayerData.h"
#include "framework/sound/CCSound.h"
#include "graphics/scene/SceneObject.h"
#include "sound/Sound.h"

namespace {

// Every object of the dialog runs on the application clock.
constexpr int kClock = SpriteObject::kClockApplication;
// Objects placed without a depth of their own stand in the order they are made: at equal depths the
// scene draws by name, which would put the background over the exit art.
constexpr int32_t kBackgroundDepth = 0;
constexpr int32_t kExitButtonDepth = 1;
// The exit art is drawn over the exit clickable at the same place. The art never takes input, so
// the exit click comes from the clickable's 86 by 63 hotspot.
constexpr int32_t kExitArtDepth = 2;
// Each movie button's depth is this plus its movie number, so movie 6 is at 9925, still under the
// arrows.
constexpr int32_t kButtonDepth = 9919;
constexpr int32_t kUpArrowDepth = 9989;
constexpr int32_t kDownArrowDepth = 9990;
// This is the largest first index the down arrow may reach: 7 movies minus the 3 that are shown.
constexpr int32_t kLastFirstShown = 4;
// A game's entry counts as done at this level.
constexpr int32_t kDoneLevel = 6;

// The index is the movie number, which is also the animation id of that movie's button.
constexpr const char* kMovieNames[FMVDialog::kMovieCount] = {
    "ConcentrationFMV", "SubGameFMV", "MoonfishFMV", "ShellFMV", "TurtleFMV", "TribalFMV", "final"};

}  // namespace

// Each movie is unlocked by one game slot. For example, movie 0 unlocks once slot 15 reaches
// kDoneLevel, movie 5 once slot 9's firstTime is 0, and movie 6 only when every levelFlags entry
// of slot 12 is non-zero.
bool FMVDialog::IsMovieUnlocked(int32_t movie, const PlayerData& data) {
  switch (movie) {
    case 0:
      return data.games[15].level >= kDoneLevel;
    case 1:
      return data.games[11].level >= kDoneLevel;
    case 2:
      return data.games[10].level >= kDoneLevel;
    case 3:
      return data.games[14].level >= kDoneLevel;
    case 4:
      return data.games[13].level >= kDoneLevel;
    case 5:
      return data.games[9].firstTime == 0;
    case 6:
      return std::all_of(std::begin(data.games[12].levelFlags), std::end(data.games[12].levelFlags),
                         [](uint8_t flag) { return flag != 0; });
    default:
      return false;
  }
}

// Any sequence of kMovieCount or more gives "Placeholder".
const char* FMVDialog::GetMovieName(uint32_t sequence) {
  return sequence < static_cast<uint32_t>(kMovieCount) ? kMovieNames[sequence] : "Placeholder";
}

FMVDialog::FMVDialog(const char* name) : Overlay(name) {
  // Names are built from the dialog's name, so a dialog named "FMV" gets a background called
  // "FMVDialogBG".
  const std::string base = GetName();
  m_background = std::make_unique<Clickable>((base + "DialogBG").c_str(), "replayMovieBK", kClock);
  m_background->SetPositionAndZ(0, 0, kBackgroundDepth);
  AddObject(m_background.get());

  m_exitButton = std::make_unique<Clickable>("FMVExit", "actback_blank", kClock);
  m_exitButton->SetPositionAndZ(5, 531, kExitButtonDepth);
  m_exitButton->SetHotspotSize(86, 63);
  m_exitButton->SetClickSound("ButtonDown");
  AddObject(m_exitButton.get());
  m_exitArt = std::make_unique<UnClickableGameButton>("FMVExit2", "ActBackArrow", kClock);
  m_exitArt->SetPositionAndZ(5, 531, kExitArtDepth);
  m_exitArt->Enable();
  AddObject(m_exitArt.get());

  // The arrows' blended edges need a display that blends alpha; the others have art of their own.
  const bool alpha = GetApp().IsAlphaCapable();
  m_upArrow =
      std::make_unique<GameButton>("FMVArrowSliders0", alpha ? "replayUpArrow" : "replayUpArrow_sdl", kClock);
  m_upArrow->SetPositionAndZ(408, 216, kUpArrowDepth);
  m_upArrow->Enable();
  m_upArrow->SetClickSound("ButtonDown");
  AddObject(m_upArrow.get());
  m_downArrow = std::make_unique<GameButton>("FMVArrowSliders1",
                                             alpha ? "replayDownArrow" : "replayDownArrow_sdl", kClock);
  m_downArrow->SetPositionAndZ(410, 311, kDownArrowDepth);
  m_downArrow->Enable();
  m_downArrow->SetClickSound("ButtonDown3");
  AddObject(m_downArrow.get());

  // Only unlocked movies get buttons, packed into places. If movies 0, 2 and 5 are unlocked, they
  // fill places 0, 1 and 2 with animations 0, 2 and 5.
  for (int32_t movie = 0; movie < kMovieCount; ++movie) {
    if (!IsMovieUnlocked(movie, ActivePlayerData)) continue;
    auto button = std::make_unique<Clickable>(("FMVNameIcon" + std::to_string(movie)).c_str(),
                                              "replay_mov_but", kClock);
    button->SetAnimation(static_cast<uint32_t>(movie), 0);
    button->SetZ(kButtonDepth + movie);
    button->Enable();
    AddObject(button.get());
    m_movieButtons[static_cast<size_t>(m_movieCount++)] = std::move(button);
  }

  LoadCaptions("FMVScreen");
  // With galleryFlag set, 4440 starts a chain that Update continues with 4441 and then 4442.
  // Otherwise 4450 plays alone and step 0 starts nothing more.
  if (ActivePlayerData.galleryFlag) {
    m_narration = CreateSound("4440", "4440", 4440);
    m_narrationStep = 1;
  } else {
    m_narration = CreateSound("4450", "4450", 4450);
    m_narrationStep = 0;
  }
  m_narration->Play(false, true);
  // This shows the background, arrows and exit parts, and places the first entries.
  ResetControls();
}

FMVDialog::~FMVDialog() {
  // The narration is stopped before it is released.
  if (m_narration) m_narration->Stop();
  m_narration.reset();
  for (std::unique_ptr<Clickable>& button : m_movieButtons) {
    RemoveObject(button.get());
    button.reset();
  }
  GenericObject* const controls[] = {m_background.get(), m_upArrow.get(), m_downArrow.get(), m_exitArt.get(),
                                     m_exitButton.get()};
  for (GenericObject* object : controls) RemoveObject(object);
  m_background.reset();
  m_upArrow.reset();
  m_downArrow.reset();
  m_exitArt.reset();
  m_exitButton.reset();
}

// Place counts unlocked buttons, so places from m_movieCount up return null.
Clickable* FMVDialog::GetMovieButton(int32_t place) const {
  if (place < 0 || place >= kMovieCount) return nullptr;
  return m_movieButtons[static_cast<size_t>(place)].get();
}

void FMVDialog::StartNarration(const char* line, uint32_t captionNumber) {
  // The previous line is released before the next is created, so only one narration object is ever
  // held.
  m_narration.reset();
  m_narration = CreateSound(line, line, captionNumber);
  m_narration->Play(false, true);
}

void FMVDialog::Update() {
  // Each step waits for the current line to fall silent: step 1 moves to 4441 and step 2 to 4442,
  // then step 0 stops the chain.
  if (m_narrationStep == 1 && !IsSoundPlaying(m_narration.get())) {
    StartNarration("4441", 4441);
    m_narrationStep = 2;
  } else if (m_narrationStep == 2 && !IsSoundPlaying(m_narration.get())) {
    StartNarration("4442", 4442);
    m_narrationStep = 0;
  }
  // Only the objects' updates run after the narration step.
  UpdateObjects();
}

void FMVDialog::RefreshEntries() {
  const int32_t shown = std::min(kShownCount, m_movieCount);
  for (int32_t place = 0; place < m_movieCount; ++place) {
    Clickable* button = m_movieButtons[static_cast<size_t>(place)].get();
    // The row is the place minus the first shown. For example, with m_firstShown 1, place 0 is at
    // row -1 and hidden, and place 1 is at row 0 and placed at kButtonY[0].
    const int32_t row = place - m_firstShown;
    const bool visible = row >= 0 && row < shown;
    // Hidden buttons keep their last position; only shown rows are moved.
    if (visible) button->SetPosition(kButtonX, static_cast<float>(kButtonY[row]));
    SetShown(button, visible);
  }
}

void FMVDialog::ResetControls() {
  SetShown(m_background.get(), true);
  for (GameButton* arrow : {m_upArrow.get(), m_downArrow.get()}) {
    SetShown(arrow, true);
    arrow->Enable();
  }
  RefreshEntries();
  SetShown(m_exitArt.get(), true);
  SetShown(m_exitButton.get(), true);
}

bool FMVDialog::HandleClick(GenericObject* object) {
  if (!object) return false;
  for (int32_t place = 0; place < m_movieCount; ++place) {
    Clickable* button = m_movieButtons[static_cast<size_t>(place)].get();
    // A click on a movie hides every control and entry, then plays the movie named by the button's
    // animation id, not by its place.
    if (object != button) continue;
    SetShown(m_background.get(), false);
    for (int32_t other = 0; other < m_movieCount; ++other)
      SetShown(m_movieButtons[static_cast<size_t>(other)].get(), false);
    SetShown(m_upArrow.get(), false);
    SetShown(m_downArrow.get(), false);
    SetShown(m_exitArt.get(), false);
    SetShown(m_exitButton.get(), false);
    // The narration ends here for good: its next part would otherwise start over the movie.
    if (m_narration) m_narration->Stop();
    m_narrationStep = 0;
    MoviePlayer::Instance().Play(GetMovieName(button->GetAnimationId()));
    return false;
  }
  if (object == m_upArrow.get()) {
    // The up arrow does nothing once the first entry is shown.
    if (m_firstShown > 0) {
      --m_firstShown;
      RefreshEntries();
    }
    return false;
  }
  if (object == m_downArrow.get()) {
    // Both bounds hold. For example, with 5 unlocked movies and kShownCount 3, the first shown
    // stops at 2. With fewer movies than kShownCount the second bound is negative and the list
    // never scrolls.
    if (m_firstShown < kLastFirstShown && m_firstShown < m_movieCount - kShownCount) {
      ++m_firstShown;
      RefreshEntries();
    }
    return false;
  }
  // Only the exit button's click answers true; movie, arrow and any other clicks answer false.
  return object == m_exitButton.get();
}
