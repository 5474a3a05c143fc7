// The sprite: a scene drawable that holds animations under 32-bit ids, shows one at a time and passes
// their notifications on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "core/ByteCharge.h"
#include "graphics/animations/LifeGuard.h"
#include "graphics/animations/Observable.h"
#include "graphics/animations/Observer.h"
#include "graphics/scene/SceneDrawable.h"

namespace Qel {

class Animation;

// Observers hear "sprt" with the event of every animation notification and a pointer to that animation's
// id (kNoAnimation for one the sprite no longer holds). They may release the sprite inside the call.
class Sprite : public SceneDrawable, public Observer, public Observable {
public:
  // Returned for "no animation" by every operation that answers an id.
  static constexpr uint32_t kNoAnimation = 0xFFFFFFFFu;

  Sprite() = default;
  ~Sprite() override;

  // The current animation's current frame, z from 0 to 0; empty without a current animation.
  void ComputeLocalBounds(Box3& out) const override;
  void Accept(ISceneVisitor& visitor) override;
  void Render(DrawingSurface& target, const Box3& source, const Point2& at) override;

  // The first free id of the form "0000".."9999" (bytes in memory order), from the animation count up;
  // kNoAnimation for a null or already held animation, or when every such id is taken.
  virtual uint32_t AddAnimation(std::shared_ptr<Animation> animation);
  virtual bool AddAnimation(uint32_t id, std::shared_ptr<Animation> animation);
  // Room for this many animations in all, so that a sprite built from a file links them in one step.
  void ReserveAnimations(size_t count);
  // The current animation is stopped first. Removing does not end the subscription.
  virtual bool RemoveAnimation(Animation* animation);
  virtual bool RemoveAnimationById(uint32_t id);
  virtual void RemoveAllAnimations();
  virtual uint32_t GetAnimationId(const Animation* animation) const;
  virtual Animation* GetAnimation(uint32_t id) const;
  // Stops the current animation and starts this one at the frame; no effect for one not held.
  virtual void PlayAnimation(Animation* animation, int startFrame);
  virtual void PlayAnimation(uint32_t id, int startFrame);
  virtual Animation* GetCurrentAnimation() const { return m_currentAnimation; }
  virtual uint32_t GetCurrentAnimationId() const { return m_currentId; }
  virtual void StopAnimation();
  virtual int GetAnimationCount() const { return static_cast<int>(m_animations.size()); }
  // When the animation of id ends, the one of nextId is played from its first frame.
  virtual void SetNextAnimation(uint32_t id, uint32_t nextId);
  virtual bool ClearNextAnimation(uint32_t id);

  void OnNotify(Observable* subject, uint32_t sender, uint32_t event, void* data) override;

  // Keeps what building its animations was charged, beside any earlier charge, until the sprite goes.
  void KeepCharge(ByteCharge charge) { m_charge.Join(std::move(charge)); }
  uint64_t GetChargedBytes() const { return m_charge.GetBytes(); }

private:
  using AnimationMap = std::map<uint32_t, std::shared_ptr<Animation>>;

  AnimationMap::const_iterator Find(const Animation* animation) const;
  // Holds the animation under the id, both free, and observes it.
  void Hold(uint32_t id, std::shared_ptr<Animation> animation);
  // The entry of the held animation that is this subject; the end for any other subject.
  AnimationMap::const_iterator FindSubject(const Observable* subject) const;
  void Play(uint32_t id, std::shared_ptr<Animation> animation, int startFrame);
  // Stops the current animation first; false when the sprite went away meanwhile.
  bool Remove(AnimationMap::const_iterator entry);
  void ForgetCurrent();

  // Given back once everything else of the sprite has gone.
  ByteCharge m_charge;
  // Not owning: always the animation the map holds under m_currentId, or null (with kNoAnimation).
  Animation* m_currentAnimation = nullptr;
  uint32_t m_currentId = kNoAnimation;
  // Counts the changes to the map and the plays, so that a call that has heard observers can tell
  // whether they changed either, without a lookup.
  uint32_t m_heldChanges = 0;
  uint32_t m_plays = 0;
  AnimationMap m_animations;
  // The id of every animation the map holds: each add asks whether the animation is held already, and
  // a walk of the map for it would make a sprite of thousands of animations cost their square to build.
  std::unordered_map<const Animation*, uint32_t> m_ids;
  std::map<uint32_t, uint32_t> m_nextAnimations;
  LifeGuard m_life;
};

}  // namespace Qel
