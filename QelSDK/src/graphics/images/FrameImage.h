// The reader of version-7 frame image records: a pixel format, a size and zlib-compressed (or raw) rows.
#pragma once

#include <cstdint>
#include <memory>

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
// can still be read.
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

// Passes over one record as ReadFrameImage would read it, from its header alone: nothing is inflated,
// allocated or charged, and the stream is left at the record's end. charge receives what reading it
// would charge to the account of held images (0 for a record that would be refused on its own), and
// rowBudget loses its rows as there. False, charge 0, when the record's end cannot be known or reached,
// or its rows pass the budget (failure, when given, is then kRowsPastBudget). A reader of several
// records learns from this whether the account can hold them all before it makes any.
bool PassFrameImage(Stream& stream, bool hasDevice, bool keepCompressed, uint64_t& charge,
                    const char** failure = nullptr, uint64_t* rowBudget = nullptr);

// The most that records in this many bytes of a stream can charge to the account of held images
// together, however their headers read.
uint64_t MostFrameImagesCharge(uint64_t bytes, bool keepCompressed);

// The failure of a record whose rows pass the budget, compared by address.
inline constexpr char kRowsPastBudget[] = "rows past what the file may still hold";
// The failure of a record whose charge passes the limit of held images, compared by address.
inline constexpr char kPastHeldImages[] = "bytes past what the images held together may hold";

}  // namespace Qel
