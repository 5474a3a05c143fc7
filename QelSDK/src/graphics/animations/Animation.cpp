// The animation: play, pause and stop, the per-frame tick, and the bookkeeping of its tracks.
#include "graphics/animations/Animation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/WrappingInt.h"
#include "graphics/animations/AnimationTrack.h"
#include "graphics/animations/FrameTrack.h"
#include "graphics/animations/NotifyCodes.h"

namespace Qel {
namespace {

// Positions are whole milliseconds; a speed far from 1 must not carry a value out of their range.
int32_t ToInt32(double value) {
  // NaN has no order, so clamp cannot bound it; it is mapped to 0 first. Example: 3e9 clamps to
  // 2147483647.
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::trunc(std::clamp(value, kLow, kHigh)));
}

// Inside, not on or beyond, every edge.
bool StrictlyInside(const Rect& inner, const Rect& outer) {
  // A rect that touches an edge of outer is not inside it. Removing such a track therefore still
  // counts as a possible change of the union.
  return inner.Left() > outer.Left() && inner.Top() > outer.Top() && inner.Right() < outer.Right() &&
         inner.Bottom() < outer.Bottom();
}

}  // namespace

Animation::Animation(TimeSource* clock, bool useFrameTime) : Temporal(clock, useFrameTime) {}

// Stopping first resets the tracks and sends "stop" while they are still attached.
Animation::~Animation() {
  if (m_playing) Stop();
  RemoveAllTracks();
}

std::vector<Animation::TrackEntry>::iterator Animation::LowerTrack(int32_t id) {
  // The binary search relies on m_tracks being sorted by id. It finds the first entry not below
  // id, so callers must check that first == id.
  return std::lower_bound(m_tracks.begin(), m_tracks.end(), id,
                          [](const TrackEntry& entry, int32_t wanted) { return entry.first < wanted; });
}

std::vector<Animation::TrackEntry>::const_iterator Animation::LowerTrack(int32_t id) const {
  return std::lower_bound(m_tracks.begin(), m_tracks.end(), id,
                          [](const TrackEntry& entry, int32_t wanted) { return entry.first < wanted; });
}

template <typename F>
bool Animation::ForEachTrack(F&& f) {
  LifeGuard::Watch watch(m_life);
  for (auto entry = m_tracks.begin(); entry != m_tracks.end();) {
    const int32_t id = entry->first;
    // Holding a copy of the pointer keeps the track alive through the call, even if the call
    // removes it.
    const std::shared_ptr<AnimationTrack> track = entry->second;
    f(*track);
    if (watch.IsGone()) return false;
    // The call may have added or removed tracks: find the place again by id.
    entry = std::upper_bound(m_tracks.begin(), m_tracks.end(), id,
                             [](int32_t wanted, const TrackEntry& other) { return wanted < other.first; });
  }
  return true;
}

bool Animation::SendBoundsChanged() {
  // The watch is taken before Notify. An observer that releases the animation makes IsGone true,
  // and nothing more of it is touched.
  LifeGuard::Watch watch(m_life);
  m_boundsDirty = true;
  Notify(kNotifyAnimation, kNotifyBoundsChanged, nullptr);
  return !watch.IsGone();
}

void Animation::SetLength(int32_t length) {
  m_length = length;
  int32_t sent = length;
  // Observers get a pointer to a local copy, so writing through it leaves m_length as it was.
  Notify(kNotifyAnimation, kNotifyDurationChanged, &sent);
}

void Animation::Play(int startFrame) {
  // A second Play while playing does not restart or seek; it only resumes a pause.
  if (m_playing) {
    if (m_paused) SetPaused(false);
    return;
  }
  if (m_length <= 0) return;
  m_playing = true;
  m_paused = false;
  m_held = false;
  // With no start time, the first Update takes its clock reading as the start.
  m_hasStartTime = false;
  m_lastTickTime = 0;
  m_pausedTotal = 0;
  // Seeks made before an earlier play that never ticked must not move this one.
  m_startShift = 0;
  LifeGuard::Watch watch(m_life);
  if (!SendBoundsChanged()) return;
  const bool alive = ForEachTrack([startFrame](AnimationTrack& track) {
    // A startFrame of 0 or below leaves frame tracks to Rewind alone. Above 0, frame tracks are
    // reset and moved to that frame before rewinding.
    if (startFrame > 0) {
      if (auto* frames = dynamic_cast<FrameTrack*>(&track)) {
        frames->Reset();
        frames->SeekFrame(startFrame);
      }
    }
    track.Rewind();
  });
  if (!alive) return;
  // The tick is registered only once every track is rewound and the animation has outlived the
  // notifications.
  Periodical::Start();
  Notify(kNotifyAnimation, kNotifyPlay, nullptr);
}

