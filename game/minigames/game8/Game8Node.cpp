// The shell game: set-up, the turn's states, guesses, level buttons, prizes and movies, speech.
#include "game8/Game8Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "core/DatabaseManager.h"
#include "core/Point2.h"
#include "core/Trace.h"
#include "framework/app/GameEvents.h"
#include "framework/app/MainApp.h"
#include "framework/app/MouseCursor.h"
#include "framework/app/MoviePlayer.h"
#include "framework/app/NodeId.h"
#include "framework/app/TxtDataManager.h"
#include "framework/app/ValueTokenizer.h"
#include "framework/clickables/Clickable.h"
#include "framework/clickables/GameButton.h"
#include "framework/nodes/GameTimer.h"
#include "framework/nodes/LevelBanner.h"
#include "framework/objects/NumericDisplay.h"
#include "framework/objects/SpriteObject.h"
#include "framework/progress/ActivePlayerData.h"
#include "framework/sound/GameSound.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/VariantSound.h"
#include "frontend/Conversations.h"
#include "frontend/DialogueList.h"
#include "frontend/SpeechQueue.h"
#include "game8/GameShell.h"
#include "game8/LeftGameShell.h"
#include "game8/MiddleGameShell.h"
#include "game8/RightGameShell.h"
#include "graphics/scene/SceneObject.h"
#include "graphics/sprites/Sprite.h"
#include "platform/win/kernel/AsciiCase.h"
#include "platform/win/kernel/Random.h"

namespace {

// The node adds this database in Activate and sets m_databaseAdded, so Deactivate removes it only
// when it was added.
constexpr const char* kDatabase = "GAME8";
constexpr const char* kMusic = "JFB_music_22k";
constexpr const char* kEndingMovie = "ShellFMV";
// CompleteLevel indexes these by level - 1, for levels 1 to kPrizeLevels.
constexpr const char* kPrizeMovies[Game8Node::kPrizeLevels] = {"Prize_Conch", "Prize_Sanddollar",
                                                               "Prize_Anchor", "Prize_Ship", "Prize_Pearl"};
// These are in left, middle, right order. MakeShells hands the clickables at indices 0, 1 and 2 to
// the left, middle and right shell.
constexpr const char* kShellNames[Game8Node::kShellCount] = {"shell0", "shell1", "shell2"};
// These are the sound names used for the up to six files that the "sounds" text entry lists: the
// first three are yays, the last three boos.
constexpr const char* kYayNames[3] = {"yay_sound1", "yay_sound2", "yay_sound3"};
constexpr const char* kBooNames[3] = {"boo_sound1", "boo_sound2", "boo_sound3"};
constexpr float kShellSoundVariation = 15.0f;
// The blenny is drawn above the shells only while it plays this animation.
constexpr uint32_t kBlennyAboveShells = 4;

// A null sound, or one with no engine sound, gives false rather than a name comparison.
bool SoundFileIs(const GameSound* sound, const char* file) {
  const Qel::Sound* engine = sound ? sound->GetEngineSound() : nullptr;
  return engine && plat::EqualsIgnoringCase(engine->GetName(), file);
}

// Values beyond a float's range are held at its end rather than converted out of range.
float ToFloat(double value) {
  // A value like 1e40 becomes float's largest value instead of an out-of-range conversion.
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -kMax, kMax));
}

// A value like 3,000,000,000 comes back as 2147483647. One below the int32 minimum comes back as
// the minimum.
int32_t ClampToInt(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Shows the last frame of the sprite's animation.
void PlayFromLastFrame(SpriteObject& sprite, uint32_t animation) {
  sprite.SetAnimation(animation, 0);
  // The count is read only after the animation is set, so it is that animation's count. With one
  // frame or none, the sprite stays on frame 0.
  const int frames = sprite.GetFrameCount();
  if (frames > 1) sprite.SetAnimation(animation, frames - 1);
}

int AnimationCount(const SpriteObject& sprite) {
  // A sprite object with no sprite counts as having no animations. The win and lose picks then use
  // animation 0.
  return sprite.GetSprite() ? sprite.GetSprite()->GetAnimationCount() : 0;
}

std::unique_ptr<Conversations> LoadConversation(const char* name) {
  auto conversation = std::make_unique<Conversations>();
  // A failed load only traces a warning. The empty conversation is still returned, so callers
  // never hold null.
  if (!TxtDataManager::Instance().LoadTxtData(name, *conversation))
    Qel::Trace("WARN: Conversation '%s' could not be read.\n", name);
  return conversation;
}

}  // namespace

Game8Node::Game8Node() : ProgressNode(kNodeGame8) {}

Game8Node::~Game8Node() = default;

// ---- Set-up and tear-down ----

