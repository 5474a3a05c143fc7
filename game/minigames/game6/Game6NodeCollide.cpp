// The swim game's collision test of each play step: the hoops first, then what each item near the
// fish does when it touches it, and the twins of the items that panels 1 and 13 share.
#include <cstdint>

#include "framework/app/GameClock.h"
#include "framework/clickables/NPC.h"
#include "framework/sound/GameSound.h"
#include "game6/Game6Hoop.h"
#include "game6/Game6Hud.h"
#include "game6/Game6Items.h"
#include "game6/Game6Node.h"
#include "game6/Game6Pilo.h"
#include "platform/win/kernel/Random.h"

namespace {

using Fish = Game6Node::Game6Pilo;
using Item = Game6Node::Game6Item;

// Only what lies this far behind and ahead of the fish is tested.
constexpr int32_t kBehind = 300;
// Only things whose x lies from 300 behind to 800 ahead of the probe point p are tested; for a
// fish at x 1000, p is 1100, so the window runs from 800 to 1900.
constexpr int32_t kAhead = 800;
// The depth the fish takes when it enters a hoop from below or is bounced off a hoop top; the
// no-hit branch of the hoop loop treats this depth as still being inside the hoop it remembered.
constexpr int32_t kFrontDepth = 10;
// Animation ids that mark a picked-up scallop or orange/blue collectible; TouchItem checks them so
// an item that is still touched in later steps scores only once.
constexpr uint32_t kScallopTaken = 3;
constexpr uint32_t kCollectibleTaken = 1;
// The once-a-visit comments.
constexpr int32_t kCollectibleComment = 0;
// Indices into m_commentSpoken; SayComment sets the flag once the line is spoken, so each comment
// is heard at most once while its flag stays set.
constexpr int32_t kWatchComment = 1;
constexpr int32_t kShieldComment = 2;
constexpr int32_t kFinComment = 3;
// The panels that show the same stretch of seabed.
constexpr int32_t kFirstLoopPanel = 1;
// RemoveTwinOf pairs an item in this panel with the one at the same x, y and kind in the first
// panel, and the reverse.
constexpr int32_t kLastLoopPanel = 13;

}  // namespace

