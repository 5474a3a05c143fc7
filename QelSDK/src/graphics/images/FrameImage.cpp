// The reader of version-7 frame image records: a pixel format, a size and zlib-compressed (or raw) rows.
#include "graphics/images/FrameImage.h"

#include <cstdint>
#include <new>
#include <utility>

#include "core/Color.h"
#include "core/LittleEndian.h"
#include "core/PixelFormat.h"
#include "core/Stream.h"
#include "graphics/surfaces/CompressedSurface.h"
#include "graphics/surfaces/DisplayDevice.h"
#include "graphics/surfaces/DrawingSurface.h"
#include "graphics/surfaces/FilledSurface.h"
#include "graphics/surfaces/ImageCharge.h"
#include "graphics/surfaces/MaxSurfaceSize.h"
#include "graphics/surfaces/MultiSurface.h"

namespace Qel {
namespace {

constexpr size_t kHeaderBytes = 36;
constexpr uint32_t kZlib = 1;
// Deflate cannot inflate one byte to more than 1032: a record whose rows need more than that many
// times its compressed length lies, and is refused before anything is allocated for its rows.
constexpr uint64_t kMaxInflateRatio = 1032;
// Nor can zlib make more of rows than its worst case for them: stored blocks, or fixed codes of nine
// bits a byte where its memory is set low (deflateBound's bound when it cannot see the settings, about
// 1/8 + 1/64 more than the rows and its header), here with room for a preset dictionary's number and a
// few flush markers besides. compressBound, at compress's own settings, is below this. A record whose
// compressed length passes it was made by no zlib: its length would otherwise have every byte of it
// read, held and inflated for an image of a few pixels.
constexpr uint64_t kDeflateMarginBytes = 64;

uint64_t MostDeflatedBytes(uint64_t rowBytes) {
  return rowBytes + (rowBytes + 7) / 8 + (rowBytes + 63) / 64 + 11 + kDeflateMarginBytes;
}
// A record's header, with the length of its zlib data.
constexpr uint64_t kMostRecordHeaderBytes = kHeaderBytes + 4;
// A stream that cannot tell its size gets no record larger than this.
constexpr uint64_t kMaxBytesOfUnsizedStream = 64u << 20;
// The largest texture the Direct3D 8 adapters of the game's time could hold: no frame of the game comes
// near, and a header that claims more would have its rows allocated for nothing (16000 x 16000 at 32
// bits is 2 GB from a file of 1 MB). Padding may widen a row, so the rows are held to four bytes for
// each of these pixels.
constexpr uint64_t kMaxSide = 4096;
constexpr uint64_t kMaxPixels = kMaxSide * kMaxSide;
constexpr uint64_t kMaxRowBytes = kMaxPixels * 4;

const char* Refusal(const FrameImageData& r) {
  const int bytesPerPixel = r.format.GetBytesPerPixel();
  if (bytesPerPixel == 0) return "depth other than 8, 16, 24 or 32 bits";
  if (r.width < 1 || r.height < 1) return "empty image";
  if (r.width > INT32_MAX || r.height > INT32_MAX || r.pitch > INT32_MAX || r.rowBytes > UINT32_MAX) {
    return "size beyond 32 bits";
  }
  if (uint64_t{r.pitch} < uint64_t{r.width} * bytesPerPixel) return "pitch below the width";
  if (uint64_t{r.width} * r.height > kMaxPixels) return "more pixels than 4096 x 4096";
  if (r.rowBytes > kMaxRowBytes) return "rows of more than 64 MiB";
  return nullptr;
}

// Bytes from the position to the end of the stream, or the most an unsized stream may give.
uint64_t BytesLeft(Stream& stream) {
  const uint32_t size = stream.GetSize();
  const uint32_t position = stream.Tell();
  if (size == kInvalidStreamValue || position == kInvalidStreamValue) return kMaxBytesOfUnsizedStream;
  return position <= size ? size - position : 0;
}

// The least that the records after the one whose data starts here hold, once read: the bytes after its
// data, less their headers; 0 where the stream cannot tell its size.
uint64_t LeastHeldAfter(Stream& stream, const FrameImageData& d, size_t recordsAfter) {
  const uint32_t size = stream.GetSize();
  const uint32_t position = stream.Tell();
  if (recordsAfter == 0 || size == kInvalidStreamValue || position == kInvalidStreamValue || position > size)
    return 0;
  const uint64_t left = size - position;
  const uint64_t headers = kMostRecordHeaderBytes * recordsAfter;
  return left > d.dataBytes + headers ? left - d.dataBytes - headers : 0;
}

bool ReadExactly(Stream& stream, void* buffer, uint32_t size) {
  uint32_t delivered = size;
  return stream.Read(buffer, delivered) && delivered == size;
}

// Moves past a record that is refused, so that the one after it can still be read.
bool Skip(Stream& stream, uint64_t size) {
  return size <= INT32_MAX && stream.Seek(static_cast<int32_t>(size), kSeekCurrent);
}

std::unique_ptr<uint8_t[]> Allocate(uint64_t size) {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[static_cast<size_t>(size ? size : 1)]);
}

bool FitsOneSurface(const FrameImageData& r) {
  int32_t maxWidth = 0;
  int32_t maxHeight = 0;
  GetMaxSurfaceSize(maxWidth, maxHeight);
  return r.width <= static_cast<uint32_t>(maxWidth) && r.height <= static_cast<uint32_t>(maxHeight);
}

// One device surface, or tiles of the largest device surface beyond it.
DrawingSurface* MakeSurface(DisplayDevice* device, const uint8_t* pixels, const FrameImageData& r) {
  const Color& key = Color::TransparentMagenta(kPixelFormatA8R8G8B8);
  int32_t maxWidth = 0;
  int32_t maxHeight = 0;
  GetMaxSurfaceSize(maxWidth, maxHeight);
  const int width = static_cast<int>(r.width);
  const int height = static_cast<int>(r.height);
  const int pitch = static_cast<int>(r.pitch);
  if (FitsOneSurface(r)) {
    return device->CreateSurfaceFromPixels(pixels, width, height, pitch, r.format,
                                           DisplayDevice::kSurfaceDefault, &key);
  }
  return MultiSurface::Create(device, maxWidth, maxHeight, pixels, width, height, pitch, r.format,
                              DisplayDevice::kSurfaceDefault, &key)
      .release();
}

// Null once out holds the surface, which keeps the charge; else why there is none.
const char* Deliver(std::shared_ptr<DrawingSurface>& out, DrawingSurface* surface, ImageCharge charge) {
  if (!surface) return "the device made no surface";
  out = HoldCharged(surface, std::move(charge));
  return nullptr;
}

// Null when the record's rows fit the budget, which then loses them; there is no budget without one.
const char* TakeFromBudget(const FrameImageData& r, uint64_t* rowBudget) {
  if (!rowBudget) return nullptr;
  if (r.rowBytes > *rowBudget) return kRowsPastBudget;
  *rowBudget -= r.rowBytes;
  return nullptr;
}

// Reads the header and decides on the record as far as the header can, the account aside: the stream
// is then at the record's data. Null once d is filled; else why the data's end cannot be known.
const char* ReadPlan(Stream& stream, bool hasDevice, bool keepCompressed, uint64_t* rowBudget,
                     FrameImageData& d) {
  uint8_t header[kHeaderBytes];
  if (!ReadExactly(stream, header, sizeof header)) return "truncated header";
  const uint32_t bits = ReadLE32(header);
  d.format = PixelFormat(bits <= 32 ? static_cast<int32_t>(bits) : 0, ReadLE32(header + 4),
                         ReadLE32(header + 8), ReadLE32(header + 12), ReadLE32(header + 16));
  d.width = ReadLE32(header + 20);
  d.height = ReadLE32(header + 24);
  d.pitch = ReadLE32(header + 28);
  d.compressed = ReadLE32(header + 32) == kZlib;
  d.keepCompressed = keepCompressed;
  d.rowBytes = uint64_t{d.height} * d.pitch;
  d.refusal = Refusal(d);

  if (!d.compressed) {
    // Raw rows follow the flag directly.
    if (d.rowBytes > BytesLeft(stream)) return "rows beyond the stream";
    d.dataBytes = d.rowBytes;
    d.charge = d.rowBytes;
  } else {
    uint8_t lengthBytes[4];
    if (!ReadExactly(stream, lengthBytes, sizeof lengthBytes)) return "truncated header";
    const uint32_t length = ReadLE32(lengthBytes);
    if (length > BytesLeft(stream)) return "compressed length beyond the stream";
    // Only rows the header can hold tell what zlib could make of them; a record refused on its header
    // is passed over by its length, as before.
    if (!d.refusal && length > MostDeflatedBytes(d.rowBytes)) return kLengthPastDeflateBound;
    if (!d.refusal && d.rowBytes > length * kMaxInflateRatio)
      d.refusal = "rows beyond what the compressed length holds";
    d.dataBytes = length;
    // A record kept compressed holds its compressed bytes until it is drawn, and is charged for its
    // rows only when it inflates them; the others hold their rows from now on.
    d.charge = keepCompressed ? length : d.rowBytes;
  }
  if (!d.refusal) d.refusal = TakeFromBudget(d, rowBudget);
  // Without a device nothing would be made of the data: it is not read, and not charged.
  if (!d.refusal && !hasDevice) d.refusal = "no device";
  if (d.refusal) d.charge = 0;
  return nullptr;
}

// Reads the data the header announced. Null once d.data holds it; else why not.
const char* ReadData(Stream& stream, FrameImageData& d) {
  d.data = Allocate(d.dataBytes);
  if (!d.data) return "out of memory";
  if (!ReadExactly(stream, d.data.get(), static_cast<uint32_t>(d.dataBytes)))
    return d.compressed ? "truncated data" : "truncated rows";
  return nullptr;
}

// Makes the image of a record whose data is read, which keeps the charge. Null once out is set; else
// why the record gives no image.
const char* Make(std::shared_ptr<DrawingSurface>& out, DisplayDevice* device, FrameImageData& d,
                 ImageCharge charge) {
  if (!d.compressed) return Deliver(out, MakeSurface(device, d.data.get(), d), std::move(charge));

  const auto length = static_cast<uint32_t>(d.dataBytes);
  if (d.keepCompressed) {
    out = std::make_shared<CompressedSurface>(
        device, std::move(d.data), length, static_cast<int>(d.width), static_cast<int>(d.height),
        static_cast<int>(d.pitch), d.format, DisplayDevice::kSurfaceDefault,
        Color::TransparentMagenta(kPixelFormatA8R8G8B8), std::move(charge));
    return nullptr;
  }
  if (FitsOneSurface(d)) {
    // Inflated straight into the device surface when its rows are laid out as the record's.
    bool tried = false;
    DrawingSurface* surface =
        CreateFilledSurface(*device, static_cast<int>(d.width), static_cast<int>(d.height), d.format,
                            DisplayDevice::kSurfaceDefault, &Color::TransparentMagenta(kPixelFormatA8R8G8B8),
                            [&](uint8_t* rows, int pitch) {
                              if (static_cast<uint32_t>(pitch) != d.pitch) return false;
                              tried = true;
                              return InflateExactly(d.data.get(), length, rows, d.rowBytes);
                            });
    if (surface) return Deliver(out, surface, std::move(charge));
    if (tried) return "data does not inflate to height x pitch bytes";
  }
  std::unique_ptr<uint8_t[]> rows = Allocate(d.rowBytes);
  if (!rows) return "out of memory";
  if (!InflateExactly(d.data.get(), length, rows.get(), d.rowBytes)) {
    return "data does not inflate to height x pitch bytes";
  }
  d.data.reset();
  return Deliver(out, MakeSurface(device, rows.get(), d), std::move(charge));
}

// Null when out was set; else why the record was refused.
const char* ReadRecord(std::shared_ptr<DrawingSurface>& out, DisplayDevice* device, Stream& stream,
                       bool keepCompressed, uint64_t* rowBudget) {
  FrameImageData d;
  if (const char* unknown = ReadPlan(stream, device != nullptr, keepCompressed, rowBudget, d)) return unknown;
  // Charged before its data is allocated.
  ImageCharge charge;
  if (!d.refusal && !charge.Take(d.charge)) d.refusal = kPastHeldImages;
  if (d.refusal) {
    Skip(stream, d.dataBytes);
    return d.refusal;
  }
  if (const char* failure = ReadData(stream, d)) return failure;
  return Make(out, device, d, std::move(charge));
}

}  // namespace

