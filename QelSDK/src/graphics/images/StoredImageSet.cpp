// The surface of one stored-image set, the image encoding of sprite files below version 7.
#include "graphics/images/StoredImageSet.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/Color.h"
#include "core/Trace.h"
#include "graphics/images/FrameImage.h"
#include "graphics/images/SquishImageSet.h"
#include "graphics/images/SquishStream.h"
#include "graphics/surfaces/DisplayDevice.h"
#include "graphics/surfaces/DrawingSurface.h"
#include "graphics/surfaces/ImageCharge.h"

namespace Qel {
namespace {

// Far beyond any frame of the game (the whole 800 x 600 screen at 32 bits is under 2 MiB), and far below
// what a set's header can claim for nothing: 65535 x 65535 pixels, whose buffer is allocated and
// copied whole.
constexpr uint64_t kMaxSetBytes = 16u << 20;

bool ReadSet(std::shared_ptr<DrawingSurface>& out, DisplayDevice* device, SquishStream& file,
             const char** failure, uint64_t* rowBudget) {
  if (failure) *failure = nullptr;
  const std::string named = file.LinePrefix();
  SquishImageSet set;
  if (!set.Read(file)) {
    if (set.StoppedAtDataPastUse()) {
      if (failure) *failure = kStoredDataPastUse;
      return false;
    }
    Trace("WARN: %sstored image set read in part: %zu images.\n", named.c_str(), set.GetImageCount());
  }
  const SquishImageLayout layout = set.GetLayout();
  const uint64_t size = set.GetBufferSize();
  if (size > kMaxSetBytes) {
    Trace("WARN: %sstored image set of %d x %d refused: too large.\n", named.c_str(), layout.width,
          layout.height);
    return false;
  }
  if (rowBudget) {
    if (size > *rowBudget) {
      if (failure) *failure = kRowsPastBudget;
      return false;
    }
    *rowBudget -= size;
  }
  if (!device) return false;
  ImageCharge charge;
  if (!charge.Take(size)) {
    if (failure) *failure = kPastHeldImages;
    return false;
  }
  std::vector<uint8_t> buffer;
  try {
    // Cleared, so that pixels no image covers are transparent in both set formats.
    buffer.assign(size ? size : 1, 0);
  } catch (const std::bad_alloc&) {
    Trace("WARN: %sstored image set of %d x %d refused: no memory for its buffer.\n", named.c_str(),
          layout.width, layout.height);
    return false;
  }
  if (layout.bitsPerPixel > 0 && !set.Decode(buffer.data(), layout)) {
    Trace("WARN: %sstored image set decoded in part.\n", named.c_str());
  }
  const PixelFormat format = set.GetPixelFormat();
  const Color& key = Color::TransparentMagenta(kPixelFormatA8R8G8B8);
  DrawingSurface* surface = device->CreateSurfaceFromPixels(
      buffer.data(), layout.width, layout.height, layout.pitch, format, DisplayDevice::kSurfaceDefault, &key);
  if (!surface) return false;
  out = HoldCharged(surface, std::move(charge));
  return true;
}

}  // namespace

bool ReadStoredImageSet(std::shared_ptr<DrawingSurface>& out, DisplayDevice* device, Stream& stream,
                        const char** failure, uint64_t* rowBudget, const std::string& name) {
  SquishStream file(&stream);
  file.SetName(name);
  try {
    return ReadSet(out, device, file, failure, rowBudget);
  } catch (const std::bad_alloc&) {
    // Whatever of the set was allocated has gone with it; the file reads on.
    Trace("WARN: %sstored image set refused: no memory to read it.\n", file.LinePrefix().c_str());
    return false;
  }
}

}  // namespace Qel