void Game8Node::Activate() {
  ProgressNode::Activate();
  SetName("Doziz Oved Arar Ozazu");
  // The database goes in before the room data and objects are loaded.
  Qel::DatabaseManager::GetInstance()->AddDatabase(kDatabase);
  m_databaseAdded = true;
  LoadRoomData("G8_roomdata", "Shell");

  const char* objectFile = kObjectFile;
  // Low-spec machines load a different object file and hide the bubbles. The required objects are
  // then looked up in whichever file was loaded.
  if (GetApp().IsLowSpec()) {
    objectFile = kLowSpecObjectFile;
    LoadObjects(objectFile);
    SetShown(FindObject("bubbles"), false);
  } else {
    LoadObjects(objectFile);
  }
  TakeRequiredObjects(objectFile);

  SetQuitAllowed(false);
  // Play opens in the speech state; LoadConversations sets this again when it queues the opening
  // lines.
  m_state = kSpeech;
  m_swapFinished = false;
  m_swapsToDo = 3;
  m_swapsDone = 0;
  m_revealPending = 0;

  // MakeShells needs the clickables that TakeRequiredObjects found. MakeShells also runs before
  // LoadTxtData, so a "shell_layers" entry has a shell to reach.
  MakeShells();
  MakeDisplays();

  // These defaults are set before LoadTxtData, so a key missing from "SG_progression" keeps its
  // value. CheckSettings then corrects a level count below one.
  m_yaySounds.fill(nullptr);
  m_booSounds.fill(nullptr);
  m_yayIndex = m_booIndex = 0;
  m_numLevels = 0;
  m_scoreFirst = m_scoreLast = 0;
  m_swapsFirst = m_swapsLast = 0;
  m_maxSpeed = 1.0f;
  m_pointsPerWin = 0;
  m_speed = 1.0f;
  LoadTxtData("SG_progression");
  CheckSettings();

  EnableShells(false);
  m_closedMask = 0;
  // The timer is created and stopped here. StepSpeech starts it with kAnswerDelay after each
  // guess, and OnTimer ends the wait.
  m_delayTimer = AddTimer("delay_me_baby", 500);
  m_delayTimer->Stop(false);

  // Each shell sound is looked up by name and file, then wrapped in a VariantSound with the shared
  // kShellSoundVariation.
  auto shellSound = [this](const char* name, const char* file) {
    return std::make_unique<VariantSound>(GetSound(name, file, false), kShellSoundVariation);
  };
  m_openSound1 = shellSound("open_1", "monty_cup_openclose_01");
  m_openSound2 = shellSound("open_2", "monty_cup_openclose_02");
  m_slideLongSound = shellSound("slide_long", "monty_cup_slide_long");
  m_slideShortSound = shellSound("slide_short", "monty_cup_slide_short");
  m_winAnimation = 0;

  LoadConversations();

  SetSpeakersRaised(false);
  m_anchorExpression = FindObject("anchor_expression");
  // ResumeLevel clamps to m_numLevels, so this must follow LoadTxtData and CheckSettings.
  m_levelDisplay->SetValue(static_cast<uint32_t>(ResumeLevel()));
  // The ending movie counts as seen when the level reached is already past the prize levels.
  m_endingMovieSeen = Entry().level > kPrizeLevels;

  MusicManager::Instance().QueueMusic(kMusic, true);
  MusicManager::Instance().PlayNext(false);

  m_levelComplete = false;
  m_levelWins = 0;
  SetSpeaker(1, "blank_head", "blank_head", nullptr, 0, 0);
  m_introShellClosed = false;
  m_revealAfterBanner = false;
}

void Game8Node::TakeRequiredObjects(const char* objectFile) {
  for (int i = 0; i < kShellCount; ++i)
    m_shellObjects[static_cast<size_t>(i)] = RequireObject<Clickable>(kShellNames[i], objectFile);
  m_blenny = RequireObject<SpriteObject>("blenny", objectFile);
  m_banner = RequireObject<LevelBanner>("banner", objectFile);
  m_levelDownButton = RequireObject<GameButton>("LevelButton_0", objectFile);
  m_levelUpButton = RequireObject<GameButton>("LevelButton_1", objectFile);
}

void Game8Node::MakeShells() {
  // Each shell wraps the clickable loaded under its name and keeps the node for its callbacks.
  m_shells[GameShell::kLeft] = std::make_unique<LeftGameShell>(m_shellObjects[0], this);
  m_shells[GameShell::kMiddle] = std::make_unique<MiddleGameShell>(m_shellObjects[1], this);
  m_shells[GameShell::kRight] = std::make_unique<RightGameShell>(m_shellObjects[2], this);
  GameShell* left = m_shells[GameShell::kLeft].get();
  GameShell* middle = m_shells[GameShell::kMiddle].get();
  GameShell* right = m_shells[GameShell::kRight].get();
  // Each shell is given the other two as neighbours.
  left->SetNeighbours(middle, right);
  middle->SetNeighbours(left, right);
  right->SetNeighbours(middle, left);

  // rand() % kShellCount picks one index. Only the shell whose index matches is told it hides the
  // blenny.
  const int hiding = plat::win::rand() % kShellCount;
  // The left shell always passes the blenny, which the shells keep in common.
  left->SetBlenny(hiding == GameShell::kLeft, m_blenny);
  middle->SetBlenny(hiding == GameShell::kMiddle, nullptr);
  right->SetBlenny(hiding == GameShell::kRight, nullptr);
}

