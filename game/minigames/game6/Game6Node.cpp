// The swim game's node: activation, the state steps, clock, score, prizes and the continue dialog.
#include "game6/Game6Node.h"

#include <algorithm>
#include <cstdio>

#include "core/DatabaseManager.h"
#include "core/Trace.h"
#include "framework/app/AppOptions.h"
#include "framework/app/GameClock.h"
#include "framework/app/GameEvents.h"
#include "framework/app/MainApp.h"
#include "framework/app/MoviePlayer.h"
#include "framework/app/NodeId.h"
#include "framework/clickables/GameButton.h"
#include "framework/clickables/NPC.h"
#include "framework/dialogs/FEOverlayDialog.h"
#include "framework/nodes/LevelBanner.h"
#include "framework/nodes/NodeManager.h"
#include "framework/objects/Background.h"
#include "framework/objects/GameSpriteLoader.h"
#include "framework/objects/SpriteObject.h"
#include "framework/progress/ActivePlayerData.h"
#include "framework/sound/CCSound.h"
#include "framework/sound/GameSound.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundList.h"
#include "game6/Game6Hud.h"
#include "game6/Game6Pilo.h"
#include "platform/win/kernel/Random.h"
#include "sound/Sound.h"

namespace {

constexpr const char* kNodeName = "DazodOrer Challenge";
constexpr const char* kLoadingPicture = "loading_gen1";
// Time between clock ticks for each level index, in the game clock's units; it shrinks on later
// levels and is read through SegmentLength.
constexpr int32_t kSegmentLengths[Game6Node::kLevelCount] = {17400, 17300, 17200, 17100, 17000};
// Panel i uses kPanelSprites[i % 4], so panel 0 and panel 4 both use Super_Bkgrnd4.
constexpr const char* kPanelSprites[4] = {"Super_Bkgrnd4", "Super_Bkgrnd1", "Super_Bkgrnd2", "Super_Bkgrnd3"};
// By level index; the end of the last entry's movie sends the player to the credits in Resume.
constexpr const char* kPrizeMovies[Game6Node::kLevelCount] = {"Prize_wood", "Prize_glass", "Prize_bronze",
                                                              "Prize_silver", "Final"};
// The companion's chatter once every comment has been made; index 7 comes back to the first line.
constexpr const char* kChatterLines[8] = {"4250", "4260", "4270", "4280", "4290", "4300", "4310", "4200"};
// QueueIntro gives these to speakers 1 and 2 in turn, starting with 1.
constexpr const char* kIntroLines[] = {"3820", "3822", "3824", "3826", "3830", "3831",
                                       "3832", "3833", "3834", "3835", "3836", "3837"};
constexpr const char* kFinalGreeting[] = {"3940", "3950", "3960", "3970"};
constexpr const char* kGreeting[] = {"3910", "3920", "3930"};
// Where the companion and the fish wait before they swim in, and the fish's height there.
constexpr float kSwimInStartX = -400.0f;
constexpr float kFishStartY = 300.0f;
constexpr float kSwimInStep = 6.0f;
constexpr float kSwimInBehindCamera = 425.0f;
constexpr float kFishEnteredX = 400.0f;
constexpr float kEntrySpeedUpStep = 0.25f;

}  // namespace

// Each row names the member it fills, so CreateSounds loads all eight sounds and Deactivate clears
// them, each with one loop.
const std::array<Game6Node::SoundRow, Game6Node::kSoundRowCount> Game6Node::kSoundRows = {{
    {&Game6Node::m_timerSound, "Timer winding down", "ss_stopwatch"},
    {&Game6Node::m_bubbleWallSound, "BubbleWall", "Bubble_Wall"},
    {&Game6Node::m_bellSound, "Bell", "GAME6SFX_Bell"},
    {&Game6Node::m_hoopHitSound, "Hoop Hit", "SS_Bump_Into"},
    {&Game6Node::m_kelpHitSound, "Kelp Hit", "SS_Kelp"},
    {&Game6Node::m_shieldPickedUpSound, "Shield Picked Up", "SS_Protect_Bubble"},
    {&Game6Node::m_shieldEndsSound, "Shield ends", "swim_pop"},
    {&Game6Node::m_itemPickedUpSound, "Item Picked Up", "pick_up_02"},
}};

Game6Node::Game6Node() : ProgressNode(kNodeId) {}

Game6Node::~Game6Node() {
  // The window may close while the dialog is the modal overlay; the node must not keep pointing at it.
  if (m_continueDialog && GetOverlay() == m_continueDialog.get()) DetachOverlay(m_continueDialog.get());
  m_continueDialog.reset();
  // The HUD is taken off the node before it is freed.
  if (m_hud) HideHud(m_hud.get());
  m_hud.reset();
}

// ---------------------------------------------------------------------------------------------
// Records, clock and sounds

uint32_t Game6Node::Now() {
  return GameClock::Instance().GetTime();
}

int32_t Game6Node::Random() {
  return plat::win::rand();
}

int32_t Game6Node::SegmentLength(int32_t level) {
  // A level outside 0 to 4 gets the first level's length rather than reading past the table.
  if (level < 0 || level >= kLevelCount) return kSegmentLengths[0];
  return kSegmentLengths[level];
}

