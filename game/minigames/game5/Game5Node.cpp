// The submarine ball game's node: its objects, levels, steps, sounds, displays and progress.
#include "game5/Game5Node.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "core/DatabaseManager.h"
#include "framework/app/GameEvents.h"
#include "framework/app/MainApp.h"
#include "framework/app/MoviePlayer.h"
#include "framework/app/NodeId.h"
#include "framework/clickables/ActiveGameButton.h"
#include "framework/clickables/GameButton.h"
#include "framework/clickables/Player.h"
#include "framework/nodes/LevelBanner.h"
#include "framework/objects/Background.h"
#include "framework/objects/GameSpriteLoader.h"
#include "framework/objects/NumberedName.h"
#include "framework/progress/ActivePlayerData.h"
#include "framework/sound/CCSound.h"
#include "framework/sound/GameSound.h"
#include "framework/sound/MusicManager.h"
#include "game5/GM5Actor.h"
#include "game5/GM5Ball.h"
#include "game5/GM5GarmoDoors.h"
#include "game5/GM5JellyFish.h"
#include "game5/Gm5Room.h"
#include "game5/Gm5Sprites.h"
#include "platform/win/kernel/Random.h"
#include "sound/Sound.h"

namespace {

// One row per level of 1 to kLevelCount, read only through LevelFor for the chances, the goals
// needed, the aim time in ms and the number of jellyfish.
constexpr Game5Node::LevelRow kLevels[Game5Node::kLevelCount] = {
    {3, 3, 20000, 2}, {3, 3, 18000, 2}, {3, 4, 16000, 3}, {3, 4, 14000, 3}, {3, 5, 12000, 4},
    {3, 5, 11000, 4}, {3, 5, 10000, 4}, {3, 6, 9000, 4},  {3, 6, 8000, 5},  {3, 6, 7500, 5},
    {3, 6, 7000, 5},  {3, 7, 6500, 5},  {3, 7, 6000, 5},  {3, 7, 5500, 5},  {3, 7, 5000, 5},
    {3, 8, 5000, 5},  {3, 8, 5000, 5},  {3, 8, 5000, 6},  {3, 8, 5000, 6},  {3, 9, 5000, 6},
};

constexpr const char* kDatabase = "GAME5";
constexpr const char* kObjectFile = "GAME5_Sub";
constexpr const char* kMusic = "Submarine_music_loop22k";
constexpr const char* kCaptions = "GarmoSub";
constexpr const char* kEffects = "GM5sfx";
constexpr const char* kHappyMovie = "Sub_Movie_Happy";
constexpr const char* kAngryMovie = "Sub_Movie_Angry";
constexpr const char* kFmvMovie = "SubGameFMV";
constexpr const char* kPrizeMovies[5] = {"Prize_Conch", "Prize_Sanddollar", "Prize_Anchor", "Prize_Ship",
                                         "Prize_Pearl"};
constexpr int32_t kPrizeLevels = 5;
// The prize byte of level 5 is the byte of the one-time movie.
constexpr size_t kFmvFlag = 4;

// StepIsDue runs a step only when more than 7 ms of game time have passed since the last one.
constexpr int32_t kStepInterval = 7;
// After a level arrow is clicked, both arrows stay inert for this many ms.
constexpr int32_t kArrowPause = 300;
// The hurry warning comes 3 s before the aim deadline. Once it has played, it is moved 20 s past
// the deadline so that it plays only once for each held ball.
constexpr int32_t kHurryLead = 3000;
constexpr int32_t kHurryOnce = 20000;
constexpr int32_t kGoalPoints = 50;
// Points counted for each chance left, one per step, in StepBonus.
constexpr int32_t kBonusSteps = 50;
// A flying ball below this y is a miss, whatever the doors answered.
constexpr int32_t kFloorY = 610;
// The throw leaves the fish's mouth: ahead of it by facing, a little higher.
constexpr int32_t kThrowOffsetLeft = 98;
constexpr int32_t kThrowOffsetRight = -21;
constexpr int32_t kThrowOffsetY = -4;

constexpr uint32_t kSharkAtMiddleDoor = 9;
constexpr uint32_t kZelkaEntrance = 2;
constexpr uint32_t kPipeLoading = 0;
constexpr uint32_t kPipeResting = 1;
constexpr uint32_t kChanceThere = 0;
constexpr uint32_t kChanceUsed = 1;
constexpr uint32_t kChanceCounted = 2;
constexpr uint32_t kBallAtRest = 4;
constexpr int32_t kBallSize = 32;

constexpr int32_t kRolloverCursor = 1;

// Nulls the caller's pointer, so a second call does nothing and the next Play can't reach a
// released sound.
void StopAndRelease(GameNode& node, GameSound*& sound) {
  if (!sound) return;
  sound->Stop();
  node.ReleaseSound(sound);
  sound = nullptr;
}

}  // namespace

// Clamped so that any level, even 0 or past the last, reads a real row.
Game5Node::LevelRow Game5Node::LevelFor(int32_t level) {
  return kLevels[std::clamp(level, 1, kLevelCount) - 1];
}

// A draw r of 0 to 14 gives 2549 to 2559 for r up to 10, or 2601 to 2604 above it. 2559 (r = 10)
// and 2604 (the top draw, 14) fall outside the accepted ranges and become 2549.
int32_t Game5Node::EncourageLineFor(int32_t draw) {
  const int32_t r = ScaledDraw(draw, 14);
  const int32_t n = r > 10 ? r + 2590 : r + 2549;
  return (n >= 2549 && n <= 2558) || (n >= 2600 && n <= 2603) ? n : 2549;
}

// 2604 plus a draw of 0 to 13. The top draw's 2617, and 2612, are not accepted and become 2604.
int32_t Game5Node::ChanceLostLineFor(int32_t draw) {
  const int32_t n = 2604 + ScaledDraw(draw, 13);
  return n >= 2604 && n <= 2616 && n != 2612 ? n : 2604;
}

// The top draw gives 2543, which falls back to 2541.
int32_t Game5Node::LastChanceLineFor(int32_t draw) {
  const int32_t n = 2541 + ScaledDraw(draw, 2);
  return n == 2541 || n == 2542 ? n : 2541;
}

