// The submarine ball game: the player's fish throws a kelp ball through a sunken submarine's room
// into the door where the shark shows itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Point2.h"
#include "framework/objects/Ambient.h"
#include "frontend/ProgressNode.h"

class ActiveGameButton;
class CCSound;
class GameButton;
class GameSound;
class LevelBanner;

class Game5Node : public ProgressNode {
public:
  static constexpr int32_t kLevelCount = 20;

  // The ball's speed in pixels per second at the bottom of the room, and what it gains towards the top.
  struct BallSpeed {
    float base;
    float boost;
  };
  // Of levels 1 to 20; a level outside them reads its nearest.
  static BallSpeed BallSpeedFor(int32_t level);

  // The room is drawn in perspective: the higher the ball, the smaller and faster it is.
  struct DepthZone {
    // Of the boost added to the base speed.
    float boostFactor;
    int32_t halfSize;
  };
  static constexpr int32_t kZoneCount = 5;
  // None (-1) from y 600 on, where the ball keeps its zone.
  static int32_t ZoneOfY(int32_t y);
  static DepthZone Zone(int32_t zone);

  // What the ball is drawn behind and in front of: the doors while it is high enough to fly through
  // the shark's, the fish once below its arc, else the nearest jellyfish below it.
  struct JellyDepth {
    int32_t y;
    int32_t depth;
  };
  static int32_t BallDepth(int32_t ballY, int32_t door, int32_t fishArcY, const JellyDepth* jellyfish,
                           int32_t count);

  // A draw of the C runtime's rand scaled to 0..n-1, as the game's arithmetic takes it; a draw of the
  // generator's top value would give n itself, which callers that index a table draw again.
  static int32_t ScaledDraw(int32_t draw, int32_t n);

  // The pieces of the play, each in a header of its own.
  class GM5BallBubbles;
  class GM5BallBubblesMgr;
  class GM5DeflectBubblesMgr;
  class GM5Ball;
  class GM5RectWall;
  class Gm5Room;
  class GM5GarmoDoors;
  class GM5Actor;
  class GM5JellyFish;

  // One row of the level table.
  struct LevelRow {
    int32_t chances;
    int32_t goals;
    int32_t aimTime;
    int32_t jellyfish;
  };
  static LevelRow LevelFor(int32_t level);
  // The game's states.
  enum State : int32_t {
    kIntro = 0,
    kLevelStart = 2,
    kBallLoaded = 3,
    kFishAtBall = 4,
    kAiming = 5,
    kInFlight = 6,
    kCaught = 7,
    kMissed = 8,
    kGoal = 9,
    kBonus = 10,
    kLevelWon = 11,
  };
  // The spoken line or sound a draw of rand() picks.
  static int32_t EncourageLineFor(int32_t draw);
  static int32_t ChanceLostLineFor(int32_t draw);
  static int32_t LastChanceLineFor(int32_t draw);
  static const char* GrowlFor(int32_t draw);
  static const char* CreakFor(int32_t draw);

  Game5Node();
  ~Game5Node() override;

  void Activate() override;
  void Deactivate() override;
  void Update() override;
  void OnLeftButtonDown(const InputEventInfo& input) override;
  void OnLeftButtonUp(const InputEventInfo& input) override;
  void OnChar(uint16_t code) override;
  void OnSoundFinished(GameSound* sound) override;
  void Resume(void* data) override;
  void OnObjectClicked(GenericObject* object) override;
  void OnAnimationLooped(GenericObject* object) override;
  void OnAnimationEnded(GenericObject* object) override;
  void OnSpeechEvent(int id, void* data) override;