int32_t Game6Node::TimeBonus(uint32_t now) const {
  // The time left is what remains to the current deadline plus one full segment for each further
  // tick, at 2 points per whole 1000. With 5000 to go and 3 ticks on level 0 that is 5000 + 2 ×
  // 17400 = 39800, so 78 points; 64-bit sums keep this from wrapping.
  const int64_t currentLeft = static_cast<int64_t>(m_tickDeadline) - static_cast<int64_t>(now);
  const int64_t left = currentLeft + static_cast<int64_t>(m_ticksLeft - 1) * SegmentLength(m_level);
  return left <= 0 ? 0 : static_cast<int32_t>(2 * (left / 1000));
}

void Game6Node::StopIfPlaying(GameSound* sound) {
  if (IsSoundPlaying(sound)) sound->Stop();
}

void Game6Node::PlayOnce(GameSound* sound, float volume) {
  // A null sound is ignored; the volume is only set when an engine sound is behind it.
  if (!sound) return;
  if (Qel::Sound* engine = sound->GetEngineSound()) engine->SetVolume(volume);
  sound->Play(false, true);
}

void Game6Node::ChangeMusic(const char* name, bool loop) {
  MusicManager& music = MusicManager::Instance();
  // Whatever music plays is stopped before the new piece is queued and started.
  music.StopMusic();
  music.QueueMusic(name, loop);
  music.PlayNext(false);
}

bool Game6Node::IsShieldOn() const {
  // Animation 0 is the bubble while the shield holds. PlayStep moves it to 1 when the shield runs
  // out, and Activate and WinLevel leave it on 2.
  return m_shieldBubble && m_shieldBubble->GetAnimationId() == 0;
}

Background* Game6Node::GetBackground(int32_t panel) const {
  if (panel < 0 || panel >= kPanelCount) return nullptr;
  return m_backgrounds[static_cast<size_t>(panel)].get();
}

void Game6Node::SetClockForTesting(int32_t ticksLeft, int32_t restOfSegment) {
  m_ticksLeft = ticksLeft;
  // The deadline is restOfSegment from now.
  m_tickDeadline = static_cast<int32_t>(Now()) + restOfSegment;
}

void Game6Node::SetScoresForTesting(int32_t levelScore, int32_t totalScore) {
  m_levelScore = levelScore;
  m_totalScore = totalScore;
}

bool Game6Node::TouchItemForTesting(int32_t index) {
  // False for no fish, an index outside the items, or an empty slot; otherwise the touch is
  // handled as in play, with the current time.
  if (!m_fish || index < 0 || index >= static_cast<int32_t>(m_items.size()) ||
      !m_items[static_cast<size_t>(index)]) {
    return false;
  }
  TouchItem(index, ItemRecordOf(m_itemLevel, index), static_cast<int32_t>(Now()));
  return true;
}

void Game6Node::StartLevelForTesting(int32_t level) {
  m_level = level;
  RestartLevel();
  m_state = PLAYING;
}

void Game6Node::HoldAtForTesting(float cameraX) {
  // Without a camera nothing is changed.
  if (!m_camera) return;
  m_camera->SetVelocity(0.0f, 0.0f);
  m_camera->SetPosition(cameraX, 300.0f);
  AnchorFishToCamera();
  m_fishOffsetX = 0;
  m_fishOffsetY = 0;
  m_state = PLAYING;
  SyncFishAndCompanion();
}

// ---------------------------------------------------------------------------------------------
// Activation and deactivation