const char* Game5Node::GrowlFor(int32_t draw) {
  constexpr const char* kGrowls[4] = {"Garmo_growl01", "Garmo_growl02", "Garmo_growl03", "Garmo_growl04"};
  // The min keeps the top draw, which scales to 4, on the last name.
  return kGrowls[std::min(ScaledDraw(draw, 4), 3)];
}

const char* Game5Node::CreakFor(int32_t draw) {
  constexpr const char* kCreaks[4] = {"sub_creak", "sub_creak_01", "sub_creak_02", "sub_creak_03"};
  return kCreaks[std::min(ScaledDraw(draw, 4), 3)];
}

Game5Node::Game5Node()
    : ProgressNode(kNodeGame5),
      m_player(std::make_unique<GM5Actor>()),
      m_ball(std::make_unique<GM5Ball>()),
      m_room(std::make_unique<Gm5Room>()),
      m_doors(std::make_unique<GM5GarmoDoors>()),
      m_jellyfish(static_cast<size_t>(GM5JellyFish::kSlotCount)) {}

// The jellyfish hold their own sprites, so they leave the node before the created objects are
// removed.
Game5Node::~Game5Node() {
  ClearJellyfish();
  RemoveCreated();
}

// The node owns every created object through m_created and adds only a raw pointer to the scene;
// RemoveCreated is the only place they are taken out and freed.
template <typename T, typename... Args>
T* Game5Node::Create(float x, float y, int32_t z, Args&&... args) {
  auto object = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = object.get();
  raw->SetPositionAndZ(x, y, z);
  m_created.push_back(std::move(object));
  AddObject(raw);
  return raw;
}

// The raw pointers below point into m_created, so they are nulled together with it. The ball,
// doors and fish drop their sprites too, so nothing keeps a freed object.
void Game5Node::RemoveCreated() {
  for (const std::unique_ptr<GenericObject>& object : m_created) RemoveObject(object.get());
  m_created.clear();
  m_pipe = nullptr;
  m_fishSprite = nullptr;
  m_chanceIcons = {};
  m_scoreDigits = {};
  m_levelDigits = {};
  m_goalsIcon = nullptr;
  m_arrowBack = nullptr;
  m_arrowForward = nullptr;
  m_exitArrow = nullptr;
  m_helpButton = nullptr;
  m_ball->Detach();
  m_doors->Attach(nullptr, {});
  m_player->Attach(nullptr);
}

void Game5Node::Activate() {
  GameNode::Activate();
  SetQuitAllowed(false);
  // The game flag is cleared for each visit; StepPlay sets it at the first goal.
  SetNodeCursorKind(0);
  Entry().gameFlag = 0;

  Qel::DatabaseManager::GetInstance()->AddDatabase(kDatabase);
  sKeepSpritesCompressed = false;

  // The file holds the banner and the introducing speaker; without them no level could start and no
  // introduction end.
  LoadObjects(kObjectFile);
  m_banner = RequireObject<LevelBanner>("banner", kObjectFile);
  RequireObject<SpriteObject>("zelka", kObjectFile);
  RequireObject<SpriteObject>("zelkahead", kObjectFile);
  LoadRoomData("GAME5_roomdata", kCaptions);
  MusicManager::Instance().QueueMusic(kMusic, true);
  MusicManager::Instance().PlayNext(false);

  // Displays without alpha blending get the "_sdl" sprites where a prop or the exit arrow has one.
  const bool alpha = GetApp().IsAlphaCapable();
  CreateRoom(alpha);
  CreatePlayerAndBall();
  CreateDoors();
  CreateScoreboard();
  CreateBubbles();

  // A saved level below 1 would read the level tables before their first row; one past the last is
  // brought down before the cheat mode's four are added, so that no saved word can overflow.
  const int32_t saved = std::clamp(static_cast<int32_t>(Entry().gameValue), 1, kLevelCount);
  // With cheat mode, a saved level of 3 starts at 7, and a saved level of 18 starts at 20, not 22.
  m_level = std::min(saved + (GetApp().GetOptions().IsCheatMode() ? 4 : 0), kLevelCount);

  LoadRoomData("Sub1Data", kCaptions);
  SetSpeaker(0, "zelka", "zelkahead", "SubRm1_TovinPos", 1, 0);
  m_zelka = dynamic_cast<SpriteObject*>(FindObject("zelka"));
  SetSpeakersRaised(false);

  m_score = 0;
  ShowScore();
  ShowLevel();
  UpdateLevelArrows();
  ShowGoalsLeft();

  m_wallSound1 = GetSound("ball_hit_wall01", "ball_hit_wall01", false);
  m_wallSound2 = GetSound("ball_hit_wall02", "ball_hit_wall02", false);

  // The intro waits for Zelka's entrance animation to end; OnAnimationEnded then calls StartGame.
  m_introPhase = 1;
  m_state = kIntro;
  if (m_zelka) m_zelka->SetAnimation(kZelkaEntrance, 0);
}

namespace {

constexpr int kClock = SpriteObject::kClockGame;

constexpr const char* kDoorSprites[3] = {"FF_left_door", "FF_midl_door", "FF_rght_door"};

}  // namespace

// A picture that only stands in the room: where, at which depth, its object name and its sprite, with
// the sprite for displays without alpha blending where that one differs.
struct Game5Node::Prop {
  // Room position of the sprite's corner.
  float x, y;
  int32_t z;
  const char* name;
  const char* sprite;
  // Null where the same sprite serves both kinds of display.
  const char* spriteWithoutAlpha;
};

// A row of numbered icons: the n-th stands at (x + n * dx, y) at depth z + n, named by nameFormat.
struct Game5Node::IconRow {
  const char* nameFormat;
  const char* sprite;
  float x, dx, y;
  int32_t z;
};