void Animation::Stop() {
  if (!m_playing) return;
  m_playing = false;
  m_paused = false;
  m_held = false;
  // Stop leaves the tick registered. The next Update sees m_playing false, clears the timing and
  // stops the tick itself.
  for (size_t i = 0; i < m_tracks.size(); ++i) m_tracks[i].second->Reset();
  Notify(kNotifyAnimation, kNotifyStop, nullptr);
}

void Animation::SetPaused(bool paused) {
  // An animation held at its end can be neither paused nor resumed.
  if (!m_playing || m_held || m_paused == paused) return;
  m_paused = paused;
  for (size_t i = 0; i < m_tracks.size(); ++i) m_tracks[i].second->SetPaused(paused);
  Notify(kNotifyAnimation, paused ? kNotifyPause : kNotifyUnpause, nullptr);
}

void Animation::SetSpeed(float speed) {
  // Zero, negatives and NaN fail the test and are ignored. This keeps the division by the speed in
  // Update away from zero.
  if (speed > 0.0f) m_speed = speed;
}

void Animation::AddPausedTime(int32_t milliseconds) {
  // Update subtracts this total from the clock, so the position falls back by this many
  // milliseconds.
  m_pausedTotal = WrapAdd(m_pausedTotal, milliseconds);
}

void Animation::ShiftStart(int32_t milliseconds) {
  // Held until the next tick, which adds it to the start time. A positive shift moves the position
  // back.
  m_startShift = WrapAdd(m_startShift, milliseconds);
}

bool Animation::AddTrack(int32_t id, std::shared_ptr<AnimationTrack> track, int layer) {
  // -1 means "not found" to FindTrackId, so it cannot serve as an id. A track object already held
  // cannot be added again, even under another id.
  if (id == -1 || !track || HasTrack(track.get())) return false;
  if (layer < 0) layer = 0;
  LifeGuard::Watch watch(m_life);
  // Adding a track only ever lengthens the animation. If an observer of the length change releases
  // the animation, the track is never listed.
  if (track->GetLength() > m_length) {
    SetLength(track->GetLength());
    if (watch.IsGone()) return true;
  }
  const auto at = LowerTrack(id);
  if (at != m_tracks.end() && at->first == id) {
    // The track it replaces would otherwise go on naming this animation as its owner; it is out of the
    // list before it hears so.
    const std::shared_ptr<AnimationTrack> replaced = std::exchange(at->second, track);
    if (replaced) replaced->DetachFromAnimation();
  } else {
    m_tracks.emplace(at, id, track);
  }
  const auto listed = std::find_if(m_drawOrder.begin(), m_drawOrder.end(),
                                   [id](const std::pair<int, int32_t>& entry) { return entry.second == id; });
  // The entry is relisted only when it is missing or its layer changed. upper_bound places it
  // after the ids already on that layer, so it draws last among them.
  if (listed == m_drawOrder.end() || listed->first != layer) {
    if (listed != m_drawOrder.end()) m_drawOrder.erase(listed);
    const auto after = std::upper_bound(
        m_drawOrder.begin(), m_drawOrder.end(), layer,
        [](int wanted, const std::pair<int, int32_t>& entry) { return wanted < entry.first; });
    m_drawOrder.emplace(after, layer, id);
  }
  // A track still owned by another animation is first removed from it there.
  track->SetAnimation(this);
  OnTrackBoundsChanged(track.get(), Rect());
  return true;
}