void Game6Node::Activate() {
  // The base activation comes first, then the database, the panels and the object file, which
  // FindObjects needs before any found object is touched below.
  RoomNode::Activate();
  SetName(kNodeName);
  // Escape opens the room's exit dialog here, not the framework's quit dialog.
  SetQuitAllowed(false);
  Qel::DatabaseManager::GetInstance()->AddDatabase(kDatabase);
  CreatePanels();
  // Registered before LoadObjects; FindObjects then requires a Game6Pilo named G6_Pilo from that
  // file.
  Game6Pilo::RegisterClass();
  LoadObjects(kObjectFile);
  // A HUD is only made when none exists. Deactivate frees it, so each activation after a
  // deactivation makes a new one.
  if (!m_hud) {
    m_hud = std::make_unique<Game6Hud>(*this);
    ShowHud(m_hud.get());
  }
  // A blank object whose x the swim-in aims at and whose velocity SetUpLevel and EnterFish set.
  m_camera = std::make_unique<NPC>("Center of the Universe", "blank");
  m_camera->CenterAnchor();
  AddObject(m_camera.get());
  FindObjects();
  // The fish and the companion wait far off to the left until the swim-in places them.
  m_fish->SetPosition(-1000.0f, 200.0f);
  m_fish->CenterAnchor();
  m_fish->EnableCollision();
  m_tovin->SetPosition(-1000.0f, 100.0f);
  // A companion already speaking keeps its line and animation; otherwise speech is stopped and it
  // is put on animation 0.
  if (!IsSpeakerTalking(0)) {
    StopSpeech();
    m_tovin->SetAnimation(0, 0);
  }
  const bool alpha = GetApp().IsAlphaCapable();
  // The bubble ends on animation 2 at depth 11, so IsShieldOn is false until a shield is picked
  // up.
  m_shieldBubble = std::make_unique<NPC>("G6_Bubble", alpha ? "Supe_Bubble" : "Supe_Bubble_sdl");
  m_shieldBubble->SetZ(2);
  m_shieldBubble->SetAnimation(0, 0);
  m_shieldBubble->CenterAnchor();
  m_shieldBubble->SetAnimation(2, 0);
  m_shieldBubble->SetZ(11);
  AddObject(m_shieldBubble.get());
  LoadRoomData(kRoomData, kCaptions);
  // Speaker 0 is the companion in play, 1 and 2 are the intro pair, and 3 is a blank head used for
  // the line after a No in the continue dialog.
  SetSpeaker(0, "G6_Tovin", "G6_Tovin_Mouth", "Game6_TovinPos", 1, 0);
  SetSpeaker(1, "G6_Intro_Tovin", "G6_Intro_Tovin_Mouth", "Game6_TovinPos", 1, 0);
  SetSpeaker(2, "G6_Intro_Pilo", "G6_Intro_Pilo_Mouth", "Game6_TovinPos", 1, 0);
  SetSpeaker(3, "blank_head", "blank_head", nullptr, 0, 0);
  m_backButton = std::make_unique<GameButton>("Gm6next1", alpha ? "ActBackArrow" : "ActBackArrow_sdl",
                                              SpriteObject::kClockGame);
  m_backButton->SetPosition(5.0f, 531.0f);
  m_backButton->SetZ(42);
  m_backButton->SetClickSound("ButtonDown");
  AddObject(m_backButton.get());
  m_backButton->SetRolloverCursor(1);
  CreateSounds();
  // With every comment unspoken, PlayStep's random chatter waits until each has been made.
  m_commentSpoken.fill(false);
  // The level is chosen and started before the clock and the scores are reset for the session.
  ChooseLevel();
  StartLevel(m_level);
  m_ticksLeft = kSegmentCount;
  m_verticalDeadBand = 10;
  m_levelScore = 0;
  m_totalScore = 0;
  m_hud->SetScore(0);
  m_fps.CountFrame(GameClock::Instance());
  // The first-time mark is cleared in the save, so the next visit gets the greeting instead of the
  // intro.
  if (Entry().firstTime != 0) {
    m_state = FIRST_VISIT;
    ActivePlayerData.SetPlayersFirstTime(kNodeGame6, 0);
  } else {
    m_state = RETURNING_VISIT;
  }
  // -1 means no step yet; Update then takes its first frame's time as the last step.
  m_lastStepTime = -1;
  m_finalMoviePlayed = false;
  m_prizeMoviePlaying = false;
}

void Game6Node::FindObjects() {
  // The game cannot run without these; a missing one, or one of another class, ends the program with
  // its name.
  m_fish = RequireObject<Game6Pilo>("G6_Pilo", kObjectFile);
  m_tovin = RequireObject<SpriteObject>("G6_Tovin", kObjectFile);
  m_banner = RequireObject<LevelBanner>("banner", kObjectFile);
  m_helpButton = RequireObject<GenericObject>("helpButton", kObjectFile);
  // Both greetings wait for the end of this one's move.
  m_introTovin = RequireObject<SpriteObject>("G6_Intro_Tovin", kObjectFile);
  // These four may be missing or of another class and are then null; RemoveIntroObjects skips
  // nulls.
  m_tovinMouth = dynamic_cast<SpriteObject*>(FindObject("G6_Tovin_Mouth"));
  m_introTovinMouth = dynamic_cast<SpriteObject*>(FindObject("G6_Intro_Tovin_Mouth"));
  m_introPilo = dynamic_cast<SpriteObject*>(FindObject("G6_Intro_Pilo"));
  m_introPiloMouth = dynamic_cast<SpriteObject*>(FindObject("G6_Intro_Pilo_Mouth"));
}

void Game6Node::CreatePanels() {
  // The flag is false only while the panels are built and is set back to true afterwards.
  sKeepSpritesCompressed = false;
  for (int32_t i = 0; i < kPanelCount; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "bg%d", i);
    auto panel = std::make_unique<Background>(name, kPanelSprites[i % 4]);
    panel->SetPosition(static_cast<float>(kPanelWidth * i), 0.0f);
    panel->SetZ(0);
    m_backgrounds[static_cast<size_t>(i)] = std::move(panel);
    // No panel starts attached; DeletePanels removes from the node only the panels marked
    // attached.
    m_panelAttached[static_cast<size_t>(i)] = false;
  }
  sKeepSpritesCompressed = true;
}

void Game6Node::DeletePanels() {
  for (int32_t i = 0; i < kPanelCount; ++i) {
    auto& panel = m_backgrounds[static_cast<size_t>(i)];
    if (panel && m_panelAttached[static_cast<size_t>(i)]) RemoveObject(panel.get());
    m_panelAttached[static_cast<size_t>(i)] = false;
    panel.reset();
  }
}

