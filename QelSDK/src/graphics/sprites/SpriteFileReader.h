// The reader of sprite files, every version: header, animation and frame records, the image table.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "graphics/images/FrameImage.h"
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
  // animations or frame records than kMaxSpriteAnimations or kMaxSpriteFrames (told before they are
  // allocated), more image sets than images, an image number outside the table, a zlib record longer
  // than zlib makes of its rows or a stored image whose data passes what it can hold (each told before
  // that data is read), when memory cannot be had for what it holds, or when the stream still holds
  // an error that says its data cannot be read once the file is read (a member found damaged by the
  // read that reached its end); GetFailure then says which. An image that
  // cannot be made only leaves its surface null, with a warning that names the file, the image and why, and a
  // stored-image set cut short in its pixels still gives what it holds. Images that together declare
  // more rows than kMaxSpriteImageBytes fail the file at the first one past it, before its rows are
  // allocated.
  //
  // An image that would take the images the program holds together past their limit (ImageCharge)
  // refuses the sprite without failing the file: an "ERROR:" line names the sprite, the limit and the
  // image, and the sprite reads with no image at all, so that it draws nothing and its screen goes on.
  // An image kept compressed counts for its compressed bytes, and is named in the warning of an
  // inflation the limit refuses later.
  //
  // From version 7 each record's header tells its size. The records are then read to their ends, each
  // header checked against both limits as it comes (beside the least that the records after it hold: the
  // bytes left past it, less their headers), and the images made only after the last: always when
  // they are kept compressed (their data is what they keep), and when decoded at load whenever the file's
  // bytes could make more than the account of held images has room for (under the program's own limits,
  // every file that could pass its rows' limit can), their data held meanwhile and charged to the
  // account beside the rows they will make. A file past either limit
  // then fails or is refused before any of its images is made, so that a file that cannot be held costs
  // no inflating, and nothing is read twice (an archive member would inflate again from its start). An
  // image whose data would fail to inflate counts there as its header declares. Past a record whose end
  // cannot be read the records after it are read as they come, and the limits met, if at all, then.
  bool Read(SpriteData& out);

  const std::string& GetFailure() const { return m_failure; }
  int32_t GetVersion() const { return m_version; }

private:
  bool ReadHeader(SpriteData& out);
  // The animation of this index among count; its frames count toward the file's limit of frames.
  bool ReadAnimation(SpriteAnimationRecord& out, size_t index, size_t count);
  bool ReadFrame(SpriteFrameRecord& out);
  bool ReadImageTable(SpriteData& out);
  bool ReadImages(SpriteData& out);
  bool CheckImageNumbers(const SpriteData& data);
  // Whether the version-7 records are read to their ends before any image is made (see Read).
  bool ReadsRecordsFirst();
  // Reads up to count records into read, no image made, each header checked against the budget of
  // rows and the room of the account of held images as it comes, beside the least that the records
  // after it hold. Null when all were read; else why the record after the last one read stops the
  // reading: kRowsPastBudget, kPastHeldImages or kRecordsPastHeldImages (after then receives that
  // least), or why its end could not be read.
  const char* ReadRecords(size_t count, uint64_t& budget, std::vector<FrameImageData>& read, uint64_t& after);
  // The file's images together ask for more than a sprite may hold; image is the one that passed.
  bool FailPastBudget(size_t image, size_t count);
  // A record's compressed length is more than zlib makes of its rows: no zlib wrote it, so the file was
  // not made as a sprite file is, and its length cannot be trusted to find the record after it (nor be
  // read past at the cost of inflating it from an archive). The whole file fails rather than the
  // image alone, as a file cut short does.
  bool FailPastDeflateBound(size_t image, size_t count);
  // The images held together would pass their limit at image, or with the after bytes that the records
  // after it hold at least: the sprite keeps none. True.
  bool RefuseForHeldImages(SpriteData& out, size_t image, size_t count, uint64_t after = 0);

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
  // False, the file failed, when the stream still holds an error that says its data cannot be read.
  bool CheckNoReadFailureLeft();

  Stream& m_stream;
  DisplayDevice* m_device;
  bool m_keepCompressed;
  std::string m_label;
  int32_t m_version = 0;
  // The frame records of the animations read so far.
  uint32_t m_frames = 0;
  std::string m_failure;
};

}  // namespace Qel
