// One of the ride's obstacles or shells.
#include "game7/Game7Obstacles.h"

#include "framework/objects/SpriteObject.h"

Game7Node::Obstacles::Obstacles(const char* objectName, const char* spriteName, int32_t kind, int32_t points)
    : Ambient(objectName, spriteName, SpriteObject::kClockGame), m_kind(kind), m_points(points) {}

Game7Node::Obstacles::~Obstacles() = default;

// Kind 6 picks one of three sprite names by draw % 3; a draw of 7, for example, gives index 1. A
// kind with no case here, such as 0 or 7, gets nullptr.
const char* Game7Node::Obstacles::SpriteOf(int32_t kind, int32_t draw) {
  switch (kind) {
    case 1:
      return "CollisionTurtle";
    case 2:
      return "SkivTurtle";
    case 3:
      return "Humbo";
    case 4:
      return "Crab";
    case 5:
      return "School_Grouper";
    case 6: {
      static constexpr const char* kGroupers[] = {"Grouper1", "Grouper2", "Grouper3"};
      return kGroupers[draw % 3];
    }
    case 8:
      return "shell_yellow";
    case 9:
      return "shell_green";
    case 10:
      return "shell_red";
    default:
      return nullptr;
  }
}

void Game7Node::Obstacles::SetLane(float laneY, bool headingRight) {
  m_laneY = laneY;
  m_targetX = headingRight ? kRightEdge : kLeftEdge;
  // The target height drifts 5 pixels off the lane: lane 300 heading right aims at 295, heading
  // left at 305.
  m_targetY = headingRight ? laneY - 5.0f : laneY + 5.0f;
}

void Game7Node::Obstacles::Enter(float laneY, bool headingRight, float speed) {
  SetLane(laneY, headingRight);
  // The start is the edge opposite the target. Heading right it starts at kLeftEdge (-75) and
  // swims for kRightEdge (850).
  m_startX = headingRight ? kLeftEdge : kRightEdge;
  SetPosition(m_startX, laneY);
  SwimOn(speed);
}

void Game7Node::Obstacles::HeadFor(float x, float y, float speed) {
  m_targetX = x;
  m_targetY = y;
  SwimOn(speed);
}

void Game7Node::Obstacles::SwimOn(float speed) {
  MoveToward(m_targetX, m_targetY, speed);
}

void Game7Node::Obstacles::Swallow() {
  // Once the flag is set, later calls return at once. An obstacle the vortex overlaps on every
  // pass therefore does not restart its swallowed animation.
  if (m_swallowed) return;
  m_swallowed = true;
  DisableCollision();
  SetAnimation(kSwallowed, 0);
}

// Velocity is zeroed before SwimOn aims it again. Heading left, it is sent 25 pixels to the right
// at its own height; heading right, 100 back and 100 down. A target already off both edges is
// kept. Only shells stop colliding.
void Game7Node::Obstacles::KnockAside(float speed) {
  m_deflected = true;
  SetVelocity(0.0f, 0.0f);
  if (m_targetX == kLeftEdge) {
    m_targetX = GetX() + 25.0f;
    m_targetY = GetY();
  } else if (m_targetX == kRightEdge) {
    m_targetX = GetX() - 100.0f;
    m_targetY = GetY() + 100.0f;
  }
  if (IsShell(m_kind)) DisableCollision();
  SetAnimation(kKnocked, 0);
  SwimOn(speed);
}