void Game6Node::CreateSounds() {
  // Member pointers from kSoundRows, filled with the named sound files.
  for (const SoundRow& row : kSoundRows) this->*row.member = GetSound(row.name, row.file, false);
  static constexpr const char* kClamFiles[kClamSoundCount] = {
      "ss_clamsing_01", "ss_clamsing_02", "ss_clamsing_03", "ss_clamsing_04", "ss_clamsing_05"};
  for (int32_t i = 0; i < kClamSoundCount; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Clam %d Picked Up", i);
    // Named Clam 0 Picked Up to Clam 4 Picked Up.
    m_clamSounds[static_cast<size_t>(i)] = GetSound(name, kClamFiles[i], false);
  }
  m_congratulationsSound = GetSound("Congratulations", "7000", false);
}

void Game6Node::ChooseLevel() {
  GameProgress& entry = Entry();
  const int32_t overall = ActivePlayerData.GetOverallLevel();
  // The word comes from the save file as it was written there: one below 0 (a damaged save) counts
  // as no level won, and the level is held to the five there are, or the game would start one that
  // has no course.
  const int32_t won = std::clamp(static_cast<int32_t>(entry.gameValue2), 0, kLevelCount);
  // Overall below 0 starts level 0 and sets the saved level to 2. Overall 3 with 2 levels won
  // starts level 2 and lifts a saved level of 2 or less to 3. Overall 1 with 3 won starts level 1.
  // The last clamp turns 5 won into level 4.
  if (overall < 0) {
    m_level = 0;
    entry.level = 2;
  } else if (overall > won - 1) {
    m_level = won;
    if (entry.level <= won) entry.level = won + 1;
  } else {
    m_level = overall;
  }
  m_level = std::clamp(m_level, 0, kLevelCount - 1);
}

void Game6Node::Deactivate() {
  // The level is cleared first, while the found objects and sounds are still set.
  ClearLevel();
  // A session ends the urgent tick with the level, whatever stopped it.
  StopIfPlaying(m_timerSound);
  RecordHighScore();
  MusicManager::Instance().StopMusic();
  DropObject(m_backButton);
  DropObject(m_shieldBubble);
  DeletePanels();
  DropObject(m_camera);
  if (m_hud) HideHud(m_hud.get());
  m_hud.reset();
  Qel::DatabaseManager::GetInstance()->RemoveDatabase(kDatabase);
  // The found pointers and sounds are set to null, and the next Activate finds them again.
  m_fish = nullptr;
  m_tovin = nullptr;
  m_banner = nullptr;
  m_helpButton = nullptr;
  m_tovinMouth = m_introTovin = m_introTovinMouth = m_introPilo = m_introPiloMouth = nullptr;
  for (const SoundRow& row : kSoundRows) this->*row.member = nullptr;
  m_clamSounds.fill(nullptr);
  m_congratulationsSound = nullptr;
  RoomNode::Deactivate();
}

void Game6Node::RecordHighScore() {
  // A negative total, or one not above the saved high score, leaves the save unchanged; a new high
  // score also sets newResult.
  if (m_totalScore < 0 || static_cast<uint32_t>(m_totalScore) <= Entry().highScore) return;
  Entry().highScore = static_cast<uint32_t>(m_totalScore);
  ActivePlayerData.newResult = 1;
}

// Values handed to the node this way are ignored.
void Game6Node::SetTxtValue(const char*, const char*) {}

// ---------------------------------------------------------------------------------------------
// The frame

void Game6Node::Update() {
  // Until the node is set up, or while a node change is pending, only the base update runs.
  if (IsChangePending() || !IsSetUp()) {
    ProgressNode::Update();
    return;
  }
  const uint32_t now = Now();
  if (m_lastStepTime == -1) m_lastStepTime = static_cast<int32_t>(now);
  // With a step of kStepMs, a frame kStepMs - 1 after the last step does nothing, not even the
  // base update; a frame kStepMs or more after it steps. The 64-bit difference keeps this from
  // wrapping.
  if (static_cast<int64_t>(now) - m_lastStepTime <= kStepMs - 1) return;
  m_lastStepTime = static_cast<int32_t>(now);
  StepState(now);
  ProgressNode::Update();
}

void Game6Node::FollowScroll() {
  const Qel::Point2 scroll = GetScroll();
  // The back and help buttons are kept at fixed screen spots, (5, 531) and (733, 541), by adding
  // the scroll.
  if (m_backButton)
    m_backButton->SetPosition(static_cast<float>(scroll.X() + 5), static_cast<float>(scroll.Y() + 531));
  if (m_helpButton)
    m_helpButton->SetPosition(static_cast<float>(scroll.X() + 733), static_cast<float>(scroll.Y() + 541));
}