// Returns true only when the shield is on and a hoop is hit on its top; that hit stops the hoop
// loop, but items are still tested in the same step.
bool Game6Node::CheckCollisions() {
  if (!m_fish) return false;
  const int32_t now = GameTimeNow();
  // The probe point sits 100 ahead of the fish's x, and the test window in both loops is measured
  // from it.
  const auto p = static_cast<int32_t>(m_fish->GetX() + 100.0f);
  bool shieldedOnTop = false;
  // Once the last scallop is taken the level is won; what is tested after it in the same step still
  // scores but no longer knocks, holds or lifts the fish.
  auto won = [this] { return m_state == LEVEL_WON; };

  // While the fish blinks, no hoop is tested at all; items still are.
  for (int32_t i = 0; i < static_cast<int32_t>(m_hoops.size()) && !m_fish->IsBlinking(); ++i) {
    CHoop* hoop = m_hoops[static_cast<size_t>(i)];
    if (!hoop) continue;
    const int32_t x = hoop->GetPosition().X();
    if (x < p - kBehind || x > p + kAhead) continue;
    const int32_t side = hoop->HitSide(*m_fish);
    // A shielded top hit is only reported to the caller, with no bounce, sound or change of state.
    if (side == CHoop::kHitTop) {
      if (IsShieldOn()) {
        shieldedOnTop = true;
        break;
      }
      // After the win, a top hit neither bounces nor anchors the fish; the loop goes on to the
      // other hoops.
      if (won()) continue;
      Ambient* top = hoop->GetPart(CHoop::kTop);
      m_fish->SetZ(kFrontDepth);
      // Clearing the remembered hoop stops the no-hit branch from later dropping the fish to depth
      // 2 for this hoop.
      m_lastHoop = -1;
      PlayOnce(m_hoopHitSound);
      AnchorFishTo(top);
      // The fish bounces back when it is left of the top's x plus 40 and keeps the front depth;
      // otherwise it goes forward at depth 1. For example, with the top at 500 and the fish at
      // 530, 540 > 530, so the fish bounces back.
      if (top->GetX() + 40.0f > m_fish->GetX()) {
        m_fish->SetZ(kFrontDepth);
        m_state = BOUNCED_BACK;
      } else {
        m_fish->SetZ(1);
        m_state = BOUNCED_FORWARD;
      }
      // Speech and the animation 3 of m_tovin change only when speaker 0 is silent, so a line in
      // progress is not cut off.
      if (!IsSpeakerTalking(0)) {
        StopSpeech();
        if (m_tovin) m_tovin->SetAnimation(3, 0);
      }
    } else if (side == CHoop::kHitBottom) {
      // Only the first bottom contact is acted on: once the fish is at the front depth, later
      // steps inside the same hoop leave m_lastHoop alone.
      if (m_fish->GetZ() != kFrontDepth) {
        m_fish->SetZ(kFrontDepth);
        m_lastHoop = i;
      }
    } else if (side == CHoop::kHitRight) {
      // A right-side touch claims this hoop only if no hoop is remembered yet.
      if (m_lastHoop == -1) m_lastHoop = i;
    } else if (m_lastHoop == i) {
      if (m_fish->GetZ() == kFrontDepth && !IsShieldOn() && !m_fish->IsBlinking()) m_fish->SetZ(2);
      m_lastHoop = -1;
    }
  }

  for (int32_t i = 0; i < static_cast<int32_t>(m_items.size()); ++i) {
    Game6Item* item = m_items[static_cast<size_t>(i)];
    if (!item) continue;
    // Slot i of m_items always matches record i of the current level, because DeleteItem nulls a
    // slot instead of erasing it.
    const ItemRecord record = ItemRecordOf(m_itemLevel, i);
    const int32_t x = kPanelWidth * record.panel + record.x;
    if (x < p - kBehind || x > p + kAhead) continue;
    if (Collides(item, m_fish)) {
      TouchItem(i, record, now);
    } else if (i == m_currentBubbleWall) {
      m_fish->SetAnimation(m_fish->IsFacingBack() ? Fish::kSetB : Fish::kStraight, 0);
      m_currentBubbleWall = -1;
      StopIfPlaying(m_bubbleWallSound);
      AnchorFishToCamera();
    } else if (i == m_heldKelp) {
      m_heldKelp = -1;
      m_fish->SetZ(kFrontDepth);
      m_fish->Blink(2000);
      if (auto* kelp = dynamic_cast<Game6Kelp*>(item)) kelp->ShowAnimation(0);
    }
  }
  return shieldedOnTop;
}

// If speaker 0 is busy, the flag stays clear, so the comment can still be said on a later touch.
void Game6Node::SayComment(int32_t comment, const char* line, uint32_t number) {
  if (comment < 0 || comment >= kCommentCount || m_commentSpoken[static_cast<size_t>(comment)]) return;
  if (IsSpeakerTalking(0)) return;
  StopSpeech();
  QueueLine(0, line, number);
  StartSpeech(0, false, true);
  m_commentSpoken[static_cast<size_t>(comment)] = true;
}

// Unlike SayComment, this cuts off any current speech and keeps no record of what was said.
void Game6Node::SayLine(const char* line, uint32_t number) {
  StopSpeech();
  QueueLine(0, line, number);
  StartSpeech(0, false, true);
}

// Only items in the two look-alike panels have a twin; for items in any other panel, nothing is
// removed.
void Game6Node::RemoveTwinOf(const ItemRecord& record) {
  if (record.panel == kFirstLoopPanel) RemoveTwinAtEnd(record.x, record.y, record.kind);
  if (record.panel == kLastLoopPanel) RemoveTwinAtStart(record.x, record.y, record.kind);
}

