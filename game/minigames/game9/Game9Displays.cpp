// The memory game's level selector and score.
#include "game9/Game9Displays.h"

#include <algorithm>

#include "framework/clickables/GameButton.h"
#include "framework/objects/SpriteObject.h"
#include "graphics/scene/SceneObject.h"

namespace {

// Digit sprites play animation n for digit n, so the value itself becomes the animation id.
void ShowDigit(SpriteObject* digit, int32_t value, float x, float y) {
  if (!digit) return;
  digit->SetPosition(x, y);
  digit->SetAnimation(static_cast<uint32_t>(value), 0);
}

// Parking moves an unused digit or object to the kParked coordinates instead of hiding it.
void Park(GenericObject* object) {
  if (object) object->SetPosition(Game9Node::kParked, Game9Node::kParked);
}

}  // namespace

Game9Node::LevelSelector::LevelSelector(int32_t index) {
  SetIndex(index);
}

// Every index goes through the clamp, the constructor's included. For example, -1 becomes 0, and
// anything past kLastIndex becomes kLastIndex.
void Game9Node::LevelSelector::SetIndex(int32_t index) {
  m_index = std::clamp(index, 0, kLastIndex);
}

void Game9Node::LevelSelector::SetObjects(GameButton* left, GameButton* right, SpriteObject* ones,
                                          SpriteObject* tens) {
  m_left = left;
  m_right = right;
  m_ones = ones;
  m_tens = tens;
}

void Game9Node::LevelSelector::Refresh(bool canRaise) {
  RefreshDigits();
  RefreshArrows(canRaise);
}

void Game9Node::LevelSelector::RefreshDigits() {
  // The digit positions are taken from the two arrows, so nothing moves until both arrow buttons
  // have been handed over.
  if (!m_left || !m_right) return;
  const int32_t level = GetLevel();
  const float lx = m_left->GetX();
  const float ly = m_left->GetY();
  const float rx = m_right->GetX();
  const float y = ly + 7.0f;
  // With the arrows made at x 102 and 206 and the left one at y 558, one digit puts the ones at
  // 104/3 + 102 + 28 ≈ 164.7, y 565. Two digits put the tens at ≈ 159.7 and the ones at 52 + 125 =
  // 177.
  if (level < 10) {
    Park(m_tens);
    if (m_ones) m_ones->SetPosition((rx - lx) / 3.0f + lx + 28.0f, y);
  } else {
    ShowDigit(m_tens, level / 10, (rx - lx) / 3.0f + lx + 23.0f, y);
    if (m_ones) m_ones->SetPosition((rx - lx) / 2.0f + lx + 23.0f, y);
  }
  if (m_ones) m_ones->SetAnimation(static_cast<uint32_t>(level % 10), 0);
}

void Game9Node::LevelSelector::RefreshArrows(bool canRaise) {
  if (m_left) {
    // At index 0 the left arrow is only hidden; at any other index it is shown and enabled.
    SetShown(m_left, m_index != 0);
    if (m_index != 0) m_left->Enable();
  }
  if (!m_right) return;
  // At the last index the right arrow is hidden and left as it was. Below the last index it is
  // shown, and it is enabled only when canRaise is true.
  SetShown(m_right, m_index != kLastIndex);
  if (m_index == kLastIndex) return;
  if (canRaise) {
    m_right->Enable();
  } else {
    m_right->Disable();
  }
}

void Game9Node::PointsDisplay::Refresh() {
  // Five places hold at most 99999; a longer score keeps its trailing digits.
  int32_t value = m_score < 0 ? 0 : m_score;
  // The loop counts the score's digits, capped at kDigitCount; for example, 305 gives 3, and 0
  // still gives 1.
  int32_t places = 1;
  for (int32_t rest = value / 10; rest > 0 && places < kDigitCount; rest /= 10) ++places;
  // Places run from the ones upward, and any place past the score's length is parked, so there are
  // no leading zeros. For example, 305 shows 5, 0 and 3 and parks the other two.
  for (int32_t place = 0; place < kDigitCount; ++place) {
    SpriteObject* digit = m_digits[static_cast<size_t>(place)];
    if (place < places) {
      ShowDigit(digit, value % 10, kDigitX[static_cast<size_t>(place)], kDigitY);
    } else {
      Park(digit);
    }
    value /= 10;
  }
}
