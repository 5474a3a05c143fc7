// The shark and its three doors at the top of the submarine room.
#pragma once

#include <array>
#include <cstdint>

#include "core/Point2.h"
#include "framework/motion/TzRect.h"
#include "framework/objects/Ambient.h"
#include "game5/Game5Node.h"

// The shark's three doors at the top of the room: a ball into the door where the shark shows is a
// goal; the shark then goes, another door opens and it comes back there, sooner at higher levels.
class Game5Node::GM5GarmoDoors {
public:
  static constexpr int32_t kDoorCount = 3;
  static constexpr int32_t kFloorRect = 3;
  // What TestBall answers, in the node's states.
  static constexpr int32_t kGoal = 9;
  static constexpr int32_t kFloor = 8;
  static constexpr int32_t kNothing = 6;
  // Phases after a goal or a move.
  static constexpr int32_t kShown = 0;
  static constexpr int32_t kOpening = 1;
  static constexpr int32_t kClosing = 2;
  static constexpr int32_t kWaiting = 3;
  // Door sprite animations.
  static constexpr uint32_t kDoorClosing = 0;
  static constexpr uint32_t kDoorOpening = 1;
  static constexpr uint32_t kDoorOpen = 2;

  struct Looks {
    int32_t some;
    int32_t many;
    int32_t returnDelay;
  };
  // Of levels 1 to 20; a level outside them reads its nearest.
  static Looks LooksFor(int32_t level);

  GM5GarmoDoors();
  virtual ~GM5GarmoDoors() = default;

  // The shark's sprite and the doors' sprites, left to right.
  void Attach(Ambient* shark, const std::array<Ambient*, kDoorCount>& doors);
  // A new level counts its goals from none.
  void StartLevel();
  // The next update draws the time of the shark's next move afresh.
  void RestartMoveTimer();
  // The shark shown at its door in that animation.
  void ShowShark(int32_t animation);
  void ShowDoors();
  void PlaySharkAnimation();
  bool IsSharkShowing() const;
  int32_t FindRect(Qel::Point2 point) const;
  int32_t TestBall(Qel::Point2 point);
  void OnGoal();
  // True when the shark leaves its door for another.
  bool UpdateMoveTimer();
  bool OnSharkLooped(int32_t level);
  void OnDoorAnimationEnded(int32_t index, int32_t level);
  void UpdateReturn(int32_t level);
  void ShowSharkAtDoor(int32_t level);
  void OpenDoor(int32_t index);
  void CloseDoor(int32_t index);
  // A door other than the current one; a draw that scales past the last door is drawn again.
  void DrawNewDoor();
  int32_t NextMoveTime() const;

  // Test seam: the shark at any door in any of its animations, which play reaches only by a draw of
  // the door and, for most animations, a loop of the one before.
  void SetSharkForTesting(int32_t door, int32_t animation);

  Ambient* GetShark() const { return m_shark; }
  // The door the shark shows at, and the one before.
  int32_t GetDoor() const { return m_door; }
  int32_t GetPrevDoor() const { return m_prevDoor; }
  // The game time of the shark's next move, or -1 while none is drawn.
  int32_t GetMoveAt() const { return m_moveAt; }
  int32_t GetSharkAnimation() const { return m_sharkAnim; }
  int32_t GetGoals() const { return m_goals; }
  Ambient* GetDoorSprite(int32_t index) const;
  int32_t GetPhase() const { return m_phase; }

private:
  Ambient* m_shark = nullptr;
  int32_t m_door = 1;
  int32_t m_prevDoor = 0;
  int32_t m_moveAt = -1;
  std::array<TzRect, 4> m_rects;
  int32_t m_sharkAnim = 0;
  int32_t m_goals = 0;
  std::array<Ambient*, kDoorCount> m_doorSprites{};
  int32_t m_phase = kShown;
  int32_t m_returnAt = -1;
};