void Game8Node::MakeDisplays() {
  // Digits are looked up by formatting 0, 1, 2 and so on into the name until a lookup fails. With
  // ScoreBoard_0 to ScoreBoard_4 present but ScoreBoard_5 missing, the display gets five digits. A
  // gap stops the search, and any later digits are not added.
  auto make = [this](uint32_t mode, const char* format) {
    auto display = std::make_unique<NumericDisplay>(mode, false);
    for (int i = 0;; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, format, i);
      auto* digit = dynamic_cast<SpriteObject*>(FindObject(name));
      if (!digit) break;
      display->AddDigit(digit);
    }
    return display;
  };
  m_scoreDisplay = make(NumericDisplay::kBlankPadded, "ScoreBoard_%d");
  m_levelDisplay = make(NumericDisplay::kCentred, "LevelDigits_%d");
  // These start values hold until Activate sets the level that ResumeLevel gives.
  m_scoreDisplay->SetValue(0);
  m_levelDisplay->SetValue(1);
}

void Game8Node::LoadConversations() {
  const bool firstVisit = Entry().firstTime != 0;
  // The first-visit flag is cleared at once, so a later visit loads the next-time conversation.
  if (firstVisit) ActivePlayerData.SetPlayersFirstTime(kNodeGame8, 0);
  m_introConversation = LoadConversation(firstVisit ? "G8_conv_first_time" : "G8_conv_next_time");
  m_state = kSpeech;
  // A conversation that is missing or empty has nothing to queue; the speech state then finds the
  // queue stopped at once.
  if (DialogueList* opening = m_introConversation->Current()) {
    // The speakers are set up before the lines are queued that use them.
    opening->SetUpSpeakers(*this);
    opening->QueueLines(*this);
  }
  m_intro = true;
  m_speechPending = true;
  // Once the opening is over, OpeningOver replaces this with kWaiting. The reveal then comes from
  // the banner's end.
  m_nextState = kReveal;
  m_winConversation = LoadConversation("G8_conv_win");
  m_loseConversation = LoadConversation("G8_conv_lose");
}

void Game8Node::CheckSettings() {
  if (m_numLevels < 1) {
    // A missing or zero count becomes 1. This keeps ResumeLevel's clamp range of 1 to m_numLevels
    // from being empty.
    Qel::Trace("ERROR: 'SG_progression' gives 'num_levels' = %d; one level is played.\n", m_numLevels);
    m_numLevels = 1;
  }
}

int32_t Game8Node::ResumeLevel() const {
  // The saved level is held within range. For example, 0 gives 1, and 12 with 10 levels gives 10.
  const int64_t level = Entry().gameValue;
  return static_cast<int32_t>(std::clamp<int64_t>(level, 1, m_numLevels));
}

void Game8Node::Deactivate() {
  // The shells go first, while the objects and node they point to still exist.
  for (auto& shell : m_shells) shell.reset();
  m_scoreDisplay.reset();
  // The current level is saved before the display is freed, so ResumeLevel restarts there on the
  // next visit.
  if (m_levelDisplay) Entry().gameValue = m_levelDisplay->GetValue();
  m_levelDisplay.reset();
  // The node's timer list owns the delay timer.
  if (m_delayTimer) m_delayTimer->Stop(false);
  m_delayTimer = nullptr;
  // Each loaded yay and boo sound is released, and every slot is cleared so a later activation
  // starts empty.
  for (GameSound*& sound : m_yaySounds) {
    if (sound) ReleaseSound(sound);
    sound = nullptr;
  }
  for (GameSound*& sound : m_booSounds) {
    if (sound) ReleaseSound(sound);
    sound = nullptr;
  }
  m_introConversation.reset();
  m_winConversation.reset();
  m_loseConversation.reset();
  MusicManager::Instance().StopMusic();
  m_openSound1.reset();
  m_openSound2.reset();
  m_slideLongSound.reset();
  m_slideShortSound.reset();
  if (m_databaseAdded) Qel::DatabaseManager::GetInstance()->RemoveDatabase(kDatabase);
  m_databaseAdded = false;
  // The loaded objects go with the room's deactivation.
  m_shellObjects.fill(nullptr);
  m_blenny = nullptr;
  m_banner = nullptr;
  m_levelDownButton = m_levelUpButton = nullptr;
  m_anchorExpression = nullptr;
  // The base class deactivates last, after the node has let go of the room's objects.
  ProgressNode::Deactivate();
}

// ---- Text data ----

