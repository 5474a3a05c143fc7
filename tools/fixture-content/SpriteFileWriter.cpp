// Writes sprite files: the header, the animation and frame records, the placements and the images, as
// zlib-compressed records from version 7 on and as run-length or raw image sets below it.
#include "fixture-content/SpriteFileWriter.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

#include "fixture-content/ByteAppend.h"

namespace fixture {
namespace {

// Flag bits of animation and frame records. Each frame flag that is set adds its payload to the
// record, in the order PutFrame writes them.
constexpr uint32_t kAnimationAddedDuration = 0x2;
constexpr uint32_t kAnimationOldSkip = 0x8;
constexpr uint32_t kAnimationSkip1 = 0x10;
constexpr uint32_t kAnimationSkip2 = 0x20;
constexpr uint32_t kFrameAddedDuration = 0x4;
constexpr uint32_t kFrameOldValue = 0x8;
constexpr uint32_t kFrameSound = 0x10;
constexpr uint32_t kFramePause = 0x400;
constexpr uint32_t kFrameOldBlocks[] = {0x20, 0x40, 0x80, 0x100};
// Storage flags of an old image set: raw rows or run-length units.
constexpr uint32_t kStoredRaw = 0x200;
constexpr uint32_t kStoredRunLength = 0x400;

void Put8(std::string& out, uint8_t value) {
  out.push_back(static_cast<char>(value));
}

void PutZeros(std::string& out, size_t count) {
  out.append(count, '\0');
}

// A length byte and the characters.
void PutName(std::string& out, const std::string& name) {
  // The length must fit in one byte, so a longer name is refused rather than cut.
  if (name.size() > 255) throw std::invalid_argument("sprite file names are at most 255 bytes");
  Put8(out, static_cast<uint8_t>(name.size()));
  out += name;
}

// One pixel of bytesPerPixel bytes, low byte first.
void PutPixel(std::string& out, uint32_t value, int bytesPerPixel) {
  // The value is truncated to bytesPerPixel bytes: 0xFF112233 at 2 bytes writes 0x33 and then
  // 0x22.
  for (int i = 0; i < bytesPerPixel; ++i) Put8(out, static_cast<uint8_t>(value >> (8 * i)));
}

// Notes where a record ends, when the caller asked for the boundaries.
void Mark(const std::string& out, std::vector<size_t>* ends) {
  // ends is optional. When given, each record's end offset is appended in write order.
  if (ends) ends->push_back(out.size());
}

int BytesPerPixel(const SpriteFileImage& image) {
  // 32 bits give 4 bytes and 16 bits give 2; the bit count is not checked here.
  return static_cast<int>(image.m_bitsPerPixel / 8);
}

std::string Rows(const SpriteFileImage& image) {
  // Refuses a pixel table that does not hold exactly width times height entries, since both
  // encoders step through rows by width.
  if (image.m_pixels.size() != static_cast<size_t>(image.m_width) * static_cast<size_t>(image.m_height)) {
    throw std::invalid_argument("an image needs width x height pixels");
  }
  std::string rows;
  for (uint32_t pixel : image.m_pixels) PutPixel(rows, pixel, BytesPerPixel(image));
  return rows;
}

// Units of one pixel's size: a count below the top bit repeats the next pixel count + 1 times; with the
// top bit, count + 1 literal pixels follow. Each row is encoded on its own.
std::string RunLength(const SpriteFileImage& image) {
  const int bytes = BytesPerPixel(image);
  // topBit is the unit's top bit: 0x8000 for 16-bit pixels and 0x80000000 for 32-bit ones. Runs
  // and literal groups are capped at topBit pixels, so count minus 1 stays below it.
  const uint64_t topBit = uint64_t{1} << (8 * bytes - 1);
  std::string out;
  for (int32_t y = 0; y < image.m_height; ++y) {
    const uint32_t* row = image.m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.m_width);
    int32_t x = 0;
    while (x < image.m_width) {
      int32_t run = 1;
      while (x + run < image.m_width && row[x + run] == row[x] && static_cast<uint64_t>(run) < topBit) ++run;
      if (run > 1) {
        PutPixel(out, static_cast<uint32_t>(run - 1), bytes);
        PutPixel(out, row[x], bytes);
        x += run;
        continue;
      }
      int32_t literal = 1;
      // A literal group stops before two equal neighbours, so they start the next repeat unit. A
      // lone pixel at the row's end joins the group.
      while (x + literal < image.m_width && static_cast<uint64_t>(literal) < topBit &&
             !(x + literal + 1 < image.m_width && row[x + literal] == row[x + literal + 1])) {
        ++literal;
      }
      PutPixel(out, static_cast<uint32_t>(topBit | static_cast<uint64_t>(literal - 1)), bytes);
      for (int32_t i = 0; i < literal; ++i) PutPixel(out, row[x + i], bytes);
      x += literal;
    }
  }
  return out;
}

void PutFrameImage(std::string& out, const SpriteFileImage& image) {
  const std::string rows = Rows(image);
  // compressBound gives room for any input. compress writes a zlib-wrapped stream and sets length
  // to its true size.
  uLongf length = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(length, '\0');
  if (compress(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(rows.data()),
               static_cast<uLong>(rows.size())) != Z_OK) {
    throw std::runtime_error("zlib could not compress an image");
  }
  packed.resize(length);
  // m_corruptStream replaces the stream's first byte, its zlib header byte, with 0x0F before
  // writing.
  if (image.m_corruptStream) packed[0] = '\x0F';
  AppendLE32(out, image.m_bitsPerPixel);
  AppendLE32(out, image.m_redMask);
  AppendLE32(out, image.m_greenMask);
  AppendLE32(out, image.m_blueMask);
  AppendLE32(out, image.m_alphaMask);
  AppendLE32(out, static_cast<uint32_t>(image.m_width));
  AppendLE32(out, static_cast<uint32_t>(image.m_height));
  // The row stride is width times bytes per pixel, with no padding; the field after it is always
  // 1.
  AppendLE32(out, static_cast<uint32_t>(image.m_width * BytesPerPixel(image)));
  AppendLE32(out, 1);
  // m_storedLength, when set, is written in place of the real data length; the data written stays
  // the same.
  AppendLE32(out, image.m_storedLength.value_or(static_cast<uint32_t>(packed.size())));
  out += packed;
}

// A set holding the one image, at its top-left corner.
void PutImageSet(std::string& out, const SpriteFileImage& image) {
  // Only 16 and 32 bits are accepted here, the two depths BytesPerPixel turns into 2 and 4.
  if (image.m_bitsPerPixel != 32 && image.m_bitsPerPixel != 16) {
    throw std::invalid_argument("old sprite files store 16 or 32 bits per pixel");
  }
  const bool raw = image.m_encoding == SpriteFileImage::Encoding::kRaw;
  const std::string data = raw ? Rows(image) : RunLength(image);
  // Width, height and depth are cast to 16 bits and stored twice over, with a count of 1 between
  // the two groups.
  const auto width = static_cast<uint16_t>(image.m_width);
  const auto height = static_cast<uint16_t>(image.m_height);
  const auto bits = static_cast<uint16_t>(image.m_bitsPerPixel);
  AppendLE16(out, width);
  AppendLE16(out, height);
  AppendLE16(out, bits);
  AppendLE16(out, 1);
  AppendLE16(out, width);
  AppendLE16(out, height);
  AppendLE16(out, bits);
  AppendLE16(out, static_cast<uint16_t>(image.m_width * BytesPerPixel(image)));
  AppendLE32(out, image.m_storedLength.value_or(static_cast<uint32_t>(data.size())));
  PutZeros(out, 4);
  // The storage flag names whichever encoding produced data above.
  AppendLE32(out, raw ? kStoredRaw : kStoredRunLength);
  AppendLE16(out, 0);
  AppendLE16(out, 0);
  out += data;
}

void PutFrame(std::string& out, int32_t version, const SpriteFileFrame& frame) {
  // The flags combine m_extraFlags with those implied by the values present. A flag set only
  // through m_extraFlags still writes its payload, using zero or an empty name from value_or.
  uint32_t flags = frame.m_extraFlags;
  if (frame.m_addedDuration) flags |= kFrameAddedDuration;
  if (frame.m_sound) flags |= kFrameSound;
  if (frame.m_pause) flags |= kFramePause;
  if (frame.m_oldValue) flags |= kFrameOldValue;
  AppendLE16(out, static_cast<uint16_t>(frame.m_image));
  AppendLE32(out, flags);
  // The old value is written only below version 5. From version 5 its flag stays in the record but
  // carries no payload.
  if (version < 5 && (flags & kFrameOldValue))
    AppendLE16(out, static_cast<uint16_t>(frame.m_oldValue.value_or(0)));
  if (flags & kFrameAddedDuration) AppendLE16(out, static_cast<uint16_t>(frame.m_addedDuration.value_or(0)));
  if (flags & kFrameSound) PutName(out, frame.m_sound.value_or(""));
  if (version < 7) {
    // Below version 7, each old block flag that is set writes the name "old"; block 0x20 adds two
    // zero bytes after it.
    for (uint32_t block : kFrameOldBlocks) {
      if (!(flags & block)) continue;
      PutName(out, "old");
      if (block == 0x20) PutZeros(out, 2);
    }
  }
  if (flags & kFramePause) {
    const auto pause = frame.m_pause.value_or(std::pair<int16_t, int16_t>(0, 0));
    AppendLE16(out, static_cast<uint16_t>(pause.first));
    AppendLE16(out, static_cast<uint16_t>(pause.second));
  }
}

void PutAnimation(std::string& out, int32_t version, const SpriteFileAnimation& animation,
                  std::vector<size_t>* ends) {
  uint32_t flags = animation.m_extraFlags;
  if (animation.m_addedDuration) flags |= kAnimationAddedDuration;
  AppendLE16(out, static_cast<uint16_t>(
                      animation.m_frameCountField.value_or(static_cast<int16_t>(animation.m_frames.size()))));
  AppendLE32(out, flags);
  if (version < 7 && (flags & kAnimationOldSkip)) PutZeros(out, 2);
  if (flags & kAnimationAddedDuration)
    AppendLE16(out, static_cast<uint16_t>(animation.m_addedDuration.value_or(0)));
  // Play mode exists from version 5. Mode 3 adds the next animation's index, and mode 4 below
  // version 7 adds four zero bytes.
  if (version >= 5) {
    const bool old = version < 7;
    if (old && (flags & kAnimationSkip1)) PutZeros(out, 2);
    if (old && (flags & kAnimationSkip2)) PutZeros(out, 2);
    AppendLE16(out, static_cast<uint16_t>(animation.m_playMode));
    if (animation.m_playMode == 3) {
      AppendLE16(out, static_cast<uint16_t>(animation.m_nextAnimation));
    } else if (old && animation.m_playMode == 4) {
      PutZeros(out, 4);
    }
  }
  PutName(out, animation.m_name);
  // One mark goes after the animation's own record and one after each of its frames.
  Mark(out, ends);
  for (const SpriteFileFrame& frame : animation.m_frames) {
    PutFrame(out, version, frame);
    Mark(out, ends);
  }
}

void PutHeader(std::string& out, const SpriteFile& file) {
  // Below version 7 the header is 22 bytes: magic, version, 8 zero bytes, duration, 2 zero bytes
  // and the animation count. From version 7 it is 12 bytes: magic, version, duration and count.
  out += "QSPR";
  AppendLE32(out, static_cast<uint32_t>(file.m_version));
  if (file.m_version < 7) {
    PutZeros(out, 8);
    AppendLE16(out, static_cast<uint16_t>(file.m_defaultDuration));
    PutZeros(out, 2);
  } else {
    AppendLE16(out, static_cast<uint16_t>(file.m_defaultDuration));
  }
  AppendLE16(out, static_cast<uint16_t>(
                      file.m_animationCountField.value_or(static_cast<int16_t>(file.m_animations.size()))));
}

void PutImageTable(std::string& out, const SpriteFile& file, std::vector<size_t>* ends) {
  const int32_t version = file.m_version;
  AppendLE16(out, static_cast<uint16_t>(
                      file.m_imageCountField.value_or(static_cast<int16_t>(file.m_images.size()))));
  // Placements come first and image data after, both in m_images order, so the i-th placement and
  // the i-th image belong together.
  Mark(out, ends);
  for (const SpriteFileImage& image : file.m_images) {
    // Placements are 16-bit below version 5 and 32-bit from version 5 on. Versions 5 and 6 add
    // placement flags, and bit 0 of those adds 8 zero bytes.
    if (version < 5) {
      AppendLE16(out, static_cast<uint16_t>(image.m_x));
      AppendLE16(out, static_cast<uint16_t>(image.m_y));
    } else {
      AppendLE32(out, static_cast<uint32_t>(image.m_x));
      AppendLE32(out, static_cast<uint32_t>(image.m_y));
      if (version < 7) {
        AppendLE32(out, image.m_placementFlags);
        if (image.m_placementFlags & 1) PutZeros(out, 8);
      }
    }
    Mark(out, ends);
  }
  if (version < 7) {
    // Below version 7 the set count follows 10 zero bytes, and m_setCountField can override it
    // like the other counts.
    PutZeros(out, 10);
    AppendLE16(out, static_cast<uint16_t>(
                        file.m_setCountField.value_or(static_cast<int16_t>(file.m_images.size()))));
    Mark(out, ends);
  }
  for (const SpriteFileImage& image : file.m_images) {
    // From version 7 each image is a zlib record; below version 7 it is an image set.
    if (version >= 7) {
      PutFrameImage(out, image);
    } else {
      PutImageSet(out, image);
    }
    Mark(out, ends);
  }
}

}  // namespace

std::string WriteSpriteFile(const SpriteFile& file, std::vector<size_t>* recordEnds) {
  std::string out;
  PutHeader(out, file);
  // Marks fall after the header, each animation and each frame, the image count, each placement,
  // the old set count and each image.
  Mark(out, recordEnds);
  for (const SpriteFileAnimation& animation : file.m_animations) {
    PutAnimation(out, file.m_version, animation, recordEnds);
  }
  PutImageTable(out, file, recordEnds);
  return out;
}

}  // namespace fixture