void Game6Node::StepState(uint32_t now) {
  FollowScroll();
  // States with no case here, such as the intro and greeting speech and leaving, do nothing each
  // step; speech events and clicks move them on.
  switch (m_state) {
    case FIRST_VISIT:
      QueueIntro();
      break;
    case RETURNING_VISIT:
      QueueGreeting();
      break;
    case LEVEL_BANNER:
      StopSpeech();
      RemoveIntroObjects();
      break;
    case SWIM_IN:
      SwimIn();
      break;
    case SET_UP:
      SetUpLevel(now);
      break;
    case FISH_ENTERS:
      EnterFish(now);
      break;
    case PLAYING:
      PlayStep();
      break;
    case TIME_UP:
      LoseLevel(now);
      break;
    case LOSE_LINES:
      SyncFishAndCompanion();
      break;
    case WAITING_TO_REPLAY:
      StepReplay(now);
      break;
    case LEVEL_WON:
      WinLevel();
      break;
    case PRIZE:
      StepPrize();
      break;
    case NEXT_LEVEL:
      GoToNextLevel();
      break;
    default:
      // The reaction states step their reaction; only the away, push and hold phases also move the
      // fish and companion along.
      if ((m_state >= BOUNCED_BACK && m_state <= BOUNCED_FORWARD_RETURN) ||
          (m_state >= GROUND_SPOUT && m_state <= CEILING_SPOUT_PUSH) || m_state == KELP ||
          m_state == KELP_HOLD) {
        ReactionStep();
        if (m_state == BOUNCED_BACK_AWAY || m_state == BOUNCED_FORWARD_AWAY || m_state == GROUND_SPOUT_PUSH ||
            m_state == CEILING_SPOUT_PUSH || m_state == KELP_HOLD)
          SyncFishAndCompanion();
      }
      break;
  }
}

void Game6Node::QueueIntro() {
  uint32_t speaker = 1;
  for (const char* line : kIntroLines) {
    QueueLine(speaker, line, CCSound::LineNumberOf(line));
    speaker = speaker == 1 ? 2 : 1;
  }
  StartSpeech(0, false, true);
  // Moving to INTRO_SPEECH keeps the lines from being queued again on the next step.
  m_state = INTRO_SPEECH;
}

void Game6Node::QueueGreeting() {
  m_state = GREETING_SPEECH;
  const GameProgress& entry = Entry();
  // The final greeting is for a player with overall level 4 or more, saved level 5, and the
  // game-complete flag still 0; WinLevel sets that flag on the last level.
  if (ActivePlayerData.GetOverallLevel() >= 4 && entry.level == 5 && entry.gameFlag == 0) {
    uint32_t speaker = 1;
    for (const char* line : kFinalGreeting) {
      QueueLine(speaker, line, CCSound::LineNumberOf(line));
      speaker = speaker == 1 ? 2 : 1;
    }
  } else {
    uint32_t speaker = 1;
    for (const char* line : kGreeting) {
      QueueLine(speaker, line, CCSound::LineNumberOf(line));
      speaker = speaker == 1 ? 2 : 1;
    }
  }
  StartSpeech(0, false, true);
}

void Game6Node::RemoveIntroObjects() {
  // Objects that FindObjects did not find are skipped.
  for (SpriteObject* object : {m_introTovin, m_introPilo, m_introTovinMouth, m_introPiloMouth}) {
    if (object) RemoveObject(object);
  }
}

void Game6Node::PlaceForSwimIn() {
  // Both start at x -400, the fish at height 300 and the companion at its own height.
  m_tovin->SetPosition(kSwimInStartX, m_tovin->GetY());
  m_fish->SetPosition(m_tovin->GetX(), kFishStartY);
}

void Game6Node::SwimIn() {
  // Each step moves both 6 toward the camera's x less 425 without passing it. With the camera at
  // 400 the target is -25, reached from -400 in 63 steps. One already at or past the target is
  // left alone and counts as there.
  const float target = m_camera->GetX() - kSwimInBehindCamera;
  bool there = true;
  for (GenericObject* object : {static_cast<GenericObject*>(m_tovin), static_cast<GenericObject*>(m_fish)}) {
    if (object->GetX() < target) {
      object->SetPosition(std::min(object->GetX() + kSwimInStep, target), object->GetY());
      there = there && object->GetX() >= target;
    }
  }
  if (there) m_state = SET_UP;
}

void Game6Node::SetUpLevel(uint32_t now) {
  // The camera stands still while the fish enters; the first deadline is set here and set again
  // when play starts.
  m_camera->SetVelocity(0.0f, 0.0f);
  PlaceCompanion();
  m_fish->SetPosition(m_tovin->GetX(), kFishStartY);
  m_tickDeadline = static_cast<int32_t>(now) + SegmentLength(m_level);
  m_entrySpeedUp = 0.0f;
  m_state = FISH_ENTERS;
}

void Game6Node::EnterFish(uint32_t now) {
  // The speed-up has no limit: the frame rate it was once held against is never measured in play.
  m_fish->SetPosition(m_fish->GetX() + static_cast<float>(m_entryStep) + m_entrySpeedUp, m_fish->GetY());
  // Each step moves 0.25 further than the last, on top of m_entryStep.
  m_entrySpeedUp += kEntrySpeedUpStep;
  // Play starts once the fish reaches x 400: it is tied to the camera, the camera starts to
  // scroll, and the segment deadline starts afresh.
  if (m_fish->GetX() < kFishEnteredX) return;
  AnchorFishToCamera();
  m_camera->SetVelocity(m_scrollSpeed, 0.0f);
  m_tickDeadline = static_cast<int32_t>(now) + SegmentLength(m_level);
  m_state = PLAYING;
}