void Game8Node::SetTxtValue(const char* key, const char* value) {
  // An entry with a null key or value is ignored.
  if (!key || !value) return;
  const std::string_view name = key;
  ValueTokenizer tokens(value);
  if (name == "shell_layers") {
    // The tokens are read as follow, rest, lead but passed as lead, rest, follow. For example, "3
    // 2 1" gives lead 1, rest 2, follow 3. Only the first shell receives them.
    const int32_t follow = tokens.NextInt();
    const int32_t rest = tokens.NextInt();
    const int32_t lead = tokens.NextInt();
    if (m_shells[0]) m_shells[0]->SetLayers(lead, rest, follow);
  } else if (name == "score") {
    m_scoreFirst = tokens.NextInt();
    m_scoreLast = tokens.NextInt();
  } else if (name == "num_levels") {
    m_numLevels = tokens.NextInt();
  } else if (name == "max_speed") {
    m_maxSpeed = ToFloat(tokens.NextFloat());
  } else if (name == "swaps") {
    m_swapsFirst = tokens.NextInt();
    m_swapsLast = tokens.NextInt();
  } else if (name == "sounds") {
    for (int i = 0; i < 6; ++i) {
      // Reading stops at the first missing token and leaves later slots null. "a b c d" fills
      // three yays and the first boo; PlayRotating skips the empty slots.
      const char* file = tokens.NextToken();
      if (!file) break;
      GameSound*& slot =
          i < 3 ? m_yaySounds[static_cast<size_t>(i)] : m_booSounds[static_cast<size_t>(i - 3)];
      slot = GetSound(i < 3 ? kYayNames[i] : kBooNames[i - 3], file, false);
    }
  }
}

// ---- The conversations' speakers ----

void Game8Node::SetSpeaker(uint32_t speaker, const char* bodyName, const char* headName, const char* dataName,
                           uint8_t flag) {
  // The speaker index is capped at kSpeakerCount, so speaker 9 becomes kSpeakerCount. The base
  // call always gets a final 0.
  RoomNode::SetSpeaker(static_cast<int32_t>(std::min<uint32_t>(speaker, kSpeakerCount)), bodyName, headName,
                       dataName, flag, 0);
}

void Game8Node::QueueLine(uint32_t speaker, const char* soundFile, uint32_t lineNumber) {
  RoomNode::QueueLine(speaker, soundFile, lineNumber);
}

GameSound* Game8Node::FindSound(const char* name) {
  return GetSounds().Find(name);
}

// ---- The frame ----

void Game8Node::Update() {
  UpdateLevelButtons();
  UpdateCheckBoxes();
  UpdateCursor();
  StepState();
  // The blenny's depth is placed after the state step, so it follows any animation that step has
  // just set.
  PlaceBlennyDepth();
  ProgressNode::Update();
}

void Game8Node::UpdateLevelButtons() {
  const int32_t level = GetLevel();
  const int32_t reached = Entry().level;
  // At level 1, with only level 1 reached, neither button can lead anywhere. The down button is
  // hidden and disabled; the up button stays shown but disabled.
  if (level == 1 && reached == 1) {
    m_levelDownButton->Disable();
    SetShown(m_levelDownButton, false);
    m_levelUpButton->Disable();
    return;
  }
  m_levelDownButton->Enable();
  m_levelUpButton->Enable();
  SetShown(m_levelDownButton, true);
  SetShown(m_levelUpButton, true);
  // The first level hides the down button and the last level hides the up button.
  if (level == 1) {
    SetShown(m_levelDownButton, false);
  } else if (level == m_numLevels) {
    SetShown(m_levelUpButton, false);
  }
  if (level == 1) m_levelDownButton->Disable();
  // At or above the level reached, so that the player never steps past it.
  if (level >= m_numLevels || level >= reached) m_levelUpButton->Disable();
}

void Game8Node::UpdateCheckBoxes() {
  for (int i = 0; i < kCheckBoxCount; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "CheckBox_%d", i);
    auto* box = dynamic_cast<SpriteObject*>(FindObject(name));
    if (!box) continue;
    // Box i shows look 1 once the level has more than i wins, so two wins light boxes 0 and 1.
    const uint32_t look = m_levelWins > i ? 1 : 0;
    // Started only on a change, so that a look with several frames plays through.
    if (box->GetAnimationId() != look) box->SetAnimation(look, 0);
  }
}

void Game8Node::UpdateCursor() {
  GenericObject* navbar = FindObject("navbar");
  // The cursor is only set while the shells are closed or moving. It is the play cursor over the
  // navbar and the busy cursor elsewhere.
  if (!navbar || (m_state != kTurnStart && m_state != kSwapping && m_state != kHandOver)) return;
  Qel::Point2 position;
  MouseCursor::Instance().GetPosition(position);
  SetNodeCursorKind(navbar->HitTest(position.X(), position.Y()) ? kPlayCursor : kBusyCursor);
}

void Game8Node::StepState() {
  switch (m_state) {
    case kReveal:
      Reveal();
      break;
    case kClosing:
      StepClosing();
      break;
    case kTurnStart:
      StartTurn();
      break;
    case kSwapping:
      StepSwap();
      break;
    case kHandOver:
      // The hand-over lasts a single frame. It enables the shells, and OnObjectClicked takes
      // clicks as guesses only in kWaiting.
      EnableShells(true);
      SetNodeCursorKind(kPlayCursor);
      m_state = kWaiting;
      break;
    case kSpeech:
      StepSpeech();
      break;
    default:
      break;
  }
}

