// The shark and its three doors.
#include "game5/GM5GarmoDoors.h"

#include <algorithm>

#include "game5/Gm5Sprites.h"
#include "platform/win/kernel/Random.h"

namespace {

// One row per level of how many goals bring the shark's "some" and "many" appear animations, and
// the delay in ms before it comes back to the new door. Later rows return faster, 1000 ms down to
// 100 ms.
constexpr Game5Node::GM5GarmoDoors::Looks kLooks[15] = {
    {1, 2, 1000}, {1, 2, 900}, {1, 3, 800}, {1, 3, 700}, {2, 4, 600}, {2, 4, 500}, {2, 4, 400}, {2, 4, 350},
    {2, 4, 300},  {2, 4, 250}, {2, 4, 200}, {2, 4, 180}, {2, 4, 150}, {2, 4, 120}, {2, 4, 100},
};

// The shark's animations at a door, from the door's base.
constexpr int32_t kAnimsPerDoor = 8;
// Each door owns kAnimsPerDoor animations starting at 8 * door. Steps 0, 2 and 4 are the appear
// animations, and the step after each is the loop that follows it.
constexpr int32_t kAppearSome = 2;
constexpr int32_t kAppearMany = 4;
constexpr int32_t kHit = 6;
constexpr int32_t kLeaving = 7;

// The shark moves to another door by itself every 10 to 15 seconds.
constexpr int32_t kMoveInterval = 10000;
// NextMoveTime adds a draw on 0 to kMoveSpread, so a move comes 10 to 15 s after the last goal or
// move.
constexpr int32_t kMoveSpread = 5000;

// The floor rect's index 3 fails this test, so a floor hit never opens or closes a door.
bool IsDoor(int32_t index) {
  return index >= 0 && index < Game5Node::GM5GarmoDoors::kDoorCount;
}

}  // namespace

// The table has 15 rows and the level is clamped to 1..15, so levels 16 to 20 all read row 15; for
// example, level 18 reads {2, 4, 100}.
Game5Node::GM5GarmoDoors::Looks Game5Node::GM5GarmoDoors::LooksFor(int32_t level) {
  return kLooks[std::clamp(level, 1, 15) - 1];
}

// Rects 0 to 2 are the doors, left to right, which lets TestBall compare a rect index with m_door.
// Rect 3 is a wide strip near the bottom of the room.
Game5Node::GM5GarmoDoors::GM5GarmoDoors() {
  m_rects[0].Set({118, 110}, {110, 78});
  m_rects[1].Set({364, 26}, {94, 92});
  m_rects[2].Set({600, 110}, {98, 70});
  m_rects[kFloorRect].Set({-100, 560}, {1000, 140});
}

void Game5Node::GM5GarmoDoors::Attach(Ambient* shark, const std::array<Ambient*, kDoorCount>& doors) {
  m_shark = shark;
  m_doorSprites = doors;
}

void Game5Node::GM5GarmoDoors::StartLevel() {
  m_goals = 0;
}

void Game5Node::GM5GarmoDoors::RestartMoveTimer() {
  m_moveAt = -1;
}

void Game5Node::GM5GarmoDoors::ShowShark(int32_t animation) {
  m_sharkAnim = animation;
  SetShown(m_shark, true);
  PlaySharkAnimation();
}

void Game5Node::GM5GarmoDoors::SetSharkForTesting(int32_t door, int32_t animation) {
  m_door = door;
  m_sharkAnim = animation;
  PlaySharkAnimation();
}

// The current door shows its open animation; the others rest on frame 2 of closing, as its own
// comment says.
void Game5Node::GM5GarmoDoors::ShowDoors() {
  for (int32_t i = 0; i < kDoorCount; ++i) {
    // A closed door rests on the closing's last frame.
    if (i == m_door) {
      gm5::Animate(m_doorSprites[static_cast<size_t>(i)], kDoorOpen, 0);
    } else {
      gm5::Animate(m_doorSprites[static_cast<size_t>(i)], kDoorClosing, 2);
    }
  }
}

void Game5Node::GM5GarmoDoors::PlaySharkAnimation() {
  gm5::Animate(m_shark, static_cast<uint32_t>(m_sharkAnim));
}

// These are steps 0 to 5 of each door's eight animations. Hit (6) and leaving (7) are left out, so
// a ball that arrives while the shark is being hit or is leaving scores nothing. Door 1's showing
// animations, for example, are 8 to 13.
bool Game5Node::GM5GarmoDoors::IsSharkShowing() const {
  return (m_sharkAnim >= 0 && m_sharkAnim <= 5) || (m_sharkAnim >= 8 && m_sharkAnim <= 13) ||
         (m_sharkAnim >= 16 && m_sharkAnim <= 21);
}

int32_t Game5Node::GM5GarmoDoors::FindRect(Qel::Point2 point) const {
  for (size_t i = 0; i < m_rects.size(); ++i) {
    if (m_rects[i].Contains(point)) return static_cast<int32_t>(i);
  }
  return -1;
}