// In front of the play and around the scoreboard.
const Game5Node::Prop Game5Node::kProps[4] = {
    {0, 533, 7000, "GM5NavBar3", "ActNavBackground", "ActNavBackground_sdl"},
    {0, 0, 6000, "GM5LeftMask1", "FF_Front_left", nullptr},
    {739, 0, 6001, "GM5RightMask1", "FF_Front_right", nullptr},
    {296, 514, 7038, "GM5GarmoWInLosexL76m", "GarmoKelp", "GarmoKelp_sdl"},
};

// The chances left count down from the right; the score and level digits read left to right.
const Game5Node::IconRow Game5Node::kChanceIcons = {"gm5kelpIcon%d", "Chances", 497, -43, 553, 7020};
const Game5Node::IconRow Game5Node::kScoreDigits = {"gm5ScoreIcon%d", "LevelNumbers", 616, 20, 562, 7070};
const Game5Node::IconRow Game5Node::kLevelDigits = {"gm5levelnumIcon%d", "LevelNumbers", 154, 20, 567, 7090};

// The background is created first, at depth 0. The props and buttons follow at depths of 6000 and
// above, so they draw over the play.
void Game5Node::CreateRoom(bool alpha) {
  Create<Background>(0, 0, 0, "GM5main_bk1", "FF_Background");
  for (const Prop& prop : kProps) {
    const char* sprite = !alpha && prop.spriteWithoutAlpha ? prop.spriteWithoutAlpha : prop.sprite;
    Create<Ambient>(prop.x, prop.y, prop.z, prop.name, sprite, kClock);
  }
  m_exitArrow =
      Create<GameButton>(5, 531, 7010, "GM5next1", alpha ? "ActBackArrow" : "ActBackArrow_sdl", kClock);
  m_exitArrow->SetClickSound("ButtonDown4");
  m_helpButton = Create<GameButton>(733, 541, 7042, "GM5HelpBtnK8tm", "HelpButton", kClock);
  m_helpButton->SetClickSound("ButtonDown");
  for (GameButton* button : {m_exitArrow, m_helpButton}) button->SetRolloverCursor(kRolloverCursor);
  // The pipe rests until a ball is loaded. m_pipeMouth is the point the fish must touch to take
  // the ball from it.
  m_pipe = Create<Ambient>(-10, 48, 796, "GM5BallPipe", "feeding_Frenzy_Pipe", kClock);
  m_pipe->SetAnimation(kPipeResting, 0);
  m_pipeMouth = {712, 550};
}

// The fish's sprite corner is the arc point less the sprite offset, so the arc point falls on the
// fish.
void Game5Node::CreatePlayerAndBall() {
  Player* fish =
      Create<Player>(static_cast<float>(m_player->GetArc().GetX() - m_player->GetSpriteOffset().X()),
                     static_cast<float>(m_player->GetArc().GetY() - m_player->GetSpriteOffset().Y()), 1000,
                     "Gm5Pilo1", "FeedingFrenzy_Pilo");
  // The fish is played with the pointer over it: a release there is the throw, not a click on it.
  fish->ClearEnabled();
  fish->SetAnimation(10, 0);
  m_fishSprite = fish;
  m_player->Attach(fish);

  // The ball starts hidden and off the room at 1000, 1000 until a throw shows it.
  Ambient* ball = Create<Ambient>(1000, 1000, 800, "Gm5Ball", "KelpBall", kClock);
  SetShown(ball, false);
  m_ball->StartAt(400.0f, 400.0f);
  m_ball->SetSpeed(7.0f);
  m_ball->Attach(ball);
  m_ball->SetSize(kBallSize);
}

// The shark starts hidden; ShowSharkForStart shows it at the middle door when play begins.
void Game5Node::CreateDoors() {
  Ambient* shark = Create<Ambient>(0, 0, 200, "Gm5Garmo", "FeedingFrenzy_Garmo", kClock);
  SetShown(shark, false);
  std::array<Ambient*, GM5GarmoDoors::kDoorCount> doors{};
  for (int32_t i = 0; i < GM5GarmoDoors::kDoorCount; ++i) {
    doors[static_cast<size_t>(i)] =
        Create<Ambient>(0, 0, 90 + i, NumberedName("Gm5SolidDr5Ht%d", i).c_str(), kDoorSprites[i], kClock);
  }
  m_doors->Attach(shark, doors);
  m_doors->ShowDoors();
}

// Names are numbered from 0, and each icon is one depth above the one before.
template <size_t N>
void Game5Node::CreateIconRow(const IconRow& row, std::array<Ambient*, N>& icons) {
  for (size_t i = 0; i < N; ++i) {
    const auto n = static_cast<int32_t>(i);
    icons[i] = Create<Ambient>(row.x + row.dx * static_cast<float>(n), row.y, row.z + n,
                               NumberedName(row.nameFormat, n).c_str(), row.sprite, kClock);
  }
}

void Game5Node::CreateScoreboard() {
  m_goalsIcon = Create<Ambient>(350, 554, 7100, "gm5garmoIconlt44", "smNumbers", kClock);
  CreateIconRow(kChanceIcons, m_chanceIcons);
  CreateIconRow(kScoreDigits, m_scoreDigits);
  CreateIconRow(kLevelDigits, m_levelDigits);
  m_arrowBack = Create<ActiveGameButton>(98, 558, 7102, "levelsliderdn", "LevelArrowBack", kClock);
  m_arrowForward = Create<ActiveGameButton>(207, 555, 7103, "levelsliderup", "LevelArrowForward", kClock);
  for (ActiveGameButton* arrow : {m_arrowBack, m_arrowForward}) {
    arrow->SetRolloverCursor(kRolloverCursor);
    arrow->SetClickSound("ButtonDown");
  }
}

// Bubbles are parked below the room at y 1000 on animation 1 until Rise moves them and plays
// animation 0. Trail bubbles sit at depths from 1800 and bounce marks from 1700.
void Game5Node::CreateBubbles() {
  for (int32_t i = 0; i < GM5BallBubblesMgr::kCount; ++i) {
    Ambient* bubble = Create<Ambient>(0, 1000, 1800 + i, NumberedName("Gm5BallBubbleXm7z%d", i).c_str(),
                                      "BubbleRise", kClock);
    bubble->SetAnimation(1, 0);
    m_ball->GetTrail().SetSprite(i, bubble);
  }
  for (int32_t i = 0; i < GM5DeflectBubblesMgr::kCount; ++i) {
    Ambient* bubble = Create<Ambient>(0, 1000, 1700 + i, NumberedName("Gm5BallDeflectBubM2l3%d", i).c_str(),
                                      "DeflectBubble", kClock);
    bubble->SetAnimation(1, 0);
    m_ball->GetBounceBubbles().SetSprite(i, bubble);
  }
}