void Game6Node::PlayStep() {
  const uint32_t now = Now();
  UpdateCamera();
  // Each passed deadline costs one tick and shows one more clock picture; reaching 0 shows the
  // full clock and ends the level on time.
  if (static_cast<int64_t>(now) > m_tickDeadline) {
    --m_ticksLeft;
    if (m_ticksLeft <= 0) {
      m_hud->SetClock(kSegmentCount);
      m_state = TIME_UP;
    } else {
      // On the last tick the stopwatch is restarted at volume 0.95 and the music changes to the
      // urgent piece.
      if (m_ticksLeft == 1) {
        StopIfPlaying(m_timerSound);
        if (m_timerSound) {
          if (Qel::Sound* engine = m_timerSound->GetEngineSound()) engine->SetVolume(0.95f);
          m_timerSound->Play(true, true);
        }
        ChangeMusic(kUrgentMusic, false);
      }
      m_hud->SetClock(kSegmentCount - m_ticksLeft);
      m_tickDeadline = static_cast<int32_t>(now) + SegmentLength(m_level);
    }
  }
  // A fin's double speed lasts until m_finUntil.
  if (m_speedFactor == 2 && static_cast<int64_t>(now) > m_finUntil) m_speedFactor = 1;
  SyncFishAndCompanion();
  SteerFish();
  const bool shieldedOnHoopTop = CheckCollisions();
  // A shield that has run out is kept while the shielded fish is on a hoop top, and ends on the
  // first later step where it is not.
  if (IsShieldOn() && static_cast<int64_t>(now) > m_shieldUntil && !shieldedOnHoopTop) {
    PlayOnce(m_shieldEndsSound);
    m_fish->SetZ(2);
    m_shieldBubble->SetAnimation(1, 0);
  }
  // Chatter needs a silent companion, a 1-in-1000 draw and every comment already spoken; the line
  // is any of the eight.
  if (!IsSpeakerTalking(0) && Random() % 1000 == 0 &&
      std::all_of(m_commentSpoken.begin(), m_commentSpoken.end(), [](bool spoken) { return spoken; })) {
    StopSpeech();
    const char* line = kChatterLines[Random() % 8];
    QueueLine(0, line, CCSound::LineNumberOf(line));
    StartSpeech(0, false, true);
  }
  UpdateSteering();
}

void Game6Node::ShowScore() {
  // The level score is cut so that the bar never shows more than kScoreCap: with a total 100 below
  // the cap and 250 level points, 100 are kept.
  m_levelScore = std::min(m_levelScore, kScoreCap - m_totalScore);
  m_hud->SetScore(m_levelScore + m_totalScore);
}

// ---------------------------------------------------------------------------------------------
// Winning, losing and the next level

void Game6Node::WinLevel() {
  const uint32_t now = Now();
  // The camera stops and the stopwatch goes quiet before the bell.
  m_camera->SetVelocity(0.0f, 0.0f);
  StopIfPlaying(m_timerSound);
  PlayOnce(m_bellSound);
  SyncFishAndCompanion();
  if (IsShieldOn()) {
    m_fish->SetZ(2);
    m_shieldBubble->SetAnimation(2, 0);
  }
  // Animation ids from 15 up pick 25, lower ones 10.
  m_fish->SetAnimation(m_fish->GetAnimationId() >= 15 ? 25 : 10, 0);
  if (!IsSpeakerTalking(0)) StopSpeech();
  // The companion takes animation 5 or 6 at random; StepPrize waits for it to be back on 0.
  m_tovin->SetAnimation(static_cast<uint32_t>(5 + Random() % 2), 0);
  const int32_t bonus = TimeBonus(now);
  // A bonus of 78 with 120 level points adds 198 to the total, held at kScoreCap; the level score
  // then starts again at 0.
  m_levelScore += bonus;
  m_totalScore = std::min(m_totalScore + m_levelScore, kScoreCap);
  m_levelScore = 0;
  // The bar goes on showing the points as they were before the bonus; the next level's start shows
  // the total with it.
  GameProgress& entry = Entry();
  // Only the first win of the last level sets the flag and plays the congratulations.
  if (m_level == kLevelCount - 1 && entry.gameFlag == 0) {
    entry.gameFlag = 1;
    PlayOnce(m_congratulationsSound);
  }
  RecordHighScore();
  Qel::Trace("INFO: Game6 level %d won, time bonus %d, total score %d\n", m_level + 1, bonus, m_totalScore);
  m_state = PRIZE;
}

void Game6Node::StepPrize() {
  SyncFishAndCompanion();
  // Nothing moves on while a movie or the dialog is up, while the last level's congratulations
  // play, or while the companion's win animation runs.
  if (m_prizeMoviePlaying || m_continueDialogOpen) return;
  if (m_level == kLevelCount - 1 && IsSoundPlaying(m_congratulationsSound)) return;
  if (m_tovin->GetAnimationId() != 0) return;
  uint8_t& prize = Entry().levelFlags[m_level];
  // A prize already given goes straight to the next level; otherwise it is marked given before the
  // movie starts.
  if (prize != 0) {
    m_state = NEXT_LEVEL;
    return;
  }
  prize = 1;
  // A movie that cannot be played ends inside Play: what its end reads is set before.
  if (m_level == kLevelCount - 1) m_finalMoviePlayed = true;
  m_prizeMoviePlaying = true;
  MoviePlayer::Instance().Play(kPrizeMovies[m_level]);
}

