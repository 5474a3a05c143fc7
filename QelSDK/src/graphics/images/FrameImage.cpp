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
// A stream that cannot tell its size gets no record larger than this.
constexpr uint64_t kMaxBytesOfUnsizedStream = 64u << 20;
// The largest texture the Direct3D 8 adapters of the game's time could hold: no frame of the game comes
// near, and a header that claims more would have its rows allocated for nothing (16000 x 16000 at 32
// bits is 2 GB from a file of 1 MB). Padding may widen a row, so the rows are held to four bytes for
// each of these pixels.
constexpr uint64_t kMaxSide = 4096;
constexpr uint64_t kMaxPixels = kMaxSide * kMaxSide;
constexpr uint64_t kMaxRowBytes = kMaxPixels * 4;

struct Record {
  PixelFormat format;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t pitch = 0;
  uint32_t compression = 0;
  uint64_t rowBytes = 0;
};

const char* Refusal(const Record& r) {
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

bool FitsOneSurface(const Record& r) {
  int32_t maxWidth = 0;
  int32_t maxHeight = 0;
  GetMaxSurfaceSize(maxWidth, maxHeight);
  return r.width <= static_cast<uint32_t>(maxWidth) && r.height <= static_cast<uint32_t>(maxHeight);
}

// One device surface, or tiles of the largest device surface beyond it.
DrawingSurface* MakeSurface(DisplayDevice* device, const uint8_t* pixels, const Record& r) {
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
const char* TakeFromBudget(const Record& r, uint64_t* rowBudget) {
  if (!rowBudget) return nullptr;
  if (r.rowBytes > *rowBudget) return kRowsPastBudget;
  *rowBudget -= r.rowBytes;
  return nullptr;
}

// What a record's header says of it, before its data: where the data ends, and what taking it costs.
struct Plan {
  Record r;
  // The bytes after the header: its rows when raw, its compressed bytes else.
  uint64_t dataBytes = 0;
  // What the account of held images is charged for it once it is taken.
  uint64_t charge = 0;
  // Why it is not taken (its data is then passed over); null when it is.
  const char* refusal = nullptr;
};

// Reads the header and decides on the record as far as the header can, the account aside: the stream
// is then at the record's data. Null once plan is filled; else why the data's end cannot be known.
const char* ReadPlan(Stream& stream, bool hasDevice, bool keepCompressed, uint64_t* rowBudget, Plan& plan) {
  uint8_t header[kHeaderBytes];
  if (!ReadExactly(stream, header, sizeof header)) return "truncated header";
  Record& r = plan.r;
  const uint32_t bits = ReadLE32(header);
  r.format = PixelFormat(bits <= 32 ? static_cast<int32_t>(bits) : 0, ReadLE32(header + 4),
                         ReadLE32(header + 8), ReadLE32(header + 12), ReadLE32(header + 16));
  r.width = ReadLE32(header + 20);
  r.height = ReadLE32(header + 24);
  r.pitch = ReadLE32(header + 28);
  r.compression = ReadLE32(header + 32);
  r.rowBytes = uint64_t{r.height} * r.pitch;
  plan.refusal = Refusal(r);

  if (r.compression != kZlib) {
    // Raw rows follow the flag directly.
    if (r.rowBytes > BytesLeft(stream)) return "rows beyond the stream";
    plan.dataBytes = r.rowBytes;
    plan.charge = r.rowBytes;
  } else {
    uint8_t lengthBytes[4];
    if (!ReadExactly(stream, lengthBytes, sizeof lengthBytes)) return "truncated header";
    const uint32_t length = ReadLE32(lengthBytes);
    if (length > BytesLeft(stream)) return "compressed length beyond the stream";
    if (!plan.refusal && r.rowBytes > length * kMaxInflateRatio)
      plan.refusal = "rows beyond what the compressed length holds";
    plan.dataBytes = length;
    // A record kept compressed holds its compressed bytes until it is drawn, and is charged for its
    // rows only when it inflates them; the others hold their rows from now on.
    plan.charge = keepCompressed ? length : r.rowBytes;
  }
  if (!plan.refusal) plan.refusal = TakeFromBudget(r, rowBudget);
  // Without a device nothing would be made of the data: it is not read, and not charged.
  if (!plan.refusal && !hasDevice) plan.refusal = "no device";
  if (plan.refusal) plan.charge = 0;
  return nullptr;
}

// Null when out was set; else why the record was refused.
const char* ReadRecord(std::shared_ptr<DrawingSurface>& out, DisplayDevice* device, Stream& stream,
                       bool keepCompressed, uint64_t* rowBudget) {
  Plan plan;
  if (const char* unknown = ReadPlan(stream, device != nullptr, keepCompressed, rowBudget, plan))
    return unknown;
  const Record& r = plan.r;
  ImageCharge charge;
  if (!plan.refusal && !charge.Take(plan.charge)) plan.refusal = kPastHeldImages;
  if (plan.refusal) {
    Skip(stream, plan.dataBytes);
    return plan.refusal;
  }

  if (r.compression != kZlib) {
    std::unique_ptr<uint8_t[]> rows = Allocate(r.rowBytes);
    if (!rows) return "out of memory";
    if (!ReadExactly(stream, rows.get(), static_cast<uint32_t>(r.rowBytes))) return "truncated rows";
    return Deliver(out, MakeSurface(device, rows.get(), r), std::move(charge));
  }

  const auto length = static_cast<uint32_t>(plan.dataBytes);
  std::unique_ptr<uint8_t[]> compressed = Allocate(length);
  if (!compressed) return "out of memory";
  if (!ReadExactly(stream, compressed.get(), length)) return "truncated data";

  if (keepCompressed) {
    out = std::make_shared<CompressedSurface>(
        device, std::move(compressed), length, static_cast<int>(r.width), static_cast<int>(r.height),
        static_cast<int>(r.pitch), r.format, DisplayDevice::kSurfaceDefault,
        Color::TransparentMagenta(kPixelFormatA8R8G8B8), std::move(charge));
    return nullptr;
  }
  if (FitsOneSurface(r)) {
    // Inflated straight into the device surface when its rows are laid out as the record's.
    bool tried = false;
    DrawingSurface* surface =
        CreateFilledSurface(*device, static_cast<int>(r.width), static_cast<int>(r.height), r.format,
                            DisplayDevice::kSurfaceDefault, &Color::TransparentMagenta(kPixelFormatA8R8G8B8),
                            [&](uint8_t* rows, int pitch) {
                              if (static_cast<uint32_t>(pitch) != r.pitch) return false;
                              tried = true;
                              return InflateExactly(compressed.get(), length, rows, r.rowBytes);
                            });
    if (surface) return Deliver(out, surface, std::move(charge));
    if (tried) return "data does not inflate to height x pitch bytes";
  }
  std::unique_ptr<uint8_t[]> rows = Allocate(r.rowBytes);
  if (!rows) return "out of memory";
  if (!InflateExactly(compressed.get(), length, rows.get(), r.rowBytes)) {
    return "data does not inflate to height x pitch bytes";
  }
  compressed.reset();
  return Deliver(out, MakeSurface(device, rows.get(), r), std::move(charge));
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

bool PassFrameImage(Stream& stream, bool hasDevice, bool keepCompressed, uint64_t& charge,
                    const char** failure, uint64_t* rowBudget) {
  charge = 0;
  Plan plan;
  const char* refusal = ReadPlan(stream, hasDevice, keepCompressed, rowBudget, plan);
  if (!refusal && !Skip(stream, plan.dataBytes)) refusal = "data beyond the stream";
  if (!refusal && plan.refusal == kRowsPastBudget) refusal = kRowsPastBudget;
  if (failure) *failure = refusal;
  if (refusal) return false;
  charge = plan.charge;
  return true;
}

}  // namespace Qel
