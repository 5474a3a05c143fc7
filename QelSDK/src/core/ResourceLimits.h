// The largest resource of each kind that is read whole: far above any real one, and checked against
// the size a file or an archive member declares before anything is allocated or inflated.
#pragma once

#include <cstdint>

#include "core/ResourceAddress.h"

namespace Qel {

// Object files, text data, caption files and the string table run to a few kilobytes; a text far
// larger is damage or mischief, and its readers cost time in proportion to its lines.
inline constexpr uint32_t kMaxTextResourceSize = 8u << 20;
// Any other resource loaded whole into memory.
inline constexpr uint32_t kMaxWholeResourceSize = 128u << 20;
// The rows all images of one sprite file declare, inflated or decoded: each image is bounded on its
// own, but compressed and run-length images declare far more pixels than their bytes, so a file of a
// few megabytes could otherwise ask for gigabytes. The largest sprites hold a few dozen full-screen
// frames (under 40 MiB); this is 140 frames of 800 x 600 at 32 bits.
inline constexpr uint64_t kMaxSpriteImageBytes = uint64_t{256} << 20;
// The bytes all sprite images the program keeps may hold together: rows once decoded, compressed
// bytes while kept so. Each file within the limit above, a screen of a few such files would still
// take gigabytes. The largest screen, the hub, holds some 30 MiB; a screen's images are freed before
// the next screen loads its own.
inline constexpr uint64_t kMaxHeldImageBytes = uint64_t{256} << 20;

// The animations and frame records of one sprite file. Its counts are otherwise bounded only by its
// bytes, and an archive member's bytes by its inflated size: 512 animations of 32767 frames of six
// bytes each come from an archive of 149 KB and ask for gigabytes of records. The largest sprites hold
// a few dozen animations of a few dozen frames, a few thousand records at most; a record takes under
// 50 bytes, and at most 256 more for its sound's name, so these hold one file's records to a few MB.
inline constexpr uint32_t kMaxSpriteAnimations = 4096;
inline constexpr uint32_t kMaxSpriteFrames = 16384;
// The bytes that all sprites built from files hold together: their animations, frames and frame
// events, which every build makes anew from its file's records (the images are shared, and held
// within the limit above). Each file within the counts above, an object file of thousands of headers
// naming one file of thousands of frames builds gigabytes. The hub, the largest screen, builds a few
// hundred sprites of tens of frames, 1 to 2 MiB (the generated content's busiest screen under half of
// that); a screen's sprites are freed before the next screen builds its own, and at this figure a
// screen that reaches it is built in a fraction of a second.
inline constexpr uint64_t kMaxBuiltSpriteBytes = uint64_t{64} << 20;

inline constexpr uint32_t MaxWholeResourceSize(uint32_t type) {
  return type == kTypeText ? kMaxTextResourceSize : kMaxWholeResourceSize;
}

// The largest archive member of each kind handed out as a stream, checked against the size it
// declares when it is opened. A stream's reader bounds what it reads by the bytes left, and a member
// inflates to as much as a thousand times its archive bytes: a few hundred kilobytes of archive
// would otherwise hand a reader a gigabyte to read and hold.
// A sprite file holds the rows of its images (bounded together above, stored or compressed) and
// tables and palettes of a few megabytes; the largest real one is under 40 MiB.
inline constexpr uint32_t kMaxSpriteFileSize = 320u << 20;
// A lip-sync track holds a byte for each entry of a spoken line: a few kilobytes. Its reader caps
// the entries within this.
inline constexpr uint32_t kMaxLipSyncTrackSize = 1u << 20;
// Sounds and movies are opened by their path, not streamed from archives; a long piece of music
// runs to some 10 MiB a minute, so this is over an hour and a half of it.
inline constexpr uint32_t kMaxStreamedMediaSize = 1u << 30;

// Kinds read whole are streamed no larger than they load.
inline constexpr uint32_t MaxStreamedResourceSize(uint32_t type) {
  switch (type) {
    case kTypeSprite:
      return kMaxSpriteFileSize;
    case kTypeLipSync:
      return kMaxLipSyncTrackSize;
    case kTypeWave:
    case kTypeMovie:
      return kMaxStreamedMediaSize;
    default:
      return MaxWholeResourceSize(type);
  }
}

}  // namespace Qel