bool Animation::RemoveTrack(int32_t id) {
  const auto found = LowerTrack(id);
  if (found == m_tracks.end() || found->first != id) return false;
  // The entry is erased before the track is detached, so the list no longer holds it when the
  // track hears.
  const std::shared_ptr<AnimationTrack> track = std::move(found->second);
  m_tracks.erase(found);
  track->DetachFromAnimation();
  Rect removedBounds;
  track->GetBounds(removedBounds);
  // A track tied for longest counts as longest. Example: with lengths 500 and 500, removing one
  // leaves longestLeft 500, not below 500, so the length stays.
  const bool wasLongest = track->GetLength() >= m_length;
  int32_t longestLeft = 0;
  for (const auto& [otherId, other] : m_tracks) longestLeft = std::max(longestLeft, other->GetLength());

  const auto listed = std::find_if(m_drawOrder.begin(), m_drawOrder.end(),
                                   [id](const std::pair<int, int32_t>& entry) { return entry.second == id; });
  if (listed != m_drawOrder.end()) m_drawOrder.erase(listed);

  LifeGuard::Watch watch(m_life);
  // Stale bounds need no new notice. A track strictly inside the union cannot have formed any of
  // its edges.
  if (!m_boundsDirty && !StrictlyInside(removedBounds, m_bounds)) {
    if (!SendBoundsChanged()) return true;
  }
  if (wasLongest && longestLeft < m_length) SetLength(longestLeft);
  return true;
}

bool Animation::RemoveTrack(AnimationTrack* track) {
  const int32_t id = FindTrackId(track);
  return id != -1 && RemoveTrack(id);
}

void Animation::RemoveAllTracks() {
  // The tracks die only after the notifications, so that nothing they hold goes mid-call.
  const auto tracks = std::move(m_tracks);
  // Clearing the moved-from vector puts it in a known empty state.
  m_tracks.clear();
  m_drawOrder.clear();
  for (const auto& [id, track] : tracks) track->DetachFromAnimation();
  LifeGuard::Watch watch(m_life);
  if (!m_bounds.IsEmpty()) {
    m_bounds.Clear();
    Notify(kNotifyAnimation, kNotifyBoundsChanged, nullptr);
    if (watch.IsGone()) return;
  }
  if (m_length != 0) SetLength(0);
}

AnimationTrack* Animation::FindTrack(int32_t id) const {
  const auto found = LowerTrack(id);
  return found == m_tracks.end() || found->first != id ? nullptr : found->second.get();
}

int32_t Animation::FindTrackId(const AnimationTrack* track) const {
  if (track == nullptr) return -1;
  // The list is sorted by id, not by pointer, so this is a linear scan.
  for (const auto& [id, held] : m_tracks) {
    if (held.get() == track) return id;
  }
  return -1;
}

AnimationTrack* Animation::GetFirstTrack() const {
  return m_tracks.empty() ? nullptr : m_tracks.begin()->second.get();
}

Rect Animation::GetBounds() {
  UpdateBounds();
  return m_bounds;
}

void Animation::UpdateBounds() {
  // The cached union is rebuilt only after a change was reported.
  if (!m_boundsDirty) return;
  m_bounds.Clear();
  for (const auto& [id, track] : m_tracks) {
    Rect bounds;
    track->GetBounds(bounds);
    // Tracks with empty bounds are skipped so they do not widen the union.
    if (!bounds.IsEmpty()) m_bounds |= bounds;
  }
  m_boundsDirty = false;
}

void Animation::Draw(DrawingSurface& surface, const Rect* clip, const Point2& position) {
  if (!m_playing) return;
  for (const auto& [layer, id] : m_drawOrder) {
    // Draw order comes from m_drawOrder; each id is looked up again in m_tracks.
    if (AnimationTrack* track = FindTrack(id)) track->Draw(surface, clip, position);
  }
}

void Animation::OnTrackLengthGrew(AnimationTrack* track, int32_t added) {
  if (added <= 0) return;
  const int32_t length = track->GetLength();
  // The length follows the grown track only when the track was already at least as long as the
  // animation before it grew.
  if (length - added >= m_length) SetLength(length);
}