void Game8Node::Reveal() {
  if (GameShell* shell = BlennyShell()) shell->Open();
  m_blenny->SetAnimation(0, 0);
  // The blenny is placed one layer below the shells' rest layer. m_revealPending lets
  // OnAnimationEnded move from kRevealRunning to kClosing.
  m_blenny->SetZ(m_shells[0]->GetRestLayer() - 1);
  PlayOpenSound(false);
  m_closedMask = 0;
  m_revealPending = 1;
  m_nextState = kRevealRunning;
  if (auto* expression = dynamic_cast<SpriteObject*>(m_anchorExpression)) expression->SetAnimation(3, 0);
  m_state = kRevealRunning;
}

void Game8Node::StepClosing() {
  // On the first closing frame, every shell not resting or closing is closed and bit 0 is set. On
  // later frames each shell that rests, or has reached its last closing frame, adds bit i+1.
  // 1|2|4|8 = 15 means all three are shut.
  if (m_closedMask == 0) {
    for (auto& shell : m_shells) {
      const uint32_t animation = shell->GetObject()->GetAnimationId();
      if (animation != GameShell::kRest && animation != GameShell::kClosing) shell->Close();
    }
    m_closedMask = 1;
    return;
  }
  for (int i = 0; i < kShellCount; ++i) {
    const SpriteObject* object = m_shells[static_cast<size_t>(i)]->GetObject();
    const uint32_t animation = object->GetAnimationId();
    if (animation == GameShell::kRest ||
        (animation == GameShell::kClosing && object->GetCurrentFrame() == object->GetFrameCount()))
      m_closedMask |= 2 << i;
  }
  if (m_closedMask == 15) {
    // The turn's parameters are recomputed each time the shells have closed, so a win just counted
    // speeds up the next swaps.
    ComputeTurnParameters();
    m_closedMask = 0;
    m_state = kTurnStart;
  }
}

void Game8Node::ComputeTurnParameters() {
  // Points go from scoreFirst at level 1 toward scoreLast. With 10 and 50 over 5 levels, level 3
  // gives (50 + 2*40)/5 = 26. Swaps with 3 and 13 over 5 levels give (15 + 10 - 1)/5 = 4 at level
  // 1 and 64/5 = 12 at level 5.
  const int64_t level = GetLevel();
  const int64_t levels = std::max(m_numLevels, 1);
  const int64_t wins = m_levelWins;
  m_pointsPerWin = ClampToInt(
      (int64_t{m_scoreFirst} * levels + (level - 1) * (int64_t{m_scoreLast} - m_scoreFirst)) / levels);
  m_swapsToDo = ClampToInt(
      (int64_t{m_swapsFirst} * levels + level * (int64_t{m_swapsLast} - m_swapsFirst) - 1) / levels);
  // Speed is 1 + steps*(max-1)/(5*levels), with five steps per level and one step per win. With
  // max 2, 5 levels, level 3 and one win, steps is 11 and speed is 36/25 = 1.44.
  const double steps = static_cast<double>((level - 1) * 5 + wins);
  const double speed = (steps * (static_cast<double>(m_maxSpeed) - 1.0) + 5.0 * static_cast<double>(levels)) /
                       (5.0 * static_cast<double>(levels));
  // A factor the slides cannot play at (from a speed of 0 or below, or out of range) plays at 1.
  m_speed = std::isfinite(speed) && speed > 0.0 && speed <= std::numeric_limits<float>::max()
                ? static_cast<float>(speed)
                : 1.0f;
  if (m_speed <= 0.0f) m_speed = 1.0f;
  // Only the first shell is given the speed.
  m_shells[0]->SetSpeed(m_speed);
}

void Game8Node::StartTurn() {
  // A completed level is acted on here, once the shells have closed after the winning guess.
  if (m_levelComplete) {
    CompleteLevel();
    return;
  }
  SetNodeCursorKind(kBusyCursor);
  EnableShells(false);
  // The flag starts true, so the first StepSwap begins a swap at once.
  m_swapFinished = true;
  m_swapsDone = 0;
  m_state = kSwapping;
}

void Game8Node::StepSwap() {
  if (!m_swapFinished) return;
  // The flag is cleared before a swap starts. Only OnSwapFinished sets it again, so swaps never
  // overlap.
  m_swapFinished = false;
  // A count below the swaps done (none to do) ends the swapping as reaching it does.
  if (m_swapsDone >= m_swapsToDo) {
    m_state = kHandOver;
    return;
  }
  ++m_swapsDone;
  // The leader and direction index the table. Leader 0 with direction 1, for example, gives
  // partner kRight and the long slide.
  const int leader = plat::win::rand() % kShellCount;
  const int direction = plat::win::rand() % 2;
  struct Swap {
    int partner;
    bool longSlide;
  };
  // By leader and direction: the partner and whether the slide is the long one (left with right).
  constexpr Swap kSwaps[kShellCount][2] = {
      {{GameShell::kMiddle, false}, {GameShell::kRight, true}},
      {{GameShell::kLeft, false}, {GameShell::kRight, false}},
      {{GameShell::kLeft, true}, {GameShell::kMiddle, false}},
  };
  const Swap& swap = kSwaps[leader][direction];
  m_shells[static_cast<size_t>(leader)]->StartSwap(swap.partner);
  VariantSound* sound = swap.longSlide ? m_slideLongSound.get() : m_slideShortSound.get();
  if (sound) sound->Play(false, false);
}