// The jellyfish and created objects leave before the database is removed, since their sprites come
// from it.
void Game5Node::Deactivate() {
  sKeepSpritesCompressed = true;
  MusicManager::Instance().StopMusic();
  ClearJellyfish();
  RemoveCreated();
  m_banner = nullptr;
  m_zelka = nullptr;
  Qel::DatabaseManager::GetInstance()->RemoveDatabase(kDatabase);
  RoomNode::Deactivate();
}

// SetLevel is the single entry to a level: it is used at the start, on arrow clicks, after a lost
// level and after a win, with the level already raised.
void Game5Node::SetLevel(int32_t level) {
  m_level = std::clamp(level, 1, kLevelCount);
  UpdateLevelArrows();
  ShowScore();

  GameProgress& entry = Entry();
  // entry.level keeps the highest level reached, which gates the forward arrow; gameValue keeps
  // the current one for the next visit.
  if (entry.level < m_level) entry.level = m_level;
  entry.gameValue = static_cast<uint32_t>(m_level);
  m_levelWon = false;
  ShowLevel();

  // kLevelStart leaves the pipe resting. The banner's BannerDone event later loads the ball.
  ResetBall(kLevelStart);

  const LevelRow row = LevelFor(m_level);
  m_chances = row.chances;
  m_goalsNeeded = row.goals;
  ShowChances();
  m_doors->StartLevel();
  ShowGoalsLeft();

  ClearJellyfish();
  // One taken array is shared by every set-up this level, so no two jellyfish share a row; the
  // clamp keeps the count within the six rows.
  m_jellyCount = std::clamp(row.jellyfish, 0, GM5JellyFish::kSlotCount);
  std::array<bool, GM5JellyFish::kSlotCount> taken{};
  for (int32_t k = 0; k < m_jellyCount; ++k)
    m_jellyfish[static_cast<size_t>(k)].SetUp(*this, k, m_level, taken);

  if (m_banner) m_banner->Show(m_level);
}

// The fish is reset before the ball is moved to its hand point. The speed for depth is set before
// the plain speed, so the ball starts each throw at the level's base.
void Game5Node::ResetBall(int32_t state) {
  m_player->Reset();
  m_state = state;
  m_aimDeadline = -1;
  const Qel::Point2 hand = m_player->GetHandPoint();
  m_ball->MoveTo(static_cast<float>(hand.X()), static_cast<float>(hand.Y()));
  const BallSpeed speed = BallSpeedFor(m_level);
  m_ball->SetSpeedForDepth(speed.base, speed.boost);
  m_ball->SetSpeed(speed.base);
  m_ball->ResetStepClock();
  m_ball->SetSize(kBallSize);
  gm5::Animate(m_ball->GetSprite(), kBallAtRest);
  SetShown(m_ball->GetSprite(), false);
  m_bonusTicks = 0;
  // A reset at the start of a level loads nothing. Every other reset starts the pipe's loading
  // animation and its sound.
  if (state != kLevelStart) {
    gm5::Animate(m_pipe, kPipeLoading);
    PlayEffect("ball_load");
  }
}

// The first call only records the time. The unsigned subtraction keeps the difference right across
// a clock wrap, and a difference of 7 ms or less waits.
bool Game5Node::StepIsDue() {
  const int32_t now = GameTimeNow();
  if (m_lastStepTime == -1) {
    m_lastStepTime = now;
    return false;
  }
  if (static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(m_lastStepTime)) <=
      kStepInterval)
    return false;
  m_lastStepTime = now;
  return true;
}

void Game5Node::Update() {
  // While a node change is pending nothing steps, and the ball's clock is reset, so the ball does
  // not jump by the time that passed.
  if (IsChangePending()) {
    m_ball->ResetStepClock();
  } else {
    UpdateArrowPause();
    if (StepIsDue()) Step();
  }
  ProgressNode::Update();
}

// The first update after a click sets the re-enable time, so the pause is timed from that update,
// not from the click.
void Game5Node::UpdateArrowPause() {
  if (m_arrowsEnabled) return;
  if (m_arrowsReenableAt == -1) {
    m_arrowsReenableAt = GameTimeNow() + kArrowPause;
  } else if (gm5::IsPast(m_arrowsReenableAt)) {
    m_arrowsReenableAt = -1;
    m_arrowsEnabled = true;
  }
}

void Game5Node::Step() {
  // The fish stays still during the level banner.
  if (m_state != kLevelStart) {
    m_player->TrackCursor();
    m_player->Bob();
    m_player->SyncSprite();
  }
  if (m_ball->IsOffScreen()) {
    // Thrown out of the room: loaded again, at no cost.
    ResetBall(kBallLoaded);
    return;
  }
  // During the bonus, the hazards, the play and the ball all stand still.
  if (m_state == kBonus) {
    StepBonus();
    return;
  }
  StepHazards();
  StepPlay();
  StepBall();
}

// Each remaining chance is counted into the score a point a step, then the level is won.
void Game5Node::StepBonus() {
  if (m_chances > 0) {
    // The icon is the one for the highest chance left. The bell plays once per icon, when it first
    // turns to counted.
    Ambient* icon = m_chanceIcons[static_cast<size_t>(std::min(m_chances, 3) - 1)];
    if (icon && icon->GetAnimationId() != kChanceCounted) {
      icon->SetAnimation(kChanceCounted, 0);
      PlayEffect("bell");
    }
    ++m_bonusTicks;
    if (m_bonusTicks <= kBonusSteps) {
      ++m_score;
      ShowScore();
    } else if (!IsSoundPlaying(m_effectSound)) {
      gm5::Animate(icon, kChanceThere);
      m_bonusTicks = 0;
      --m_chances;
    }
  } else {
    // Icon 0 is set back explicitly, since the last chance's icon has already been taken away by
    // then.
    gm5::Animate(m_chanceIcons[0], kChanceThere);
    m_levelWon = true;
    m_state = kLevelWon;
    // The win movie plays only if no movie is playing already; Resume then moves on from it.
    if (!MoviePlayer::Instance().IsPlaying()) {
      StopSounds();
      MoviePlayer::Instance().Play(kHappyMovie);
    }
  }
}

