// Builds a sprite's animations, frame tracks and frame events from sprite-file records.
#include "graphics/sprites/SpriteBuilder.h"

#include <cstdint>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/ByteAccount.h"
#include "core/ByteCharge.h"
#include "core/ResourceAddress.h"
#include "core/ResourceLimits.h"

#include "graphics/animations/Animation.h"
#include "graphics/animations/FramePauseEvent.h"
#include "graphics/animations/FrameSoundEvent.h"
#include "graphics/animations/FrameSoundTriggerEvent.h"
#include "graphics/animations/FrameTrack.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteBuildSite.h"
#include "graphics/sprites/SpriteData.h"
#include "sound/Sound.h"

namespace Qel {
namespace {

constexpr uint32_t kAnimationAddedDuration = 0x2;
constexpr uint32_t kFrameAddedDuration = 0x4;

constinit ByteAccount gBuiltSprites{kMaxBuiltSpriteBytes};

// A name of a word in square brackets names a trigger.
bool IsTrigger(const std::string& soundName) {
  return soundName.size() > 2 && soundName.front() == '[' && soundName.back() == ']';
}

// The word of a trigger, else empty.
std::string TriggerName(const std::string& soundName) {
  return IsTrigger(soundName) ? soundName.substr(1, soundName.size() - 2) : std::string();
}

int32_t FrameDuration(const SpriteData& data, const SpriteAnimationRecord& animation,
                      const SpriteFrameRecord& frame) {
  int32_t duration = data.m_defaultDuration;
  if (animation.m_flags & kAnimationAddedDuration) duration += animation.m_addedDuration;
  if (frame.m_flags & kFrameAddedDuration) duration += frame.m_addedDuration;
  return duration;
}

// The sounds of one build by name hash: frames of one sprite that name the same sound share one sound
// object, while another sprite of the same resource gets sounds of its own.
using BuildSounds = std::unordered_map<uint32_t, std::shared_ptr<Sound>>;

std::shared_ptr<Sound> SoundOfBuild(const std::string& name, BuildSounds& sounds) {
  std::shared_ptr<Sound>& sound = sounds[NameHash(name.c_str())];
  if (!sound) sound = std::make_shared<Sound>(name, /*streamed=*/false, /*channel=*/-1);
  return sound;
}

// What a build holds for each part it makes: the part's objects, the shared counts and the links that
// hold them, and the allocator's bytes beside each block, as measured on the release build and rounded
// up. A sprite holds 500 bytes, an animation and its frame track 600, a frame 52, a pause or a sound
// event 110, a sound object of the build (without its wave) 250.
constexpr uint64_t kSpriteBytes = 512;
constexpr uint64_t kAnimationBytes = 640;
constexpr uint64_t kFrameBytes = 64;
constexpr uint64_t kEventBytes = 128;
constexpr uint64_t kSoundBytes = 256;
// A name longer than this is held in a block of its own, by a trigger event or a sound.
constexpr size_t kShortName = 15;
static_assert(sizeof(Animation) + sizeof(FrameTrack) < kAnimationBytes &&
              sizeof(FrameTrack::FrameRecord) + sizeof(int32_t) < kFrameBytes &&
              sizeof(FramePauseEvent) < kEventBytes && sizeof(Sound) < kSoundBytes);

// What a build of the data makes, counted before anything is made.
struct BuildParts {
  uint64_t animations = 0;
  uint64_t frames = 0;
  uint64_t events = 0;
  uint64_t bytes = 0;
};

BuildParts PartsOf(const SpriteData& data) {
  BuildParts parts;
  parts.animations = data.m_animations.size();
  uint64_t names = 0;
  // By name hash, as the build shares its sounds.
  std::unordered_set<uint32_t> sounds;
  for (const SpriteAnimationRecord& record : data.m_animations) {
    parts.frames += record.m_frames.size();
    for (const SpriteFrameRecord& frame : record.m_frames) {
      const std::string& name = frame.m_soundName;
      parts.events += (name.empty() ? 0 : 1) + (frame.m_pauseMaximum > frame.m_pauseMinimum ? 1 : 0);
      if (name.empty()) continue;
      const uint64_t nameBytes = name.size() > kShortName ? name.size() + 1 : 0;
      if (IsTrigger(name)) {
        names += nameBytes;
      } else if (sounds.insert(NameHash(name.c_str())).second) {
        names += kSoundBytes + nameBytes;
      }
    }
  }
  parts.bytes = kSpriteBytes + parts.animations * kAnimationBytes + parts.frames * kFrameBytes +
                parts.events * kEventBytes + names;
  return parts;
}

// "N MiB" when it is whole, else kibibytes rounded up.
std::string SizeText(uint64_t bytes) {
  if (bytes % (uint64_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string((bytes + 1023) / 1024) + " KiB";
}

std::string CountText(uint64_t count, const char* what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

std::string PastBuiltLimit(const BuildParts& parts) {
  const std::string site = SpriteBuildSite::Describe();
  return "building it" + (site.empty() ? std::string() : " for " + site) +
         " would take the sprites built together past " + SizeText(gBuiltSprites.GetLimit()) + " (its " +
         CountText(parts.animations, "animation") + ", " + CountText(parts.frames, "frame") + " and " +
         CountText(parts.events, "frame event") + " take " + SizeText(parts.bytes) + "; " +
         SizeText(gBuiltSprites.GetHeld()) + " are built)";
}

FrameTrack::FrameRecord MakeFrame(const SpriteData& data, const SpriteFrameRecord& frame, FrameTrack& track,
                                  BuildSounds& sounds) {
  FrameTrack::FrameRecord record;
  // The reader has checked every image number against the table.
  const SpriteImageRecord& image = data.m_images.at(static_cast<size_t>(frame.m_imageNumber - 1));
  record.m_image = image.m_surface;
  record.m_offset = image.m_offset;
  const std::string trigger = TriggerName(frame.m_soundName);
  if (!trigger.empty()) {
    record.m_events.push_back(std::make_shared<FrameSoundTriggerEvent>(trigger));
  } else if (!frame.m_soundName.empty()) {
    record.m_events.push_back(std::make_shared<FrameSoundEvent>(SoundOfBuild(frame.m_soundName, sounds)));
  }
  // After the sound, so that a pausing frame still sounds at the start of its pause.
  if (frame.m_pauseMaximum > frame.m_pauseMinimum) {
    record.m_events.push_back(
        std::make_shared<FramePauseEvent>(&track, frame.m_pauseMinimum, frame.m_pauseMaximum));
  }
  return record;
}

int PlayModeOf(const SpriteAnimationRecord& record) {
  switch (record.m_playMode) {
    case SpriteAnimationRecord::kModeStop:
    case SpriteAnimationRecord::kModeChain:
      return Animation::kPlayModeStop;
    case SpriteAnimationRecord::kModeHold:
      return Animation::kPlayModeHold;
    default:
      return Animation::kPlayModeLoop;
  }
}

}  // namespace

std::shared_ptr<Sprite> BuildSprite(const SpriteData& data, int layer, TimeSource* clock, bool useFrameTime,
                                    std::shared_ptr<Sprite> into) {
  std::shared_ptr<Sprite> sprite = into ? std::move(into) : std::make_shared<Sprite>();
  sprite->ReserveAnimations(data.m_animations.size());
  BuildSounds sounds;
  for (size_t i = 0; i < data.m_animations.size(); ++i) {
    const SpriteAnimationRecord& record = data.m_animations[i];
    auto animation = std::make_shared<Animation>(clock, useFrameTime);
    auto track = std::make_shared<FrameTrack>();
    track->ReserveFrames(static_cast<int>(record.m_frames.size()));
    for (const SpriteFrameRecord& frame : record.m_frames) {
      track->AddFrame(-1, FrameDuration(data, record, frame), MakeFrame(data, frame, *track, sounds));
    }
    animation->AddTrack(0, std::move(track), layer);
    const auto id = static_cast<uint32_t>(i);
    if (record.m_playMode == SpriteAnimationRecord::kModeChain) {
      // Sign-extended: a negative index names no animation.
      sprite->SetNextAnimation(id, static_cast<uint32_t>(static_cast<int32_t>(record.m_nextAnimation)));
    }
    animation->SetPlayMode(PlayModeOf(record));
    sprite->AddAnimation(id, std::move(animation));
  }
  return sprite;
}

std::shared_ptr<Sprite> TryBuildSprite(const SpriteData& data, int layer, TimeSource* clock,
                                       bool useFrameTime, std::shared_ptr<Sprite> into, SpriteData* dataOut,
                                       std::string& why) {
  try {
    const BuildParts parts = PartsOf(data);
    ByteCharge charge(gBuiltSprites);
    if (!charge.Take(parts.bytes)) {
      why = PastBuiltLimit(parts);
      return nullptr;
    }
    std::shared_ptr<Sprite> sprite = BuildSprite(data, layer, clock, useFrameTime, std::move(into));
    sprite->KeepCharge(std::move(charge));
    if (dataOut) *dataOut = data;
    return sprite;
  } catch (const std::bad_alloc&) {
    why = "there is not enough memory to build it";
    return nullptr;
  }
}

ByteAccount& BuiltSpriteAccount() {
  return gBuiltSprites;
}

}  // namespace Qel