void Game8Node::StepSpeech() {
  if (m_speechPending) {
    // The pending flag makes the start happen once. Later frames only wait for both the speech and
    // the delay to be done.
    m_speechPending = false;
    // Cleared before the start: a queue with nothing to say stops inside it.
    m_speechDone = false;
    StartSpeech(0, true, true);
    if (!GetSpeechQueue() || !GetSpeechQueue()->IsPlaying()) m_speechDone = true;
    if (!m_intro) {
      m_delayDone = false;
      // After a guess, the answer waits on the delay timer as well. A timer already running is not
      // restarted.
      if (!m_delayTimer->IsActive()) m_delayTimer->Start(kAnswerDelay);
    } else {
      // During the intro there is no delay: the blenny's shell opens with the first lines.
      if (GameShell* shell = BlennyShell()) shell->Open();
      PlayOpenSound(false);
      m_delayDone = true;
    }
    return;
  }
  if (!m_speechDone || !m_delayDone) return;
  if (m_intro) OpeningOver();
  m_state = m_nextState;
}

void Game8Node::OpeningOver() {
  m_intro = false;
  // After the opening, the game waits for the banner, and its BannerDone event starts the reveal.
  m_nextState = kWaiting;
  // The line that closes the shell may never have played (cut short, or played from its
  // placeholder): a shell still open would keep the reveal from ever ending.
  if (!m_introShellClosed) {
    m_introShellClosed = true;
    for (auto& shell : m_shells) {
      const uint32_t animation = shell->GetObject()->GetAnimationId();
      if (animation == GameShell::kOpening) shell->Close();
    }
  }
  m_banner->Show(GetLevel());
  m_revealAfterBanner = true;
}

void Game8Node::PlaceBlennyDepth() {
  if (!m_blenny || !m_shells[0]) return;
  const int32_t rest = m_shells[0]->GetRestLayer();
  // Only animation kBlennyAboveShells lifts the blenny one layer above the rest layer; every other
  // animation keeps it one below.
  m_blenny->SetZ(m_blenny->GetAnimationId() == kBlennyAboveShells ? rest + 1 : rest - 1);
}

// ---- Events ----

void Game8Node::OnChar(uint16_t code) {
  // Each key goes to the base handling with an empty second argument.
  HandleKeys(code, {});
}

void Game8Node::OnSoundFinished(GameSound* sound) {
  // During the intro, either of these two line files ending closes the blenny's shell. The flag
  // makes it happen once and lets OpeningOver skip its own closing.
  if (!m_introShellClosed && (SoundFileIs(sound, "1940") || SoundFileIs(sound, "1960"))) {
    m_introShellClosed = true;
    if (GameShell* shell = BlennyShell()) shell->Close();
  }
  ProgressNode::OnSoundFinished(sound);
}

void Game8Node::OnTimer(GameTimer* timer) {
  // Other timers are ignored. The delay timer is stopped, so each start ends the wait once.
  if (!timer || timer != m_delayTimer) return;
  m_delayTimer->Stop(false);
  m_delayDone = true;
}

void Game8Node::OnObjectClicked(GenericObject* object) {
  // A null object gives an empty name, which matches no button but still reaches the base handler.
  const std::string_view name = object ? object->GetName() : "";
  if (plat::EqualsIgnoringCase(name, "helpButton")) {
    QueueHelpLine("2115", 2115, 1, true);
    OpenHelpScreen(kMusic, static_cast<uint32_t>(kNodeGame8));
  } else if (plat::StartsWithIgnoringCase(name, "shell")) {
    // Guesses count only while the shells wait for one.
    GameShell* shell = ShellOf(object);
    // A click on a shell object outside kWaiting, or one with no matching shell, does nothing
    // here.
    if (shell && m_state == kWaiting) Guess(shell);
  } else if (plat::EqualsIgnoringCase(name, "LevelButton_0")) {
    StepLevel(-1);
  } else if (plat::EqualsIgnoringCase(name, "LevelButton_1")) {
    StepLevel(1);
  } else if (plat::EqualsIgnoringCase(name, "exitButton")) {
    ChangeNodeWithLoadingScreen(kNodeHub, "loading_gen1");
  }
  // The base class sees every click, whether or not it was handled above.
  ProgressNode::OnObjectClicked(object);
}

void Game8Node::Guess(GameShell* shell) {
  if (shell->HasBlenny()) {
    RightGuess(shell);
  } else {
    WrongGuess();
  }
  // Every guess leads to speech, then to closing. StepSpeech starts the queued win or lose lines
  // and waits out the answer delay.
  m_nextState = kClosing;
  // rand() % 100 above 49 picks the second open sound, for 50 of the 100 values.
  PlayOpenSound(plat::win::rand() % 100 > 49);
  EnableShells(false);
  m_state = kSpeech;
  m_speechPending = true;
}