void Game5Node::StepHazards() {
  // The shark and the jellyfish move only during play: not during the intro, the bonus or after
  // the win.
  if (m_state != kIntro && m_state != kBonus && m_state != kLevelWon) {
    if (m_doors->UpdateMoveTimer()) {
      PlayCreak();
      PlayGrowl();
    }
    m_doors->UpdateReturn(m_level);
    for (int32_t i = 0; i < m_jellyCount; ++i) m_jellyfish[static_cast<size_t>(i)].Update(m_level);
  }
}

void Game5Node::StepPlay() {
  if (m_state == kBallLoaded && m_player->TouchesPoint(m_pipeMouth)) m_state = kFishAtBall;
  // The deadline is set once for each ball, since ResetBall clears it, so OnAnimationLooped and
  // this step agree on a single deadline.
  if (m_state == kAiming && m_aimDeadline == -1) {
    m_aimDeadline = GameTimeNow() + LevelFor(m_level).aimTime;
    m_aimWarning = m_aimDeadline - kHurryLead;
  }
  if (m_state == kInFlight) {
    // TestBall answers in the node's states, so its answer becomes the state directly. A ball
    // below kFloorY then overrides it as a miss.
    m_state = m_doors->TestBall(m_ball->GetPoint());
    if (m_ball->GetY() > kFloorY) m_state = kMissed;
    if (m_state == kGoal) {
      m_score += kGoalPoints;
      ShowScore();
      ShowGoalsLeft();
      SetShown(m_ball->GetSprite(), false);
      PlayCreak();
      PlayGrowl();
      Entry().gameFlag = 1;
      // The last goal of the level goes to the bonus instead of reloading. The high score is
      // raised before the bonus adds its points.
      if (m_doors->GetGoals() == m_goalsNeeded) {
        RaiseHighScore();
        m_state = kBonus;
      } else {
        PlayEncourageLine();
        ResetBall(kBallLoaded);
      }
    } else if (m_state == kMissed) {
      PlayEffect("ball_miss");
      LoseChance();
    }
  }
}

void Game5Node::StepBall() {
  // The trail runs every step, but it spawns only while the ball's sprite is visible.
  m_ball->GetTrail().Update(m_ball->GetX(), m_ball->GetY(), m_ball->IsSpriteVisible());

  // Walls and jellyfish are tested before the ball steps, so a bounce turns the ball before it
  // moves.
  if (!m_player->IsBallHeld()) {
    if (m_ball->IsSpriteVisible() && m_state == kInFlight) {
      const Gm5Room::Bounces bounces =
          m_room->BouncePass(*m_ball, [this](Qel::Point2 point) { return BounceOffJellyfish(point); });
      // One wall sound for each pass, but one bulkhead sound for each bulkhead hit in that pass.
      if (bounces.wall && m_wallSound1) m_wallSound1->Play(false, true);
      for (int32_t i = 0; i < bounces.bulkheads; ++i) {
        if (m_wallSound2) m_wallSound2->Play(false, true);
      }
    }
    if (m_state == kInFlight) {
      m_ball->Step();
      m_ball->SyncSprite();
      const BallSpeed speed = BallSpeedFor(m_level);
      m_ball->SetSpeedForDepth(speed.base, speed.boost);
      UpdateBallDepth();
      BounceOffFish();
    }
  } else {
    // A held ball only follows the hand point; its path stays where ResetBall put it.
    const Qel::Point2 hand = m_player->GetHandPoint();
    m_ball->SetSpritePosition(hand.X(), hand.Y());
  }
}

// Only the first jellyfish that TestHit accepts deflects the ball in a pass. It is deflected from
// the point before the last step, and each hit scores the jellyfish's points.
bool Game5Node::BounceOffJellyfish(Qel::Point2 point) {
  for (int32_t i = 0; i < m_jellyCount; ++i) {
    GM5JellyFish& jelly = m_jellyfish[static_cast<size_t>(i)];
    if (!jelly.TestHit(point)) continue;
    PlayEffect("ball_hit_jelly_01");
    m_ball->SetHeading(jelly.Deflect(m_ball->GetHeading(), m_ball->GetPrevX(), m_ball->GetPrevY()));
    m_score += jelly.GetPoints();
    ShowScore();
    return true;
  }
  return false;
}

void Game5Node::BounceOffFish() {
  const Qel::Point2 point = m_ball->GetPoint();
  // A catch takes priority over a bounce; the ball is hidden and waits in the fish's hands.
  if (m_player->TryCatch(point)) {
    m_player->PlayCatch();
    m_state = kCaught;
    SetShown(m_ball->GetSprite(), false);
    m_ball->ResetStepClock();
    PlayEffect("ball_01");
    return;
  }
  int32_t heading = m_player->Bounce(m_ball->GetHeading(), point);
  // A negative heading means the fish did not bounce the ball.
  if (heading < 0) return;
  // The ball always leaves the fish upward.
  if (heading >= 91 && heading <= 191) heading = 192;
  if (heading >= 1 && heading <= 90) heading = 348;
  PlayEffect("ball_01");
  m_ball->SetHeading(heading);
  m_player->PlayBounce();
  // The ball is put 2 px above the circle's point at the contact angle, so its next step starts
  // from outside the fish.
  const Qel::Point2 out = m_player->GetCircle().GetPointAtAngle(m_player->GetContactAngle());
  m_ball->MoveTo(static_cast<float>(out.X()), static_cast<float>(out.Y() - 2));
  m_ball->SyncSprite();
}