void Animation::OnTrackBoundsChanged(AnimationTrack* track, const Rect& old) {
  // While the bounds are stale, the next UpdateBounds recomputes them anyway.
  if (m_boundsDirty) return;
  Rect now;
  track->GetBounds(now);
  const Rect& b = m_bounds;
  // The first edge that moved decides: the union can only have changed when that edge bordered it
  // before or lies beyond it now.
  const struct {
    int32_t oldEdge, newEdge;
    bool dirty;
  } edges[] = {
      {old.Left(), now.Left(), old.Left() <= b.Left() || now.Left() < b.Left()},
      {old.Top(), now.Top(), old.Top() <= b.Top() || now.Top() < b.Top()},
      {old.Right(), now.Right(), old.Right() >= b.Right() || now.Right() > b.Right()},
      {old.Bottom(), now.Bottom(), old.Bottom() >= b.Bottom() || now.Bottom() > b.Bottom()},
  };
  // Each edge that moved is tested in turn, and the first dirty one sends the notice. Example:
  // union left 0, track left 10 to 20: neither 10 <= 0 nor 20 < 0 holds, so the next edge is
  // tested.
  for (const auto& edge : edges) {
    if (edge.oldEdge == edge.newEdge) continue;
    if (edge.dirty) {
      SendBoundsChanged();
      return;
    }
  }
}

int Animation::Update() {
  // Not playing: the timing is cleared and the tick unregisters itself, which is how a stopped
  // animation's tick ends.
  if (!m_playing) {
    m_hasStartTime = false;
    m_lastTickTime = 0;
    m_pausedTotal = 0;
    m_startShift = 0;
    Periodical::Stop();
    return 0;
  }
  // A held animation keeps ticking but does nothing until stopped.
  if (m_held) return 0;
  const uint32_t now = GetTime();
  if (!m_hasStartTime) {
    m_startTime = now;
    m_hasStartTime = true;
    // Play left this at 0, so it becomes now; paused time is measured from here.
    m_lastTickTime += now;
  }
  m_startTime += static_cast<uint32_t>(m_startShift);
  m_startShift = 0;
  if (m_paused) {
    // While paused, clock time goes into the paused total so the elapsed time does not grow.
    // Example: last tick 1000, now 1250, so 250 is added.
    m_pausedTotal = WrapAdd(m_pausedTotal, static_cast<int32_t>(now - m_lastTickTime));
    m_lastTickTime = now;
    return 0;
  }

  LifeGuard::Watch watch(m_life);
  // Subtracting in unsigned survives the clock wrapping. Example: start 4294967000, now 200,
  // nothing paused: elapsed is 496.
  const auto elapsed = static_cast<int32_t>(now - static_cast<uint32_t>(m_pausedTotal) - m_startTime);
  // Example: 1000 ms elapsed at speed 1.5 gives position 1500.
  int32_t position = ToInt32(static_cast<double>(elapsed) * m_speed);
  if (position >= m_length) {
    if (m_playMode == kPlayModeLoop) {
      // An animation left without length has nothing to wrap: it stays at its start.
      if (m_length > 0) {
        // Example: length 1000, position 2350, speed 2: wrapped is 2000, the start moves on by
        // 1000 clock ms plus the paused total, and the position becomes 350.
        const int32_t wrapped = position / m_length * m_length;
        // Time spent paused is clock time, not animation time: it is not scaled by the speed.
        m_startTime += static_cast<uint32_t>(m_pausedTotal) +
                       static_cast<uint32_t>(ToInt32(static_cast<double>(wrapped) / m_speed));
        m_pausedTotal = 0;
        position %= m_length;
        Notify(kNotifyAnimation, kNotifyLoop, nullptr);
        if (watch.IsGone()) return 0;
      } else {
        position = 0;
      }
    } else {
      // Other modes stop the position at the length, so the tracks receive their final position.
      position = m_length;
    }
  }
  if (!ForEachTrack([position](AnimationTrack& track) { track.Update(position); })) return 0;
  m_lastTickTime = now;
  // Before the end, or when looping, the tick ends here.
  if (position < m_length || m_playMode == kPlayModeLoop) return 0;

  if (m_playMode == kPlayModeStop) {
    Stop();
    if (watch.IsGone() || !SendBoundsChanged()) return 0;
  } else if (m_playMode == kPlayModeHold) {
    m_held = true;
    Notify(kNotifyAnimation, kNotifyStall, nullptr);
    if (watch.IsGone()) return 0;
  }
  // "ende" follows the "stop" or "stal" notice, and it is sent for unknown modes too.
  Notify(kNotifyAnimation, kNotifyEnd, nullptr);
  return 0;
}

}  // namespace Qel