namespace {

// The sound at the index, or the next one that exists; the index moves past the one that played. A
// slot without a sound is passed over, so that it never stops the others.
void PlayRotating(std::array<GameSound*, 3>& sounds, int32_t& index) {
  // With index 1, slot 1 empty and slot 2 set, slot 2 plays and the index becomes 0. With all
  // three empty, nothing plays and the index is kept.
  for (int step = 0; step < 3; ++step) {
    const auto slot = static_cast<size_t>((index + step) % 3);
    if (!sounds[slot]) continue;
    sounds[slot]->Play(false, true);
    index = static_cast<int32_t>((slot + 1) % 3);
    return;
  }
}

}  // namespace

void Game8Node::RightGuess(GameShell* shell) {
  shell->Open();
  // The sum is taken in 64 bits and clamped to the display's range, so a negative points value
  // cannot wrap below 0.
  const int64_t score = int64_t{m_scoreDisplay->GetValue()} + m_pointsPerWin;
  m_scoreDisplay->SetValue(
      static_cast<uint32_t>(std::clamp<int64_t>(score, 0, std::numeric_limits<uint32_t>::max())));
  PlayRotating(m_yaySounds, m_yayIndex);
  // Reaching kWinsPerLevel marks the level complete. StartTurn acts on it after the shells close.
  if (++m_levelWins >= kWinsPerLevel) m_levelComplete = true;
  // Win animations take the blenny's animations in turn, wrapping to 0 at their count. The depth
  // is placed at once, in case this is the animation that rises above the shells.
  m_blenny->SetAnimation(static_cast<uint32_t>(m_winAnimation), 0);
  PlaceBlennyDepth();
  ++m_winAnimation;
  if (m_winAnimation >= AnimationCount(*m_blenny)) m_winAnimation = 0;
  if (auto* expression = dynamic_cast<SpriteObject*>(m_anchorExpression)) {
    expression->SetAnimation(1, 0);
    SetShown(expression, true);
  }
  QueueNextDialogue(m_winConversation.get());
}

void Game8Node::WrongGuess() {
  for (auto& shell : m_shells) shell->Open();
  PlayRotating(m_booSounds, m_booIndex);
  const int count = AnimationCount(*m_blenny);
  const double share = static_cast<double>(plat::win::rand()) / plat::win::RAND_MAX_15;
  // The random share is scaled to the animation count less one and floored. With 5 animations and
  // a share of 0.6, animation 2 plays.
  const int animation = count > 1 ? static_cast<int>(std::floor(share * (count - 1))) : 0;
  m_blenny->SetAnimation(static_cast<uint32_t>(animation), 0);
  PlaceBlennyDepth();
  if (auto* expression = dynamic_cast<SpriteObject*>(m_anchorExpression)) {
    expression->SetAnimation(2, 0);
    SetShown(expression, true);
  }
  QueueNextDialogue(m_loseConversation.get());
}

void Game8Node::QueueNextDialogue(Conversations* conversation) {
  // A null conversation, or one with no next dialogue, queues nothing.
  if (!conversation) return;
  if (DialogueList* lines = conversation->Next()) lines->QueueLines(*this);
}

void Game8Node::StepLevel(int32_t step) {
  const int32_t level = GetLevel();
  // The level moves only within 1 to m_numLevels. A move clears the wins and returns to the reveal
  // without waiting for a banner.
  if ((step < 0 && level > 1) || (step > 0 && level < m_numLevels)) {
    m_levelComplete = false;
    m_levelWins = 0;
    m_levelDisplay->SetValue(static_cast<uint32_t>(level + step));
    m_state = kReveal;
    m_revealAfterBanner = false;
  }
  // The shells, the blenny and the score are reset even when the step is refused.
  const int32_t rest = m_shells[0]->GetRestLayer();
  for (auto& shell : m_shells) {
    shell->GetObject()->SetAnimation(GameShell::kRest, 0);
    shell->GetObject()->SetZ(rest);
  }
  PlayFromLastFrame(*m_blenny, 0);
  m_blenny->SetZ(rest - 1);
  m_scoreDisplay->SetValue(0);
}

void Game8Node::LevelUp() {
  m_levelComplete = false;
  m_levelWins = 0;
  // Never past the last level: there the level is played again.
  if (GetLevel() < m_numLevels) m_levelDisplay->Increment();
  const int32_t level = GetLevel();
  m_banner->Show(level);
  m_revealAfterBanner = true;
  // The state waits in kWaiting until BannerDone turns it into the reveal.
  m_state = kWaiting;
  const uint32_t score = m_scoreDisplay->GetValue();
  // The high score is saved only when beaten, and the level reached only when exceeded.
  if (score > Entry().highScore) {
    ActivePlayerData.SetPlayersHighScore(kNodeGame8, score);
    ActivePlayerData.newResult = 1;
  }
  if (level > Entry().level) ActivePlayerData.SetPlayersLevel(kNodeGame8, level);
}

void Game8Node::CompleteLevel() {
  const int32_t level = GetLevel();
  // A prize movie plays for levels 1 to kPrizeLevels when the level reached is not past this one
  // and its flag is unset. Setting the flag first plays each prize once.
  if (level <= kPrizeLevels && Entry().level <= level && Entry().levelFlags[level - 1] == 0) {
    Entry().levelFlags[level - 1] = 1;
    MusicManager::Instance().StopMusic();
    // Set before the movie: one that cannot start resumes the game inside Play.
    m_state = kReveal;
    PlayFromLastFrame(*m_blenny, 0);
    MoviePlayer::Instance().Play(kPrizeMovies[level - 1]);
  } else {
    LevelUp();
  }
}