void Game5Node::UpdateBallDepth() {
  // Only jellyfish with sprites are packed into the array, so count can be below m_jellyCount.
  std::array<JellyDepth, GM5JellyFish::kSlotCount> jellies{};
  int32_t count = 0;
  for (int32_t i = 0; i < m_jellyCount; ++i) {
    const GM5JellyFish& jelly = m_jellyfish[static_cast<size_t>(i)];
    if (!jelly.GetSprite()) continue;
    jellies[static_cast<size_t>(count++)] = {jelly.GetCircle().GetCenter().Y(), jelly.GetSprite()->GetZ()};
  }
  const int32_t depth =
      BallDepth(m_ball->GetY(), m_doors->GetDoor(), m_player->GetArc().GetY(), jellies.data(), count);
  if (m_ball->GetSprite()) m_ball->GetSprite()->SetZ(depth);
}

void Game5Node::RaiseHighScore() {
  GameProgress& entry = Entry();
  // Only a positive score above the saved one is kept and reported as a new result.
  if (m_score > 0 && static_cast<uint32_t>(m_score) > entry.highScore) {
    entry.highScore = static_cast<uint32_t>(m_score);
    ActivePlayerData.newResult = 1;
  }
}

void Game5Node::LoseChance() {
  const int32_t before = m_chances;
  --m_chances;
  // Losing the last chance replays nothing here: the score is cleared and the angry movie plays,
  // and Resume restarts the level once it ends.
  if (before == 1 && !m_levelWon) {
    RaiseHighScore();
    m_score = 0;
    StopSounds();
    MoviePlayer::Instance().Play(kAngryMovie);
    return;
  }
  PlayGrowl();
  // With one chance left, the last-chance line plays instead of a chance-lost line.
  if (m_chances != 1) {
    PlayChanceLostLine();
  } else {
    PlayLastChanceLine();
  }
  ShowChances();
  ResetBall(kBallLoaded);
}

std::string Game5Node::GetEffectForTesting() const {
  const Qel::Sound* sound = m_effectSound ? m_effectSound->GetEngineSound() : nullptr;
  return sound ? sound->GetName() : "none";
}

const Game5Node::GM5JellyFish& Game5Node::GetJellyfishForTesting(int32_t i) const {
  return m_jellyfish[static_cast<size_t>(i)];
}

Game5Node::GM5JellyFish& Game5Node::GetJellyfishForTesting(int32_t i) {
  return m_jellyfish[static_cast<size_t>(i)];
}

// A speed of 0 holds the ball in place, so each step tests the same point.
void Game5Node::PlaceBallForTesting(Qel::Point2 at, int32_t heading, int32_t state, bool fishReady) {
  ResetBall(state);
  m_ball->MoveTo(static_cast<float>(at.X()), static_cast<float>(at.Y()));
  m_ball->SetHeading(heading);
  m_ball->SetSpeed(0.0f);
  m_ball->ResetStepClock();
  m_ball->SyncSprite();
  if (state == kInFlight) SetShown(m_ball->GetSprite(), true);
  // One step of the fish's cool-down, as after a throw: it lets the ball pass this step.
  if (!fishReady) m_player->SetBounceCooldown(1);
}

// The sprite stays hidden while the throw plays; OnAnimationLooped shows it and sets it flying
// when the fish's animation reports the release.
void Game5Node::Throw() {
  SetShown(m_ball->GetSprite(), false);
  m_player->StartThrow();
}

void Game5Node::OnAnimationLooped(GenericObject* object) {
  // Loop events are ignored while a movie plays.
  if (MoviePlayer::Instance().IsPlaying()) return;
  if (object && object == m_doors->GetShark() && m_state != kIntro && m_doors->OnSharkLooped(m_level)) {
    PlayCreak();
    PlayGrowl();
  }
  if (object && object == m_fishSprite) {
    if (m_state == kAiming) {
      if (m_aimDeadline == -1) {
        m_aimDeadline = GameTimeNow() + LevelFor(m_level).aimTime;
        m_aimWarning = m_aimDeadline - kHurryLead;
      }
      // At the deadline, a ball held with the button up is thrown for the player. A ball held with
      // the button down waits for the release.
      if (gm5::IsPast(m_aimDeadline)) {
        if (m_player->IsBallHeld() && !m_player->IsButtonHeld()) Throw();
      } else if (gm5::IsPast(m_aimWarning) && m_player->IsBallHeld() && !m_player->IsButtonHeld()) {
        m_aimWarning = m_aimDeadline + kHurryOnce;
        m_player->Hurry();
      }
    }
    // The fish takes the ball on the next loop of its animation after touching the pipe.
    if (m_state == kFishAtBall) {
      m_player->SetBallHeld(true);
      gm5::Animate(m_pipe, kPipeResting);
      m_state = kAiming;
    }
    if (m_player->UpdateAnimation()) {
      m_player->SetBallHeld(false);
      SetShown(m_ball->GetSprite(), true);
      // The ball leaves along the arc's normal heading, from the mouth offset for the way the fish
      // faces.
      m_ball->SetHeading(m_player->GetArc().GetNormalHeading());
      const Qel::Point2 hand = m_player->GetHandPoint();
      const int32_t dx =
          m_player->GetFacing() == GM5Actor::kFacingLeft ? kThrowOffsetLeft : kThrowOffsetRight;
      m_ball->MoveTo(static_cast<float>(hand.X() + dx), static_cast<float>(hand.Y() + kThrowOffsetY));
      m_ball->SyncSprite();
      UpdateBallDepth();
      m_state = kInFlight;
    }
  }
  RoomNode::OnAnimationLooped(object);
}

void Game5Node::OnAnimationEnded(GenericObject* object) {
  // Bubbles free themselves when their animation ends; any other object gets -1 and frees nothing.
  const int32_t trail = m_ball->GetTrail().IndexOf(object);
  if (trail >= 0) m_ball->GetTrail().Free(trail);
  const int32_t mark = m_ball->GetBounceBubbles().IndexOf(object);
  if (mark >= 0) m_ball->GetBounceBubbles().Free(mark);
  if (m_state != kIntro) {
    for (int32_t i = 0; i < GM5GarmoDoors::kDoorCount; ++i) {
      if (object && object == m_doors->GetDoorSprite(i)) m_doors->OnDoorAnimationEnded(i, m_level);
    }
  } else if (object && object == m_zelka && m_zelka->IsShown()) {
    StartGame();
  }
  RoomNode::OnAnimationEnded(object);
}

