// The reader of version-7 frame image records: a pixel format, a size and zlib-compressed (or raw) rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/PixelFormat.h"
#include "graphics/surfaces/ImageCharge.h"

namespace Qel {

class DisplayDevice;
class DrawingSurface;
class Stream;

// Reads one record and sets out to its surface: one device surface, or a tiled surface when the image
// exceeds the largest device surface. With keepCompressed a compressed record becomes a
// CompressedSurface that inflates at its first draw; raw rows (flag other than 1) always follow the flag
// directly, height rows of pitch bytes, whichever way they are read.
//
// False, with out left as it was, when the record cannot be read, is refused (depth other than 8, 16,
// 24 or 32 bits, an empty size, more pixels than 4096 x 4096, rows of more than four bytes for each
// of those, a pitch below width x bytes per pixel, sizes beyond the stream or 32 bits), fails to
// inflate to exactly height x pitch bytes, or the device makes no surface; failure, when given, then
// receives why (a text that lives as long as the program), for the caller's message, which names the
// sprite. Whenever the record's own length is known the stream is left at its end, so the next record
// can still be read; a zlib length longer than zlib can make of the rows (kLengthPastDeflateBound) is
// not known, and is refused before anything is read or allocated for it.
//
// rowBudget, when given, is how many bytes of rows the caller's file may still hold: a record whose
// rows pass it is refused with kRowsPastBudget (its bytes passed over, nothing allocated), and a
// record that is taken has its rows subtracted from it.
//
// The surface made is charged to the account of held images (ImageCharge) for its rows, or for its
// compressed bytes while it is kept compressed, and gives them back when it is freed. A record whose
// charge would pass the account's limit is refused with kPastHeldImages, its bytes passed over and
// nothing allocated.
bool ReadFrameImage(int32_t version, std::shared_ptr<DrawingSurface>& out, DisplayDevice* device,
                    Stream& stream, bool keepCompressed, const char** failure = nullptr,
                    uint64_t* rowBudget = nullptr);

// One record read as far as its bytes by ReadFrameImageData: nothing is made of it and nothing charged
// until MakeFrameImage. A reader of several records holds them so while the headers that follow tell
// whether the account of held images can take them all.
struct FrameImageData {
  PixelFormat format;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t pitch = 0;
  bool compressed = false;
  bool keepCompressed = false;
  uint64_t rowBytes = 0;
  // The bytes after the header: its rows when raw, its compressed bytes else.
  uint64_t dataBytes = 0;
  // What the account of held images is charged once its image is made: 0 when it is refused.
  uint64_t charge = 0;
  // Why no image is made of it (its data was then passed over, not read); null when one is.
  const char* refusal = nullptr;
  // The least that the records after it in its stream were counted to hold (see ReadFrameImageData).
  uint64_t afterBytes = 0;
  // Its data, read when it is not refused.
  std::unique_ptr<uint8_t[]> data;
  // What the account of held images is charged for data while it waits to be inflated or copied: its
  // bytes unless they are what its image keeps (kept compressed). Given back with the data.
  ImageCharge held;
};

// The first half of ReadFrameImage: reads one record's header and, unless the header refuses it, its
// data, leaving the stream at the record's end; nothing is inflated, made or charged. Null once data
// is filled (data.refusal then says whether an image can be made of it); else why the record's end
// cannot be known or its data cannot be read, as ReadFrameImage would say.
//
// rowBudget is met as there, but a record past it is left at its data, unread: a reader of several
// records reads no further past one of them. charges, when given, is what the records before this one
// would charge together once made; the data they hold meanwhile is charged already (held). A record
// whose charge and held data the account has no room for beside them is refused with kPastHeldImages,
// left at its data likewise; else its data is charged to held and its charge added to charges. A
// record refused on its own header charges nothing, meets no limit and is passed over.
//
// recordsAfter is how many records follow this one to the stream's end, read the same way. Each of
// those holds at least its data's bytes once read: raw rows are its rows, and zlib data is either kept
// as it is or held beside the rows it inflates to. So the bytes left after this record's data, less
// the most their headers take, count beside its charge (afterBytes), and where the account has no room
// for them the record is refused with kRecordsPastHeldImages, left at its data, before any of them is
// read: a file that cannot be held costs no reading of its records. Not for a stream that cannot tell
// its size.
const char* ReadFrameImageData(Stream& stream, bool hasDevice, bool keepCompressed, uint64_t* rowBudget,
                               uint64_t* charges, FrameImageData& data, size_t recordsAfter = 0);

// The second half: makes the image of data as ReadFrameImage makes it, taking its charge then, on the
// device that was present when it was read. False, with why in failure when given, as there; its data
// is freed or handed to the image either way.
bool MakeFrameImage(FrameImageData& data, std::shared_ptr<DrawingSurface>& out, DisplayDevice* device,
                    const char** failure = nullptr);

// The most that records in this many bytes of a stream can charge to the account of held images
// together, however their headers read.
uint64_t MostFrameImagesCharge(uint64_t bytes, bool keepCompressed);

// The failure of a record whose rows pass the budget, compared by address.
inline constexpr char kRowsPastBudget[] = "rows past what the file may still hold";
// The failure of a record whose charge passes the limit of held images, compared by address.
inline constexpr char kPastHeldImages[] = "bytes past what the images held together may hold";
// The failure of a record that the account has room for, but not beside the least that the records after
// it hold, compared by address.
inline constexpr char kRecordsPastHeldImages[] =
    "bytes past what the images held together may hold, with the records after it";
// The failure of a zlib record whose compressed length is more than zlib can make of its rows, compared
// by address. Its length is then no guide to where the record ends: nothing of it is read, and the
// stream is left after the length.
inline constexpr char kLengthPastDeflateBound[] = "compressed length past what zlib makes of its rows";

}  // namespace Qel