void Game6Node::Resume(void* data) {
  ProgressNode::Resume(data);
  // Only the prize movie's end moves the game on; other movies come back to where they were.
  if (!m_prizeMoviePlaying) return;
  m_prizeMoviePlaying = false;
  // After the final movie the flag is cleared and the credits node is requested.
  if (m_finalMoviePlayed) {
    m_finalMoviePlayed = false;
    NodeManager::Instance().RequestNode(kCreditsNodeId);
    return;
  }
  GameProgress& entry = Entry();
  // A replay of a level below the overall level goes straight on, with the urgent music. A win at
  // the overall level saves the progress, scrolls back to the first panel and asks whether to go
  // on.
  if (m_level != ActivePlayerData.GetOverallLevel()) {
    m_state = NEXT_LEVEL;
    MusicManager::Instance().QueueMusic(kUrgentMusic, false);
    MusicManager::Instance().PlayNext(false);
    return;
  }
  // gameValue2 only grows here, so a replay does not lower the levels won.
  entry.gameValue2 = std::max(static_cast<int32_t>(entry.gameValue2), m_level + 1);
  entry.gameValue = static_cast<uint32_t>(m_level + 1);
  entry.level = std::max(entry.level, m_level + 1);
  SetScroll(0, 0);
  ShowBackgroundPanels(0);
  OpenContinueDialog();
}

void Game6Node::GoToNextLevel() {
  ClearLevel();
  GameProgress& entry = Entry();
  const int32_t before = m_level;
  // The saved values take the level as it was on entry: from level 1 gameValue becomes 3, whether
  // or not m_level moves.
  entry.gameValue2 = static_cast<uint32_t>(std::max(static_cast<int32_t>(entry.gameValue2), before + 1));
  // m_level moves up only while it is below the overall level, and not past the last level.
  if (m_level < ActivePlayerData.GetOverallLevel()) m_level = std::min(m_level + 1, kLevelCount - 1);
  entry.gameValue = static_cast<uint32_t>(before + 2);
  entry.level = std::max(entry.level, before + 2);
  // A fresh clock and the new level; ShowScore then shows the total with the bonus, and the fish
  // and companion go back to the start before the banner.
  m_ticksLeft = kSegmentCount;
  StartLevel(m_level);
  ShowScore();
  PlaceForSwimIn();
  m_banner->Show(m_level + 1);
  m_state = LEVEL_BANNER;
}

void Game6Node::LoseLevel(uint32_t now) {
  m_camera->SetVelocity(0.0f, 0.0f);
  StopIfPlaying(m_timerSound);
  ChangeMusic(kLoseMusic, false);
  // The replay waits at least 6000 clock units from here, and for the lines to end.
  m_loseUntil = now + 6000;
  StopSpeech();
  // Draws 2 and 3 pick 3990 and 3980; 0 and 1 pick 3842.
  const int32_t pick = Random() % 4;
  const char* line = pick == 2 ? "3990" : pick == 3 ? "3980" : "3842";
  QueueLine(0, line, CCSound::LineNumberOf(line));
  StartSpeech(0, false, true);
  Qel::Trace("INFO: Game6 level %d lost on time\n", m_level + 1);
  // SpeechStopped moves LOSE_LINES on to WAITING_TO_REPLAY.
  m_state = LOSE_LINES;
}

void Game6Node::StepReplay(uint32_t now) {
  SyncFishAndCompanion();
  if (now <= m_loseUntil || IsSpeakerTalking(0)) return;
  // The lost level's points go and the bar starts again from 0; the total stays, and comes back on
  // the bar with the next points taken.
  m_levelScore = 0;
  m_hud->SetScore(0);
  ClearLevel();
  m_ticksLeft = kSegmentCount;
  StartLevel(m_level);
  PlaceForSwimIn();
  m_state = SWIM_IN;
}

// ---------------------------------------------------------------------------------------------
// Level changes

void Game6Node::RestartLevel() {
  ClearLevel();
  StartLevel(m_level);
}

void Game6Node::NextLevel() {
  // Ignored at or above the overall level or on the last level; the saved current level becomes
  // the 1-based number of the new level.
  if (m_level >= ActivePlayerData.GetOverallLevel() || m_level >= kLevelCount - 1) return;
  ++m_level;
  RestartLevel();
  m_state = SET_UP;
  Entry().gameValue = static_cast<uint32_t>(m_level + 1);
}

void Game6Node::PreviousLevel() {
  // Ignored on the first level.
  if (m_level < 1) return;
  --m_level;
  RestartLevel();
  m_state = SET_UP;
  Entry().gameValue = static_cast<uint32_t>(m_level + 1);
}

// ---------------------------------------------------------------------------------------------
// The continue dialog

