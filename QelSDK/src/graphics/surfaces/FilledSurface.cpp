// A new device surface whose pixels are written in place, so that an image is not first built in a
// buffer of its own and then copied.
#include "graphics/surfaces/FilledSurface.h"

#include <zlib.h>

#include <memory>

#include "core/Adler32.h"
#include "core/Color.h"
#include "core/PixelFormat.h"
#include "graphics/surfaces/DisplayDevice.h"
#include "graphics/surfaces/DrawingSurface.h"

namespace Qel {

DrawingSurface* CreateFilledSurface(DisplayDevice& device, int width, int height, const PixelFormat& format,
                                    int kind, const Color* colorKey,
                                    const std::function<bool(uint8_t* bits, int pitch)>& fill) {
  std::unique_ptr<DrawingSurface> surface(device.CreateSurface(width, height, format, kind));
  if (!surface) return nullptr;
  int pitch = 0;
  uint8_t* bits = surface->Lock(pitch, DrawingSurface::kLockWrite);
  if (!bits) return nullptr;
  const bool filled = fill(bits, pitch);
  surface->Unlock();
  if (!filled) return nullptr;
  if (colorKey && *colorKey != Color::TransparentBlack(kPixelFormatA8R8G8B8)) surface->SetColorKey(*colorKey);
  return surface.release();
}

bool InflateExactly(const uint8_t* bytes, uint32_t length, uint8_t* out, uint64_t size) {
  if (size > UINT32_MAX) return false;
  if (size == 0) {
    // uncompress inflates into a byte of its own when given no room: its answer, whatever it is.
    uLongf inflated = 0;
    return uncompress(out, &inflated, bytes, length) == Z_OK && inflated == 0;
  }
  // What uncompress accepts, taken apart: zlib's checksum of the contents is most of an image's
  // inflation when zlib sums it a byte at a time, so the deflate data is inflated raw and the sum is
  // made here. The header is refused as zlib refuses it: a check that is no multiple of 31, another
  // method than deflate, a window over 32 KiB, or a preset dictionary (which uncompress cannot give).
  if (length < 2) return false;
  const uint32_t method = bytes[0];
  const uint32_t flags = bytes[1];
  if ((method << 8 | flags) % 31 != 0 || (method & 0x0F) != Z_DEFLATED || (method >> 4) + 8 > MAX_WBITS ||
      (flags & 0x20) != 0) {
    return false;
  }
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(bytes + 2);
  stream.avail_in = length - 2;
  stream.next_out = out;
  stream.avail_out = static_cast<uInt>(size);
  // All of it at once: the whole output is in place, so no window is kept beside it.
  const bool ended = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.total_out == size;
  const Bytef* const trailer = stream.next_in;
  const uInt left = stream.avail_in;
  inflateEnd(&stream);
  // The sum follows the deflate data's last byte, most significant byte first.
  if (!ended || left < 4) return false;
  const uint32_t stored = static_cast<uint32_t>(trailer[0]) << 24 | static_cast<uint32_t>(trailer[1]) << 16 |
                          static_cast<uint32_t>(trailer[2]) << 8 | trailer[3];
  return stored == Adler32(1, out, static_cast<size_t>(size));
}

}  // namespace Qel