void Game8Node::Resume(void* data) {
  ProgressNode::Resume(data);
  const int32_t level = GetLevel();
  // The ending movie plays on the first return at the last prize level. Its flag is set first, so
  // the Resume after that movie skips it and carries on.
  if (level == kPrizeLevels && Entry().level == kPrizeLevels && !m_endingMovieSeen) {
    m_endingMovieSeen = true;
    MoviePlayer::Instance().Play(kEndingMovie);
    return;
  }
  MusicManager::Instance().QueueMusic(kMusic, true);
  MusicManager::Instance().PlayNext(true);
  if (!m_levelComplete) return;
  // At the last prize level, two closing lines play first. OnSpeechEvent calls LevelUp when they
  // stop.
  if (level == kPrizeLevels) {
    QueueLine(1, "6000", 6000);
    QueueLine(1, "6001", 6001);
    // Set before the start: a queue that stops at once reports it inside StartSpeech.
    m_state = kLastLines;
    StartSpeech(0, false, true);
  } else {
    LevelUp();
  }
}

void Game8Node::OnAnimationEnded(GenericObject* object) {
  // The reveal ends at the first shell animation that finishes while it runs.
  if (m_state == kRevealRunning && m_revealPending == 1 && ShellOf(object)) m_state = kClosing;
  const std::string_view name = object ? object->GetName() : "";
  if (plat::EqualsIgnoringCase(name, "anchor_eye_left")) {
    auto* left = dynamic_cast<SpriteObject*>(object);
    // Values 0 to 79 give look 0, 80 to 91 look 1, and 92 to 99 look 2. The right eye copies the
    // left so both look alike.
    const int r = plat::win::rand() % 100;
    const uint32_t look = r <= 79 ? 0 : (r <= 91 ? 1 : 2);
    if (left) left->SetAnimation(look, 0);
    if (auto* right = dynamic_cast<SpriteObject*>(FindObject("anchor_eye_right")))
      right->SetAnimation(left ? left->GetAnimationId() : look, 0);
  } else if (object && object == m_anchorExpression) {
    // After its win, lose or reveal look, the expression returns to animation 0.
    if (auto* expression = dynamic_cast<SpriteObject*>(object)) expression->SetAnimation(0, 0);
  }
  ProgressNode::OnAnimationEnded(object);
}

void Game8Node::OnSpeechEvent(int id, void* data) {
  if (id == EventId::SpeechStopped) {
    // In kLastLines the stop ends the level. Otherwise it marks the speech done for StepSpeech.
    if (m_state == kLastLines) {
      LevelUp();
    } else {
      m_speechDone = true;
    }
  } else if (id == EventId::BannerDone) {
    // Only a turn not yet begun: a reveal over an open shell would wait for ever for its end.
    if (m_revealAfterBanner && m_state == kWaiting) m_state = kReveal;
    // The flag is cleared whether or not the reveal was started.
    m_revealAfterBanner = false;
  }
  ProgressNode::OnSpeechEvent(id, data);
}

void Game8Node::OnShellClose(GameShell*, bool) {}

void Game8Node::OnShellOpen(GameShell*, bool) {}

void Game8Node::OnSwapFinished() {
  // This releases StepSwap to start the next swap or hand over.
  m_swapFinished = true;
}

// ---- Helpers ----

int32_t Game8Node::GetLevel() const {
  // Before the display exists, or after Deactivate, the level reads as 0.
  return m_levelDisplay ? static_cast<int32_t>(m_levelDisplay->GetValue()) : 0;
}

uint32_t Game8Node::GetScore() const {
  return m_scoreDisplay ? m_scoreDisplay->GetValue() : 0;
}

void Game8Node::PlayOpenSound(bool second) {
  VariantSound* sound = second ? m_openSound2.get() : m_openSound1.get();
  if (sound) sound->Play(false, false);
}

// This returns the first shell holding the blenny, or null when none does.
GameShell* Game8Node::BlennyShell() const {
  for (const auto& shell : m_shells) {
    if (shell && shell->HasBlenny()) return shell.get();
  }
  return nullptr;
}

GameShell* Game8Node::ShellOf(const GenericObject* object) const {
  // A null object, or one no shell wraps, gives null.
  if (!object) return nullptr;
  for (const auto& shell : m_shells) {
    if (shell && shell->GetObject() == object) return shell.get();
  }
  return nullptr;
}

void Game8Node::EnableShells(bool enabled) {
  // Null clickables are skipped, and disabling goes through ClearEnabled.
  for (Clickable* object : m_shellObjects) {
    if (!object) continue;
    if (enabled) {
      object->Enable();
    } else {
      object->ClearEnabled();
    }
  }
}

void Game8Node::TurnParametersForTesting(int32_t level) {
  // The level is set directly and the turn's parameters worked out without playing the level.
  m_levelDisplay->SetValue(static_cast<uint32_t>(level));
  ComputeTurnParameters();
}