void Game6Node::OpenContinueDialog() {
  // Speech, sounds and the game are paused while the dialog is up; CloseContinueDialog can resume
  // the sounds.
  StopSpeech();
  GetSounds().PauseAll();
  GetApp().PauseGame();
  // An older dialog is detached and freed before a new one is made, so only one exists.
  if (m_continueDialog) {
    DetachOverlay(m_continueDialog.get());
    m_continueDialog.reset();
  }
  m_continueDialog = std::make_unique<FEOverlayDialog>("SIExitDlg", "DialogBox3", "Pilo_Yes", "Pilo_No", -1);
  m_continueDialog->LoadCaptions(kCaptions);
  m_continueDialog->SetPrompt("4042", "4042", 4042);
  ShowOverlay(m_continueDialog.get());
  m_continueDialogOpen = true;
}

void Game6Node::CloseContinueDialog(bool resumeSounds) {
  if (resumeSounds) GetSounds().ResumeAll();
  // The dialog is hidden but kept until the next open or the node's destruction.
  if (m_continueDialog) HideOverlay(m_continueDialog.get());
  m_continueDialogOpen = false;
}

// ---------------------------------------------------------------------------------------------
// Input and events

void Game6Node::OnObjectClicked(GenericObject* object) {
  if (!IsSetUp()) {
    ProgressNode::OnObjectClicked(object);
    return;
  }
  // While the dialog is open any click closes it. Only its Yes button goes on to the next level;
  // anything else has the blank head speak 4043, and the node leaves once that speech stops.
  if (m_continueDialogOpen) {
    const bool yes = m_continueDialog && m_continueDialog->IsYesButton(object);
    CloseContinueDialog(true);
    if (yes) {
      m_state = NEXT_LEVEL;
      ChangeMusic(kUrgentMusic, false);
    } else {
      QueueLine(3, "4043", 4043);
      StartSpeech(0, false, true);
      m_state = LEAVING;
    }
  } else if (object && object == m_backButton.get()) {
    // The back button resets the scroll and goes to the hub behind a loading screen.
    SetScroll(0, 0);
    ChangeNodeWithLoadingScreen(kHubNodeId, kLoadingPicture);
  } else if (object && object == m_helpButton) {
    // The help lines fill the help screen's pages, with silences for the pages that have no line
    // of their own.
    QueueHelpLine("3932", 3932, 9, true);
    QueueHelpLine("3931", 3931, 1, false);
    for (int32_t page : {2, 10, 11, 12}) QueueHelpLine("2sec_silence", 3931, page, false);
    QueueHelpLine("3935", 3935, 6, false);
    QueueHelpLine("3934", 3934, 5, false);
    QueueHelpLine("3933", 3933, 7, false);
    QueueHelpLine("2sec_silence", 3933, 8, false);
    QueueHelpLine("2sec_silence", 3933, 0, false);
    // The help screen plays the urgent music when one tick is left.
    OpenHelpScreen(m_ticksLeft == 1 ? kUrgentMusic : kPlayMusic, 12);
  }
  // The base class sees every click, whatever was done above.
  ProgressNode::OnObjectClicked(object);
}

void Game6Node::OnChar(uint16_t code) {
  // Space only stops speech, without passing the key on.
  if (code == kSpace) {
    StopSpeech();
    return;
  }
  // Escape is ignored in the node's first frames.
  if (code == kEscape && IsSetUp() && !IsFirstFrames()) OpenExitDialog();
  // In cheat mode, keys 1 to 5 jump to levels 0 to 4.
  if (IsSetUp() && code >= '1' && code <= '5' && GetApp().GetOptions().IsCheatMode()) {
    m_level = code - '1';
    RestartLevel();
    m_state = SET_UP;
  }
  ProgressNode::OnChar(code);
}

void Game6Node::OnKeyDown(uint16_t) {}

void Game6Node::OnAnimationEnded(GenericObject* object) {
  RoomNode::OnAnimationEnded(object);
}

void Game6Node::OnSpeechEvent(int id, void* data) {
  if (!IsSetUp()) {
    ProgressNode::OnSpeechEvent(id, data);
    return;
  }
  if (id == EventId::SpeechStopped) {
    // At the end of the intro or greeting, the fish and companion are placed for the swim-in and
    // both intro speakers play move 2; the end of that move, below, brings the banner.
    if (m_state == INTRO_SPEECH || m_state == GREETING_SPEECH) {
      PlaceForSwimIn();
      SpeakerPlayMove(1, 2, 0, 0);
      SpeakerPlayMove(2, 2, 0, 0);
    } else if (m_state == LOSE_LINES) {
      m_state = WAITING_TO_REPLAY;
    } else if (m_state == LEAVING) {
      ChangeNodeWithLoadingScreen(kHubNodeId, kLoadingPicture);
    }
  } else if (id == EventId::CharacterMoveEnded) {
    const auto* body = static_cast<const GenericObject*>(data);
    // Only the intro companion's move 2, ended during the intro or greeting, brings the banner;
    // other moves are passed on untouched.
    if (body && body == m_introTovin && m_introTovin->GetAnimationId() == 2 &&
        (m_state == INTRO_SPEECH || m_state == GREETING_SPEECH)) {
      RemoveIntroObjects();
      m_banner->Show(m_level + 1);
      m_state = LEVEL_BANNER;
    }
  } else if (id == EventId::BannerDone) {
    // The banner's end starts the swim-in only from LEVEL_BANNER.
    if (m_state == LEVEL_BANNER) m_state = SWIM_IN;
  }
  ProgressNode::OnSpeechEvent(id, data);
}