void Game5Node::ShowSharkForStart() {
  m_doors->ShowShark(static_cast<int32_t>(kSharkAtMiddleDoor));
  SetShown(m_zelka, false);
}

// Called outside the intro, it only hides Zelka and restarts the level.
void Game5Node::StartGame() {
  if (m_state != kIntro) {
    SetShown(m_zelka, false);
    SetLevel(m_level);
    return;
  }
  // Phase 1 queues the intro lines and speaks them; phase 2, reached by the speech's stop event or
  // a second call, starts the level.
  if (m_introPhase == 1) {
    GameProgress& entry = Entry();
    // The queue keeps the names as given: they are literals.
    if (entry.firstTime) {
      QueueLine(0, "2470", 2470);
      QueueLine(0, "2480", 2480);
      QueueLine(0, "2490", 2490);
      QueueLine(0, "2540", 2540);
    } else {
      QueueLine(0, "2530", 2530);
      QueueLine(0, "2510", 2510);
    }
    m_introPhase = 2;
    entry.firstTime = 0;
    StartSpeech(0, false, true);
  } else if (m_introPhase == 2) {
    StopSpeech();
    // Stopping the speech may have started the game already, through its stop event.
    if (m_state != kIntro) return;
    ShowSharkForStart();
    SetLevel(m_level);
  }
}

void Game5Node::OnSpeechEvent(int id, void* data) {
  if (id == EventId::SpeechStopped && m_state == kIntro && m_introPhase == 2) {
    StartGame();
  } else if (id == EventId::BannerDone) {
    m_doors->RestartMoveTimer();
    m_state = kBallLoaded;
    gm5::Animate(m_pipe, kPipeLoading);
    PlayEffect("ball_load");
  }
  ProgressNode::OnSpeechEvent(id, data);
}

// Choosing a level during the intro ends the speech and shows the shark first. Any choice clears
// the score.
void Game5Node::LevelArrowClicked(int32_t level) {
  if (m_state == kIntro) {
    StopSpeech();
    ShowSharkForStart();
  }
  m_score = 0;
  gm5::Animate(m_pipe, kPipeResting);
  SetLevel(level);
}

void Game5Node::OnObjectClicked(GenericObject* object) {
  if (object && object == m_arrowBack) {
    // The arrows go inert even when the forward arrow cannot move past the highest level reached.
    if (m_arrowsEnabled && m_level >= 2) {
      m_arrowsEnabled = false;
      m_arrowsReenableAt = -1;
      LevelArrowClicked(m_level - 1);
    }
  } else if (object && object == m_arrowForward) {
    if (m_arrowsEnabled) {
      m_arrowsEnabled = false;
      m_arrowsReenableAt = -1;
      // The forward arrow reaches only levels already reached, and never past the last.
      if (m_level < Entry().level && m_level < kLevelCount) LevelArrowClicked(m_level + 1);
    }
  } else if (object && object == m_exitArrow) {
    // Leaving goes to the hub with its loading screen.
    ChangeNodeWithLoadingScreen(kNodeHub, "loading_gen2");
  } else if (object && object == m_helpButton) {
    QueueHelpLine("2480", 2480, 3, true);
    QueueHelpLine("2490", 2490, 2, false);
    QueueHelpLine("2530", 2530, 5, false);
    OpenHelpScreen(kMusic, kNodeGame5);
  }
  ProgressNode::OnObjectClicked(object);
}

void Game5Node::UpdateLevelArrows() {
  const auto set = [](ActiveGameButton* arrow, bool shown, bool enabled) {
    if (!arrow) return;
    SetShown(arrow, shown);
    if (enabled) {
      arrow->Enable();
    } else {
      arrow->Disable();
    }
  };
  // The back arrow shows from level 2. The forward arrow is enabled only below the highest level
  // reached, and it is hidden at the last level.
  const int32_t reached = Entry().level;
  if (m_level < 2) {
    set(m_arrowBack, false, false);
    set(m_arrowForward, true, m_level < reached);
  } else {
    set(m_arrowBack, true, true);
    if (m_level >= kLevelCount) {
      set(m_arrowForward, false, false);
    } else {
      set(m_arrowForward, true, m_level < reached);
    }
  }
}

void Game5Node::OnLeftButtonDown(const InputEventInfo& input) {
  m_player->SetButtonHeld(true);
  ProgressNode::OnLeftButtonDown(input);
}

void Game5Node::OnLeftButtonUp(const InputEventInfo& input) {
  m_player->SetButtonHeld(false);
  // Releasing the button while the ball is held is the throw.
  if (m_player->IsBallHeld()) Throw();
  ProgressNode::OnLeftButtonUp(input);
}

void Game5Node::OnChar(uint16_t code) {
  // Escape is ignored during the node's first frames.
  if (code == kEscape && !IsFirstFrames()) OpenExitDialog();
  ProgressNode::OnChar(code);
}

void Game5Node::OnSoundFinished(GameSound* sound) {
  const bool first = IsSoundNamed(sound, "6000");
  const bool second = IsSoundNamed(sound, "6001");
  // The room and its speakers hear of the sound before the line that ended is replaced and freed.
  RoomNode::OnSoundFinished(sound);
  if (first) {
    m_chanceLine = ReplaceVoiceLine("6001", 6001, m_chanceLine);
  } else if (second) {
    m_doors->RestartMoveTimer();
    SetLevel(m_levelWon ? m_level + 1 : m_level);
  }
}

void Game5Node::RestartMusic() {
  MusicManager::Instance().QueueMusic(kMusic, true);
  MusicManager::Instance().PlayNext(false);
}