bool ReadFrameImage(int32_t, std::shared_ptr<DrawingSurface>& out, DisplayDevice* device, Stream& stream,
                    bool keepCompressed, const char** failure, uint64_t* rowBudget) {
  const char* refusal = ReadRecord(out, device, stream, keepCompressed, rowBudget);
  if (failure) *failure = refusal;
  return !refusal;
}

uint64_t MostFrameImagesCharge(uint64_t bytes, bool keepCompressed) {
  // Kept compressed, a record holds at most its own bytes; else its rows, raw or inflated, which the
  // inflate ratio bounds.
  return keepCompressed ? bytes : bytes * kMaxInflateRatio;
}

const char* ReadFrameImageData(Stream& stream, bool hasDevice, bool keepCompressed, uint64_t* rowBudget,
                               uint64_t* charges, FrameImageData& data, size_t recordsAfter) {
  data = FrameImageData();
  if (const char* unknown = ReadPlan(stream, hasDevice, keepCompressed, rowBudget, data)) return unknown;
  // A record refused on its own asks nothing of the account, so it never meets the limit.
  if (!data.refusal) {
    // Inflated at load, its data is held beside the images of the records before it until its own is
    // made, and is charged meanwhile; kept compressed, its data is what its image will hold.
    const uint64_t held = keepCompressed ? 0 : data.dataBytes;
    const uint64_t before = charges ? *charges : 0;
    data.afterBytes = LeastHeldAfter(stream, data, recordsAfter);
    if (!HeldImagesHaveRoomFor(before + data.charge + held)) {
      data.refusal = kPastHeldImages;
    } else if (!HeldImagesHaveRoomFor(before + data.charge + held + data.afterBytes)) {
      data.refusal = kRecordsPastHeldImages;
    } else if (!data.held.Take(held)) {
      data.refusal = kPastHeldImages;
    } else if (charges) {
      *charges += data.charge;
    }
    if (data.refusal) data.charge = 0;
  }
  // Past the budget or the account, the record ends its reader's reading: its data, which a member's
  // stream would inflate only to pass it over, is left where it is.
  const bool ends = data.refusal == kRowsPastBudget || data.refusal == kPastHeldImages ||
                    data.refusal == kRecordsPastHeldImages;
  if (data.refusal) {
    if (!ends) Skip(stream, data.dataBytes);
    return nullptr;
  }
  return ReadData(stream, data);
}

bool MakeFrameImage(FrameImageData& data, std::shared_ptr<DrawingSurface>& out, DisplayDevice* device,
                    const char** failure) {
  const char* refusal = data.refusal;
  ImageCharge charge;
  if (!refusal && !charge.Take(data.charge)) refusal = kPastHeldImages;
  if (!refusal) refusal = Make(out, device, data, std::move(charge));
  data.data.reset();
  data.held.GiveBack();
  if (failure) *failure = refusal;
  return !refusal;
}

}  // namespace Qel
