// The reader of sprite files, every version: header, animation and frame records, the image table.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "graphics/sprites/SpriteData.h"

namespace Qel {

class DisplayDevice;
class Stream;

class SpriteFileReader {
public:
  // The stream is read from its position; it and the device are not owned. What names the file in
  // the warnings about its images ("sprite 'name' (hash)").
  SpriteFileReader(Stream& stream, DisplayDevice* device, bool keepCompressed, std::string label)
      : m_stream(stream), m_device(device), m_keepCompressed(keepCompressed), m_label(std::move(label)) {}
  SpriteFileReader(const SpriteFileReader&) = delete;
  SpriteFileReader& operator=(const SpriteFileReader&) = delete;

  // False when the file is cut short or cannot be read in its own records, or holds a negative count, more
  // image sets than images or an image number outside the table; GetFailure then says which. An image that
  // cannot be made only leaves its surface null, with a warning that names the file, the image and why, and a
  // stored-image set cut short in its pixels still gives what it holds. Images that together declare
  // more rows than kMaxSpriteImageBytes fail the file at the first one past it, before its rows are
  // allocated (from version 7, where the records' headers tell their sizes, before any image's are).
  //
  // An image that would take the images the program holds together past their limit (ImageCharge)
  // refuses the sprite without failing the file: an "ERROR:" line names the sprite, the limit and the
  // image, and the sprite reads with no image at all, so that it draws nothing and its screen goes on.
  // From version 7 this is found from the records' headers before any image is made, so that a file
  // that cannot be held costs no inflating; an image whose data would fail to inflate counts there as
  // its header declares. An image kept compressed counts for its compressed bytes, and is named in the
  // warning of an inflation the limit refuses later.
  bool Read(SpriteData& out);

  const std::string& GetFailure() const { return m_failure; }
  int32_t GetVersion() const { return m_version; }

private:
  bool ReadHeader(SpriteData& out);
  bool ReadAnimation(SpriteAnimationRecord& out);
  bool ReadFrame(SpriteFrameRecord& out);
  bool ReadImageTable(SpriteData& out);
  bool ReadImages(SpriteData& out);
  bool CheckImageNumbers(const SpriteData& data);
  // From the headers of the frame image records alone, before any is made: the image that would pass
  // the file's own limit (why kRowsPastBudget) or, with the images before it, the limit of held images
  // (kPastHeldImages), so that a file that cannot be held is refused without inflating what the
  // images before it hold. why is null when the headers show neither; the stream is then back at the
  // first record. False when it cannot go back.
  bool FindImagePastLimits(size_t count, size_t& image, const char*& why);
  // The file's images together ask for more than a sprite may hold; image is the one that passed.
  bool FailPastBudget(size_t image, size_t count);
  // The images held together would pass their limit at image: the sprite keeps none. True.
  bool RefuseForHeldImages(SpriteData& out, size_t image, size_t count);

  bool Read8(uint8_t& out);
  bool Read16(int16_t& out);
  bool Read32(uint32_t& out);
  // Fields that follow one another with no check between them, read at once.
  bool ReadFields(uint8_t* out, uint32_t size);
  bool ReadCount(int16_t& out, const char* what);
  // A length byte and that many characters.
  bool ReadName(std::string& out);
  bool Skip(uint32_t count);
  bool Fail(std::string failure);
  // A read or skip inside what (a record, a name) that failed: the stream's error tells a file that
  // ends there from data that cannot be read (a damaged archive member, a failing device).
  bool FailInside(const char* what);

  Stream& m_stream;
  DisplayDevice* m_device;
  bool m_keepCompressed;
  std::string m_label;
  int32_t m_version = 0;
  std::string m_failure;
};

}  // namespace Qel