void Game5Node::Resume(void* data) {
  ProgressNode::Resume(data);
  // A null data becomes an empty name, which matches neither win nor loss movie, so strcmp is
  // never given null.
  const char* name = data ? static_cast<const char*>(data) : "";
  GameProgress& entry = Entry();
  if (std::strcmp(name, kHappyMovie) == 0 || std::strcmp(name, kAngryMovie) == 0) {
    // After a loss, the same level starts again.
    if (!m_levelWon) {
      RestartMusic();
      SetLevel(m_level);
      return;
    }
    // Past level 5, or when the level's byte is already set, the next level starts without a
    // prize. At level 5 this byte is also the one-time movie's byte.
    if (m_level > kPrizeLevels || entry.levelFlags[static_cast<size_t>(m_level - 1)]) {
      RestartMusic();
      SetLevel(m_level + 1);
      return;
    }
    // The byte is set before the movie: one that cannot play ends inside Play.
    if (m_level < kPrizeLevels) {
      // For levels 1 to 4 the prize byte is set. Level 5's byte is kept for the one-time movie, so
      // level 5 only raises the level reached to 6.
      entry.levelFlags[static_cast<size_t>(m_level - 1)] = 1;
    } else if (entry.level < kPrizeLevels + 1) {
      entry.level = kPrizeLevels + 1;
    }
    MoviePlayer::Instance().Play(kPrizeMovies[m_level - 1]);
    return;
  }
  if (m_fmvPending) {
    m_chanceLine = ReplaceVoiceLine("6000", 6000, m_chanceLine);
    m_doors->RestartMoveTimer();
    RestartMusic();
    m_fmvPending = false;
  } else if (m_level == kPrizeLevels && !entry.levelFlags[kFmvFlag]) {
    // Both before the movie: one that cannot play resumes inside Play, which must find them set.
    entry.levelFlags[kFmvFlag] = 1;
    m_fmvPending = true;
    MoviePlayer::Instance().Play(kFmvMovie);
  } else {
    RestartMusic();
    SetLevel(m_levelWon ? m_level + 1 : m_level);
  }
}

// One effect plays at a time: a new one stops and releases the last. StepBonus waits on
// m_effectSound to know when the bell has finished.
void Game5Node::PlayEffect(const char* name) {
  StopAndRelease(*this, m_effectSound);
  m_effectSound = GetSound(kEffects, name, false);
  if (m_effectSound) m_effectSound->Play(false, true);
}

void Game5Node::PlayGrowl() {
  StopAndRelease(*this, m_growlSound);
  const char* name = GrowlFor(plat::win::rand());
  m_growlSound = GetSound(name, name, false);
  if (m_growlSound) m_growlSound->Play(false, true);
}

void Game5Node::PlayCreak() {
  StopAndRelease(*this, m_creakSound);
  const char* name = CreakFor(plat::win::rand());
  m_creakSound = GetSound(name, name, false);
  if (m_creakSound) m_creakSound->Play(false, true);
}

void Game5Node::PlayEncourageLine() {
  const int32_t n = EncourageLineFor(plat::win::rand());
  m_encourageLine = ReplaceVoiceLine(std::to_string(n).c_str(), static_cast<uint32_t>(n), m_encourageLine);
}

void Game5Node::PlayChanceLostLine() {
  const int32_t n = ChanceLostLineFor(plat::win::rand());
  m_chanceLine = ReplaceVoiceLine(std::to_string(n).c_str(), static_cast<uint32_t>(n), m_chanceLine);
}

void Game5Node::PlayLastChanceLine() {
  const int32_t n = LastChanceLineFor(plat::win::rand());
  m_chanceLine = ReplaceVoiceLine(std::to_string(n).c_str(), static_cast<uint32_t>(n), m_chanceLine);
}

void Game5Node::StopSounds() {
  // The sounds are stopped but kept, so the next Play of each can release them.
  for (GameSound* sound : {m_wallSound1, m_wallSound2, m_effectSound, m_growlSound, m_creakSound}) {
    if (sound) sound->Stop();
  }
}

void Game5Node::ShowScore() {
  constexpr int32_t kPlaces[5] = {10000, 1000, 100, 10, 1};
  // Digits show only from the highest place the score reaches, and the ones digit always shows.
  // For example, 305 shows 3, 0 and 5 in the last three places.
  const int32_t score = std::max(m_score, 0) % 100000;
  for (size_t k = 0; k < 5; ++k) {
    Ambient* digit = m_scoreDigits[k];
    SetShown(digit, k == 4 || m_score >= kPlaces[k]);
    gm5::Animate(digit, static_cast<uint32_t>(score / kPlaces[k] % 10));
  }
}

void Game5Node::ShowLevel() {
  Ambient* tens = m_levelDigits[0];
  Ambient* ones = m_levelDigits[1];
  // A single digit is centred at 164. From 10 on, the tens digit stands at 154 and the ones digit
  // at 174; level 12 shows 1 and 2.
  if (m_level < 10) {
    SetShown(tens, false);
    if (ones) ones->SetPosition(164, 567);
  } else {
    SetShown(tens, true);
    gm5::Animate(tens, static_cast<uint32_t>(m_level % 100 / 10));
    if (tens) tens->SetPosition(154, 567);
    if (ones) ones->SetPosition(174, 567);
  }
  gm5::Animate(ones, static_cast<uint32_t>(m_level % 10));
  SetShown(ones, true);
}

void Game5Node::ShowChances() {
  // Icons beyond the level's chances are hidden. Of the rest, those below the chances left show as
  // there and the others as used.
  const int32_t chances = LevelFor(m_level).chances;
  for (int32_t i = 0; i < 3; ++i) {
    Ambient* icon = m_chanceIcons[static_cast<size_t>(i)];
    SetShown(icon, i < chances);
    if (i < chances) gm5::Animate(icon, i < m_chances ? kChanceThere : kChanceUsed);
  }
}

void Game5Node::ShowGoalsLeft() {
  // Never shows fewer than 0 goals left.
  gm5::Animate(m_goalsIcon, static_cast<uint32_t>(std::max(m_goalsNeeded - m_doors->GetGoals(), 0)));
}

void Game5Node::ClearJellyfish() {
  for (GM5JellyFish& jelly : m_jellyfish) jelly.Clear(*this);
}
