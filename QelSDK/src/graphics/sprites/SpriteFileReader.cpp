// The reader of sprite files. Fields are little-endian; 16-bit counts, indices and durations are signed.
#include "graphics/sprites/SpriteFileReader.h"

#include <new>
#include <utility>
#include <vector>

#include "core/LittleEndian.h"
#include "core/ResourceLimits.h"
#include "core/Stream.h"
#include "core/Trace.h"
#include "graphics/images/FrameImage.h"
#include "graphics/images/StoredImageSet.h"
#include "graphics/surfaces/CompressedSurface.h"
#include "graphics/surfaces/ImageCharge.h"

namespace Qel {
namespace {

constexpr uint32_t kAnimationOldSkip = 0x8;
constexpr uint32_t kAnimationAddedDuration = 0x2;
constexpr uint32_t kAnimationSkip1 = 0x10;
constexpr uint32_t kAnimationSkip2 = 0x20;
constexpr int16_t kModeOldSkip = 4;

constexpr uint32_t kFrameOldValue = 0x8;
constexpr uint32_t kFrameAddedDuration = 0x4;
constexpr uint32_t kFrameSound = 0x10;
constexpr uint32_t kFrameOldBlockWithTail = 0x20;
constexpr uint32_t kFrameOldBlocks[] = {0x40, 0x80, 0x100};
constexpr uint32_t kFramePause = 0x400;

constexpr uint32_t kPlacementSkip = 0x1;

// An error a stream keeps that says its data is damaged or cannot be read, not that it ended.
bool IsReadFailure(int error) {
  return error != kStreamErrorNone && error != kStreamErrorEnd && error != kStreamErrorSeek;
}

}  // namespace

bool SpriteFileReader::Fail(std::string failure) {
  m_failure = std::move(failure);
  return false;
}

bool SpriteFileReader::FailInside(const char* what) {
  if (!IsReadFailure(m_stream.TakeError())) return Fail(std::string("the file ends inside ") + what);
  return Fail(std::string("the data is damaged or cannot be read inside ") + what);
}

bool SpriteFileReader::CheckNoReadFailureLeft() {
  if (!IsReadFailure(m_stream.TakeError())) return true;
  return Fail("the data is damaged or cannot be read");
}

bool SpriteFileReader::Read8(uint8_t& out) {
  uint32_t size = 1;
  if (!m_stream.Read(&out, size) || size != 1) return FailInside("a record");
  return true;
}

bool SpriteFileReader::Read16(int16_t& out) {
  uint8_t bytes[2];
  uint32_t size = 2;
  if (!m_stream.Read(bytes, size) || size != 2) return FailInside("a record");
  out = static_cast<int16_t>(ReadLE16(bytes));
  return true;
}

bool SpriteFileReader::Read32(uint32_t& out) {
  uint8_t bytes[4];
  uint32_t size = 4;
  if (!m_stream.Read(bytes, size) || size != 4) return FailInside("a record");
  out = ReadLE32(bytes);
  return true;
}

bool SpriteFileReader::ReadFields(uint8_t* out, uint32_t size) {
  uint32_t got = size;
  if (!m_stream.Read(out, got) || got != size) return FailInside("a record");
  return true;
}

bool SpriteFileReader::ReadCount(int16_t& out, const char* what) {
  if (!Read16(out)) return false;
  if (out < 0) return Fail(std::string("negative ") + what + " count " + std::to_string(out));
  return true;
}

bool SpriteFileReader::ReadName(std::string& out) {
  uint8_t length = 0;
  if (!Read8(length)) return false;
  out.resize(length);
  uint32_t size = length;
  if (length != 0 && (!m_stream.Read(out.data(), size) || size != length)) {
    return FailInside("a name");
  }
  return true;
}

bool SpriteFileReader::Skip(uint32_t count) {
  // A skip past the end is found by the read that always follows one, or by the seek itself.
  if (count != 0 && !m_stream.Seek(static_cast<int32_t>(count), kSeekCurrent)) {
    return FailInside("a record");
  }
  return true;
}

bool SpriteFileReader::Read(SpriteData& out) {
  out = SpriteData();
  m_failure.clear();
  m_frames = 0;
  // Every count and length is bounded before its memory is asked for; memory that cannot be had all
  // the same refuses the file, whose images made so far go with it, and the program goes on.
  try {
    if (!ReadHeader(out)) return false;
    for (size_t i = 0; i < out.m_animations.size(); ++i) {
      if (!ReadAnimation(out.m_animations[i], i, out.m_animations.size())) return false;
    }
    // A stream that finds its data damaged once it has delivered all that was asked (a member whose
    // deflate data goes on past the size it declares), or whose failure a reader of images went past
    // as it would past a file that ends, still holds its error: the file is refused then too.
    return ReadImageTable(out) && CheckNoReadFailureLeft();
  } catch (const std::bad_alloc&) {
    out = SpriteData();
    return Fail("there is not enough memory to read it");
  }
}

bool SpriteFileReader::ReadHeader(SpriteData& out) {
  uint32_t version = 0;
  if (!Skip(4) || !Read32(version)) return false;
  m_version = static_cast<int32_t>(version);
  if (m_version < 7) {
    Trace("loading version %d sprite: you should convert it to 7 or higher\n", m_version);
    if (!Skip(8) || !Read16(out.m_defaultDuration) || !Skip(2)) return false;
  } else if (!Read16(out.m_defaultDuration)) {
    return false;
  }
  int16_t count = 0;
  if (!ReadCount(count, "animation")) return false;
  if (static_cast<uint32_t>(count) > kMaxSpriteAnimations) {
    return Fail(std::to_string(count) + " animations, more than a sprite may hold (" +
                std::to_string(kMaxSpriteAnimations) + ")");
  }
  out.m_animations.resize(static_cast<size_t>(count));
  return true;
}

bool SpriteFileReader::ReadAnimation(SpriteAnimationRecord& out, size_t index, size_t count) {
  int16_t frames = 0;
  if (!ReadCount(frames, "frame") || !Read32(out.m_flags)) return false;
  const bool old = m_version < 7;
  if (old && (out.m_flags & kAnimationOldSkip) && !Skip(2)) return false;
  if ((out.m_flags & kAnimationAddedDuration) && !Read16(out.m_addedDuration)) return false;
  if (m_version >= 5) {
    if (old && (out.m_flags & kAnimationSkip1) && !Skip(2)) return false;
    if (old && (out.m_flags & kAnimationSkip2) && !Skip(2)) return false;
    if (!Read16(out.m_playMode)) return false;
    if (out.m_playMode == SpriteAnimationRecord::kModeChain) {
      if (!Read16(out.m_nextAnimation)) return false;
    } else if (old && out.m_playMode == kModeOldSkip && !Skip(4)) {
      return false;
    }
  }
  // Animations are known by their position: the name is read past and not kept.
  std::string name;
  if (!ReadName(name)) return false;
  m_frames += static_cast<uint32_t>(frames);
  if (m_frames > kMaxSpriteFrames) {
    return Fail("its animations hold more than " + std::to_string(kMaxSpriteFrames) + " frames (animation " +
                std::to_string(index + 1) + " of " + std::to_string(count) + " passes the limit)");
  }
  out.m_frames.resize(static_cast<size_t>(frames));
  for (auto& frame : out.m_frames) {
    if (!ReadFrame(frame)) return false;
  }
  return true;
}

bool SpriteFileReader::ReadFrame(SpriteFrameRecord& out) {
  uint8_t fields[6];
  if (!ReadFields(fields, sizeof fields)) return false;
  out.m_imageNumber = static_cast<int16_t>(ReadLE16(fields));
  out.m_flags = ReadLE32(fields + 2);
  if (m_version < 5 && (out.m_flags & kFrameOldValue) && !Read16(out.m_oldValue)) return false;
  if ((out.m_flags & kFrameAddedDuration) && !Read16(out.m_addedDuration)) return false;
  if ((out.m_flags & kFrameSound) && !ReadName(out.m_soundName)) return false;
  if (m_version < 7) {
    std::string skipped;
    if ((out.m_flags & kFrameOldBlockWithTail) && (!ReadName(skipped) || !Skip(2))) return false;
    for (uint32_t block : kFrameOldBlocks) {
      if ((out.m_flags & block) && !ReadName(skipped)) return false;
    }
  }
  if (out.m_flags & kFramePause) return Read16(out.m_pauseMinimum) && Read16(out.m_pauseMaximum);
  return true;
}

bool SpriteFileReader::ReadImageTable(SpriteData& out) {
  int16_t count = 0;
  if (!ReadCount(count, "image")) return false;
  out.m_images.resize(static_cast<size_t>(count));
  if (!CheckImageNumbers(out)) return false;
  for (auto& image : out.m_images) {
    if (m_version < 5) {
      int16_t x = 0;
      int16_t y = 0;
      if (!Read16(x) || !Read16(y)) return false;
      image.m_offset.Set(x, y);
      continue;
    }
    uint8_t place[8];
    if (!ReadFields(place, sizeof place)) return false;
    image.m_offset.Set(static_cast<int32_t>(ReadLE32(place)), static_cast<int32_t>(ReadLE32(place + 4)));
    if (m_version < 7) {
      uint32_t flags = 0;
      if (!Read32(flags)) return false;
      if ((flags & kPlacementSkip) && !Skip(8)) return false;
    }
  }
  return ReadImages(out);
}

bool SpriteFileReader::FailPastBudget(size_t image, size_t count) {
  return Fail("its images hold more than " + std::to_string(kMaxSpriteImageBytes >> 20) +
              " MiB of pixels (image " + std::to_string(image + 1) + " of " + std::to_string(count) +
              " passes the limit)");
}

bool SpriteFileReader::FailPastDeflateBound(size_t image, size_t count) {
  return Fail("image " + std::to_string(image + 1) + " of " + std::to_string(count) + " has a " +
              kLengthPastDeflateBound + ", so no record after it can be found");
}

bool SpriteFileReader::RefuseForHeldImages(SpriteData& out, size_t image, size_t count, uint64_t after) {
  std::string with;
  if (after > 0) with = " with the " + std::to_string(after) + " bytes of records after it";
  Trace("ERROR: %s refused: %s (image %zu of %zu passes the limit%s): it draws nothing\n", m_label.c_str(),
        HeldImagesPastLimit().c_str(), image + 1, count, with.c_str());
  // Its images made so far are freed with their charges, for the sprites that follow.
  for (auto& record : out.m_images) record.m_surface.reset();
  return true;
}

bool SpriteFileReader::ReadsRecordsFirst() {
  // Kept compressed, the records' data is what their images keep: reading it before making them costs
  // nothing more, and finds either limit before any image is made.
  if (m_keepCompressed) return true;
  const uint32_t position = m_stream.Tell();
  const uint32_t size = m_stream.GetSize();
  if (position == kInvalidStreamValue || size == kInvalidStreamValue || size < position) return false;
  // Inflated at load, the records' data is held beside their rows until they are made: only a file
  // whose bytes could make more than the account has room for is read so. Most are not.
  return !HeldImagesHaveRoomFor(MostFrameImagesCharge(size - position, false));
}

const char* SpriteFileReader::ReadRecords(size_t count, uint64_t& budget, std::vector<FrameImageData>& read,
                                          uint64_t& after) {
  uint64_t charges = 0;
  while (read.size() < count) {
    FrameImageData data;
    const char* why = ReadFrameImageData(m_stream, m_device != nullptr, m_keepCompressed, &budget, &charges,
                                         data, count - read.size() - 1);
    if (!why && (data.refusal == kRowsPastBudget || data.refusal == kPastHeldImages ||
                 data.refusal == kRecordsPastHeldImages)) {
      why = data.refusal;
      after = data.refusal == kRecordsPastHeldImages ? data.afterBytes : 0;
    }
    if (why) return why;
    read.push_back(std::move(data));
  }
  return nullptr;
}

bool SpriteFileReader::ReadImages(SpriteData& out) {
  const size_t count = out.m_images.size();
  // Shared by every image of the file, so that the file as a whole cannot ask for more.
  uint64_t budget = kMaxSpriteImageBytes;
  if (m_version >= 7) {
    std::vector<FrameImageData> read;
    uint64_t after = 0;
    const char* stopped = ReadsRecordsFirst() ? ReadRecords(count, budget, read, after) : nullptr;
    // A file past either limit is refused at the record that passes, before any image is made.
    if (stopped == kRowsPastBudget) return FailPastBudget(read.size(), count);
    if (stopped == kPastHeldImages || stopped == kRecordsPastHeldImages)
      return RefuseForHeldImages(out, read.size(), count, after);
    if (stopped == kLengthPastDeflateBound) return FailPastDeflateBound(read.size(), count);
    for (size_t i = 0; i < count; ++i) {
      const char* why = nullptr;
      std::shared_ptr<DrawingSurface>& surface = out.m_images[i].m_surface;
      bool made = false;
      if (i < read.size()) {
        made = MakeFrameImage(read[i], surface, m_device, &why);
      } else if (stopped) {
        // The record the reading above could not read to its end: it is told, and the records after it
        // are read as they come, the limits met while reading them.
        why = std::exchange(stopped, nullptr);
      } else {
        made = ReadFrameImage(m_version, surface, m_device, m_stream, m_keepCompressed, &why, &budget);
      }
      if (made) {
        if (auto* compressed = dynamic_cast<CompressedSurface*>(surface.get())) {
          compressed->SetName(m_label + ": image " + std::to_string(i + 1));
        }
      } else {
        if (why == kRowsPastBudget) return FailPastBudget(i, count);
        if (why == kLengthPastDeflateBound) return FailPastDeflateBound(i, count);
        // The image table ends the file: nothing after the refused image needs reading.
        if (why == kPastHeldImages) return RefuseForHeldImages(out, i, count);
        Trace("WARN: %s: image %zu could not be read (%s): frames showing it draw nothing\n", m_label.c_str(),
              i + 1, why);
      }
    }
    return true;
  }
  int16_t sets = 0;
  if (!Skip(4) || !Skip(2) || !Skip(2) || !Skip(2) || !Read16(sets)) return false;
  // A negative set count stores no images.
  if (sets < 0) return true;
  if (static_cast<size_t>(sets) > count) {
    return Fail(std::to_string(sets) + " image sets for " + std::to_string(count) + " images");
  }
  for (size_t i = 0; i < static_cast<size_t>(sets); ++i) {
    const char* why = nullptr;
    if (!ReadStoredImageSet(out.m_images[i].m_surface, m_device, m_stream, &why, &budget, m_label)) {
      if (why == kRowsPastBudget) return FailPastBudget(i, static_cast<size_t>(sets));
      if (why == kPastHeldImages) return RefuseForHeldImages(out, i, static_cast<size_t>(sets));
      if (why == kStoredDataPastUse) {
        return Fail("image set " + std::to_string(i + 1) + " of " + std::to_string(sets) + " holds " +
                    kStoredDataPastUse + ", so nothing after it can be found");
      }
      Trace("WARN: %s: image set %zu gave no image: frames showing it draw nothing\n", m_label.c_str(),
            i + 1);
    }
  }
  return true;
}

bool SpriteFileReader::CheckImageNumbers(const SpriteData& data) {
  const auto count = static_cast<int32_t>(data.m_images.size());
  for (size_t a = 0; a < data.m_animations.size(); ++a) {
    for (const auto& frame : data.m_animations[a].m_frames) {
      if (frame.m_imageNumber < 1 || frame.m_imageNumber > count) {
        return Fail("animation " + std::to_string(a) + " shows image " + std::to_string(frame.m_imageNumber) +
                    " of " + std::to_string(count));
      }
    }
  }
  return true;
}

}  // namespace Qel