  // Test seams: what tests read of the node that neither the screen nor the sounds show, and the one
  // state play reaches only by chance.
  // The ball standing still at a point with a heading in the state given (shown only in flight), with
  // the fish ready to bounce it or ignoring it for a step: exact points and headings are what play
  // reaches only by chance.
  void PlaceBallForTesting(Qel::Point2 at, int32_t heading, int32_t state, bool fishReady);
  int32_t GetStateForTesting() const { return m_state; }
  // The file of the effect played last, or "none": the effects share one sound name, so the sound
  // log cannot tell them apart.
  std::string GetEffectForTesting() const;
  // The aim time's end and the hurry before it, which show only when they come.
  int32_t GetAimDeadlineForTesting() const { return m_aimDeadline; }
  int32_t GetAimWarningForTesting() const { return m_aimWarning; }
  // The level arrows' pause after a click, which a click in it shows only by doing nothing.
  bool AreArrowsEnabledForTesting() const { return m_arrowsEnabled; }
  bool IsFmvPendingForTesting() const { return m_fmvPending; }
  // The pieces, to read.
  const GM5Actor& GetPlayerForTesting() const { return *m_player; }
  const GM5Ball& GetBallForTesting() const { return *m_ball; }
  const GM5GarmoDoors& GetDoorsForTesting() const { return *m_doors; }
  const GM5JellyFish& GetJellyfishForTesting(int32_t i) const;
  // A jellyfish to steer, so that a test can follow a throw's flight with none in its way.
  GM5JellyFish& GetJellyfishForTesting(int32_t i);

private:
  // The play's steps.
  void SetLevel(int32_t level);
  void ResetBall(int32_t state);
  void LoseChance();
  void StartGame();
  void Throw();
  bool StepIsDue();
  void PlayEffect(const char* name);
  void PlayGrowl();
  void PlayCreak();
  void PlayEncourageLine();
  void PlayChanceLostLine();
  void PlayLastChanceLine();
  void StopSounds();
  void ShowScore();
  void ShowLevel();
  void ShowChances();
  void ShowGoalsLeft();
  void UpdateLevelArrows();
  void ClearJellyfish();
  void UpdateBallDepth();

  // The tables of activation's objects.
  struct Prop;
  struct IconRow;
  static const Prop kProps[4];
  static const IconRow kChanceIcons;
  static const IconRow kScoreDigits;
  static const IconRow kLevelDigits;

  // Makes an object of the node, placed and added.
  template <typename T, typename... Args>
  T* Create(float x, float y, int32_t z, Args&&... args);
  // Activation's objects, step by step.
  void CreateRoom(bool alpha);
  void CreatePlayerAndBall();
  void CreateDoors();
  void CreateScoreboard();
  template <size_t N>
  void CreateIconRow(const IconRow& row, std::array<Ambient*, N>& icons);
  void CreateBubbles();
  // The update's steps: the level arrows' pause at every update; at each step that is due the fish,
  // then either the bonus count or the doors and jellyfish, the state of the play and the ball.
  void UpdateArrowPause();
  void Step();
  void StepBonus();
  void StepHazards();
  void StepPlay();
  void StepBall();
  void RemoveCreated();
  void RestartMusic();
  // The shark shows at the middle door as the introduction ends.
  void ShowSharkForStart();
  void LevelArrowClicked(int32_t level);
  void RaiseHighScore();
  void BounceOffFish();
  bool BounceOffJellyfish(Qel::Point2 point);

  GameSound* m_effectSound = nullptr;
  GameSound* m_growlSound = nullptr;
  GameSound* m_creakSound = nullptr;
  GameSound* m_wallSound1 = nullptr;
  GameSound* m_wallSound2 = nullptr;
  CCSound* m_encourageLine = nullptr;
  CCSound* m_chanceLine = nullptr;
  int32_t m_state = kLevelStart;
  int32_t m_aimDeadline = -1;
  int32_t m_aimWarning = -1;
  // Made with the node in this order: their constructors read the pointer and draw from the random
  // generator, so the order decides what each one draws.
  std::unique_ptr<GM5Actor> m_player;
  std::unique_ptr<GM5Ball> m_ball;
  std::unique_ptr<Gm5Room> m_room;
  std::unique_ptr<GM5GarmoDoors> m_doors;
  // One for each row; a vector, as its element is only declared here.
  std::vector<GM5JellyFish> m_jellyfish;
  int32_t m_jellyCount = 0;
  int32_t m_chances = 0;
  int32_t m_goalsNeeded = 0;
  int32_t m_level = 1;
  bool m_levelWon = false;
  int32_t m_score = 0;
  int32_t m_bonusTicks = 0;
  bool m_arrowsEnabled = true;
  int32_t m_arrowsReenableAt = -1;
  bool m_fmvPending = false;
  int32_t m_introPhase = 1;
  int32_t m_lastStepTime = -1;
  Qel::Point2 m_pipeMouth;

  std::vector<std::unique_ptr<GenericObject>> m_created;
  Ambient* m_pipe = nullptr;
  SpriteObject* m_fishSprite = nullptr;
  std::array<Ambient*, 3> m_chanceIcons{};
  std::array<Ambient*, 5> m_scoreDigits{};
  std::array<Ambient*, 2> m_levelDigits{};
  Ambient* m_goalsIcon = nullptr;
  ActiveGameButton* m_arrowBack = nullptr;
  ActiveGameButton* m_arrowForward = nullptr;
  GameButton* m_exitArrow = nullptr;
  GameButton* m_helpButton = nullptr;
  LevelBanner* m_banner = nullptr;
  SpriteObject* m_zelka = nullptr;
};