// The slot is set to null rather than erased, so the indices of the other items still match their
// records; a kelp's front sprite is removed from the scene along with it.
void Game6Node::DeleteItem(int32_t index) {
  Game6Item*& item = m_items[static_cast<size_t>(index)];
  if (!item) return;
  if (auto* kelp = dynamic_cast<Game6Kelp*>(item)) RemoveObject(kelp->GetFront());
  RemoveObject(item);
  delete item;
  item = nullptr;
}

// Every kind ignores touches while the fish blinks. The hindrances (obstacles, kelp, spouts and
// bubble walls) also do nothing while the shield is on or after the win.
void Game6Node::TouchItem(int32_t i, const ItemRecord& record, int32_t now) {
  Game6Item* item = m_items[static_cast<size_t>(i)];
  const int32_t kind = record.kind;
  const bool blinking = m_fish->IsBlinking();
  const bool shield = IsShieldOn();
  const bool won = m_state == LEVEL_WON;
  if (kind == Item::kScallop) {
    if (blinking || item->GetAnimationId() == kScallopTaken) return;
    m_levelScore += 100;
    ShowScore();
    ++m_scallopsTaken;
    // The HUD shows the scallops still to find, not the number taken.
    if (m_hud) m_hud->SetScallops(m_scallopTotal - m_scallopsTaken);
    PlayOnce(m_clamSounds[static_cast<size_t>(plat::win::rand() % kClamSoundCount)]);
    item->SetAnimation(kScallopTaken, 0);
    RemoveTwinOf(record);
    // Reaching the total wins at once, and the random chatter below is skipped for the winning
    // scallop.
    if (m_scallopsTaken >= m_scallopTotal) {
      m_state = LEVEL_WON;
    } else if (!IsSpeakerTalking(0) && plat::win::rand() % 5 == 0) {
      bool anyClear = false;
      for (const bool spoken : m_commentSpoken) anyClear = anyClear || !spoken;
      if (anyClear) {
        static constexpr const char* kLines[] = {"4250", "4260", "4270", "4300"};
        static constexpr uint32_t kNumbers[] = {4250, 4260, 4270, 4300};
        const int32_t pick = plat::win::rand() % 4;
        SayLine(kLines[pick], kNumbers[pick]);
      }
    }
  } else if (kind == Item::kOrange || kind == Item::kBlue) {
    if (blinking || item->GetAnimationId() == kCollectibleTaken) return;
    const bool orange = kind == Item::kOrange;
    // An orange piece scores 25 and a blue one scores 50; both share the once-a-visit collectible
    // comment, with a different line for each colour.
    m_levelScore += orange ? 25 : 50;
    PlayOnce(m_itemPickedUpSound, 1.0f);
    item->SetAnimation(kCollectibleTaken, 0);
    SayComment(kCollectibleComment, orange ? "3881" : "3838", orange ? 3881 : 3838);
    ShowScore();
    RemoveTwinOf(record);
  } else if (kind == Item::kShield) {
    if (blinking) return;
    RemoveTwinOf(record);
    DeleteItem(i);
    PlayOnce(m_shieldPickedUpSound, 1.0f);
    SayComment(kShieldComment, "3840", 3840);
    m_fish->SetZ(kFrontDepth);
    if (m_shieldBubble) m_shieldBubble->SetAnimation(0, 0);
    // The shield runs for 4000 from the current game time. Putting the fish at the front depth
    // here matches the depth that hoop tops leave it at.
    m_shieldUntil = now + 4000;
  } else if (kind == Item::kWatch) {
    if (blinking) return;
    RemoveTwinOf(record);
    DeleteItem(i);
    // A watch gives back one clock segment, capped at kSegmentCount. The HUD shows the segments
    // used, so if m_ticksLeft goes from kSegmentCount-1 to kSegmentCount, the clock shows 0.
    if (m_ticksLeft < kSegmentCount) {
      StopIfPlaying(m_timerSound);
      ++m_ticksLeft;
      if (m_hud) m_hud->SetClock(kSegmentCount - m_ticksLeft);
    }
    SayComment(kWatchComment, "3839", 3839);
    PlayOnce(m_timerSound, 1.0f);
  } else if (kind == Item::kFin) {
    if (blinking) return;
    // The fin doubles the speed factor for 8000 from now.
    m_speedFactor = 2;
    m_finUntil = now + 8000;
    RemoveTwinOf(record);
    DeleteItem(i);
    SayComment(kFinComment, "3841", 3841);
    PlayOnce(m_itemPickedUpSound, 1.0f);
  } else if (Item::IsObstacle(kind)) {
    if (blinking || shield || won) return;
    PlayOnce(m_hoopHitSound);
    AnchorFishTo(item);
    // The fish bounces back if the obstacle lies ahead of it, and forward otherwise.
    m_state = item->GetX() > m_fish->GetX() ? BOUNCED_BACK : BOUNCED_FORWARD;
    if (!IsSpeakerTalking(0)) {
      StopSpeech();
      if (m_tovin) m_tovin->SetAnimation(3, 0);
    }
  } else if (kind == Item::kKelp) {
    // While one kelp holds the fish, touches on any other kelp are ignored.
    if (blinking || shield || won || m_heldKelp != -1) return;
    m_fish->SetAnimation(m_fish->IsFacingBack() ? Fish::kInKelp + Fish::kSetB : Fish::kInKelp, 0);
    if (auto* kelp = dynamic_cast<Game6Kelp*>(item)) kelp->ShowAnimation(1);
    PlayOnce(m_kelpHitSound);
    AnchorFishTo(item);
    m_state = KELP;
    m_heldKelp = i;
    if (!IsSpeakerTalking(0)) {
      StopSpeech();
      if (m_tovin) m_tovin->SetAnimation(1, 0);
    }
  } else if (Item::IsSpout(kind)) {
    auto* spout = dynamic_cast<Game6WaterSpout*>(item);
    // A spout acts only while it sprays; a spout item that is not a Game6WaterSpout is never acted
    // on.
    if (blinking || shield || won || !spout || !spout->IsSpraying()) return;
    AnchorFishTo(item);
    m_state = Item::IsGroundSpout(kind) ? GROUND_SPOUT : CEILING_SPOUT;
    if (!IsSpeakerTalking(0) && plat::win::rand() % 2 == 0) {
      const bool first = plat::win::rand() % 2 == 0;
      SayLine(first ? "4230" : "4390", first ? 4230 : 4390);
    }
  } else if (Item::IsBubbleWall(kind)) {
    // Repeated touches of the wall the fish is already in are ignored, so its animation and sound
    // are not restarted each step.
    if (blinking || shield || won || i == m_currentBubbleWall) return;
    m_fish->SetAnimation(m_fish->IsFacingBack() ? Fish::kInBubbleWall + Fish::kSetB : Fish::kInBubbleWall, 0);
    AnchorFishTo(item);
    m_currentBubbleWall = i;
    if (!IsSpeakerTalking(0) && plat::win::rand() % 2 == 0) {
      const bool first = plat::win::rand() % 2 == 0;
      SayLine(first ? "3880" : "4230", first ? 3880 : 4230);
    }
    if (m_bubbleWallSound) m_bubbleWallSound->Play(true, true);
    // The fish is removed from any hoop it was passing through, so leaving that hoop later does
    // not reset its depth.
    m_lastHoop = -1;
  }
}

void Game6Node::RemoveTwinAtEnd(int32_t x, int32_t y, int32_t kind) {
  RemoveTwinIn(kLastLoopPanel, x, y, kind);
}

void Game6Node::RemoveTwinAtStart(int32_t x, int32_t y, int32_t kind) {
  RemoveTwinIn(kFirstLoopPanel, x, y, kind);
}

// Only the first live match is deleted; slots already emptied are skipped.
void Game6Node::RemoveTwinIn(int32_t panel, int32_t x, int32_t y, int32_t kind) {
  for (int32_t i = 0; i < static_cast<int32_t>(m_items.size()); ++i) {
    const ItemRecord record = ItemRecordOf(m_itemLevel, i);
    if (m_items[static_cast<size_t>(i)] && record.panel == panel && record.x == x && record.y == y &&
        record.kind == kind) {
      DeleteItem(i);
      return;
    }
  }
}