// The shark must be showing even for the floor answer; otherwise kNothing is returned, and the
// node's own kFloorY test then decides the miss.
int32_t Game5Node::GM5GarmoDoors::TestBall(Qel::Point2 point) {
  const int32_t rect = FindRect(point);
  if (rect < 0 || !IsSharkShowing()) return kNothing;
  if (rect == m_door) {
    ++m_goals;
    OnGoal();
    return kGoal;
  }
  return rect == kFloorRect ? kFloor : kNothing;
}

// Starting from the current door forces at least one draw. A repeat of the door, or the top draw
// scaling to 3 (past the last door), is drawn again.
void Game5Node::GM5GarmoDoors::DrawNewDoor() {
  int32_t door = m_door;
  while (door == m_door || !IsDoor(door)) door = ScaledDraw(plat::win::rand(), kDoorCount);
  m_door = door;
}

int32_t Game5Node::GM5GarmoDoors::NextMoveTime() const {
  return GameTimeNow() + kMoveInterval + ScaledDraw(plat::win::rand(), kMoveSpread);
}

// Plays the hit animation at the old door before the door changes. For example, a goal at door 2
// plays 8 * 2 + 6 = 22. The move timer starts over so the shark does not leave straight after.
void Game5Node::GM5GarmoDoors::OnGoal() {
  m_moveAt = NextMoveTime();
  m_sharkAnim = kAnimsPerDoor * m_door + kHit;
  m_prevDoor = m_door;
  DrawNewDoor();
  PlaySharkAnimation();
}

// The first call after RestartMoveTimer only sets the time. A later call past that time sends the
// shark off with its leaving animation at the current door and draws the next door.
bool Game5Node::GM5GarmoDoors::UpdateMoveTimer() {
  if (m_moveAt == -1) {
    m_moveAt = NextMoveTime();
    return false;
  }
  if (!gm5::IsPast(m_moveAt)) return false;
  m_moveAt = NextMoveTime();
  m_sharkAnim = kAnimsPerDoor * m_door + kLeaving;
  m_prevDoor = m_door;
  DrawNewDoor();
  PlaySharkAnimation();
  return true;
}

// A timed move takes this loop instead. Otherwise each appear animation advances one step to its
// loop, for example 8 to 9. When the hit or leaving animation loops, the shark is hidden and the
// door it left starts closing, which begins the closing, opening and waiting phases.
bool Game5Node::GM5GarmoDoors::OnSharkLooped(int32_t /*level*/) {
  if (UpdateMoveTimer()) return true;
  const int32_t step = m_sharkAnim % kAnimsPerDoor;
  if (step == 0 || step == kAppearSome || step == kAppearMany) {
    ++m_sharkAnim;
    PlaySharkAnimation();
  } else if (step == kHit || step == kLeaving) {
    if (m_shark && m_shark->IsShown()) {
      SetShown(m_shark, false);
      m_phase = kClosing;
      CloseDoor(m_prevDoor);
    }
  }
  return false;
}

// Phases advance on any door's animation end: closing ends, then the new door opens; the opening
// ends, then the shark waits with its return time unset so UpdateReturn can set it.
void Game5Node::GM5GarmoDoors::OnDoorAnimationEnded(int32_t /*index*/, int32_t /*level*/) {
  if (m_phase == kClosing) {
    m_phase = kOpening;
    OpenDoor(m_door);
  } else if (m_phase == kOpening) {
    m_phase = kWaiting;
    m_returnAt = -1;
  }
}

// The first waiting call sets the return time from the level's delay; the shark shows again once
// it has passed.
void Game5Node::GM5GarmoDoors::UpdateReturn(int32_t level) {
  if (m_phase != kWaiting) return;
  if (m_returnAt == -1) {
    m_returnAt = GameTimeNow() + LooksFor(level).returnDelay;
    return;
  }
  if (!gm5::IsPast(m_returnAt)) return;
  m_phase = kShown;
  SetShown(m_shark, true);
  ShowSharkAtDoor(level);
}

void Game5Node::GM5GarmoDoors::ShowSharkAtDoor(int32_t level) {
  const Looks looks = LooksFor(level);
  // Goals this level pick the appear animation. At level 1 ({1, 2}), 0 goals give offset 0, 1 goal
  // gives 2 and 2 goals give 4; at door 1 with 2 goals the animation is 12.
  const int32_t offset = m_goals >= looks.many ? kAppearMany : m_goals >= looks.some ? kAppearSome : 0;
  m_sharkAnim = kAnimsPerDoor * m_door + offset;
  PlaySharkAnimation();
}

void Game5Node::GM5GarmoDoors::OpenDoor(int32_t index) {
  if (IsDoor(index)) gm5::Animate(m_doorSprites[static_cast<size_t>(index)], kDoorOpening);
}

void Game5Node::GM5GarmoDoors::CloseDoor(int32_t index) {
  if (IsDoor(index)) gm5::Animate(m_doorSprites[static_cast<size_t>(index)], kDoorClosing);
}

Ambient* Game5Node::GM5GarmoDoors::GetDoorSprite(int32_t index) const {
  return index >= 0 && index < kDoorCount ? m_doorSprites[static_cast<size_t>(index)] : nullptr;
}
