// The compressed surface's first state: the zlib bytes and what the inner surface will be made of.
#include "graphics/surfaces/CompressedSurfaceCompressedState.h"

#include <cstdint>
#include <new>
#include <utility>

#include "core/Trace.h"
#include "graphics/surfaces/CompressedSurfaceUncompressedState.h"
#include "graphics/surfaces/ConvertPixels.h"
#include "graphics/surfaces/DisplayDevice.h"
#include "graphics/surfaces/FilledSurface.h"
#include "graphics/surfaces/MaxSurfaceSize.h"
#include "graphics/surfaces/MultiSurface.h"

namespace Qel {
namespace {

// Tiles of an inflated image are texture-sized whatever the largest surface is.
constexpr int kTileSize = 128;

std::unique_ptr<uint8_t[]> Allocate(uint64_t size) {
  // Returns null for zero, or for a size that does not fit size_t. nothrow turns an allocation
  // failure into null instead of an exception.
  if (size == 0 || size > SIZE_MAX) return nullptr;
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
}

// A format conversion has channels on both sides to work with.
bool HasChannels(const PixelFormat& format) {
  // The display format is adopted only when both it and the file's format have byte-sized pixels
  // that are not palette indices.
  return format.GetBytesPerPixel() > 0 && !format.IsIndexed();
}

}  // namespace

CompressedSurface::CompressedState::CompressedState(DisplayDevice* device, std::unique_ptr<uint8_t[]> bytes,
                                                    uint32_t length, int width, int height, int pitch,
                                                    const PixelFormat& format, int kind,
                                                    const Color& colorKey, ImageCharge charge)
    : m_device(device),
      m_bytes(std::move(bytes)),
      m_length(length),
      m_width(width),
      m_height(height),
      m_pitch(pitch),
      m_format(format),
      m_kind(kind),
      m_colorKey(colorKey),
      m_charge(std::move(charge)) {}

// Always succeeds. The key is kept and passed to the device when the inner surface is made.
int CompressedSurface::CompressedState::SetColorKey(const Color& key) {
  m_colorKey = key;
  return 0;
}

std::unique_ptr<CompressedSurface::DataState> CompressedSurface::CompressedState::Decompress(
    const std::string& name) {
  // With the bytes already freed there is nothing to inflate.
  if (!m_bytes) return nullptr;
  const int bytesPerPixel = m_format.GetBytesPerPixel();
  // Rejects an empty image, a zero-byte pixel, or a pitch shorter than one row. For example, width
  // 100 at 4 bytes per pixel needs a pitch of at least 400, so 399 is refused.
  if (m_width < 1 || m_height < 1 || bytesPerPixel == 0 ||
      int64_t{m_pitch} < int64_t{m_width} * bytesPerPixel) {
    return nullptr;
  }
  // The product is taken in 64 bits, so it cannot wrap. For example, 70000 x 70000 is 4.9e9, which
  // is above UINT32_MAX and refused.
  const uint64_t size = uint64_t(m_height) * uint64_t(m_pitch);
  if (size > UINT32_MAX || !m_device) return nullptr;
  // Charged before anything is allocated: what the file declares, whatever the device makes of it.
  ImageCharge rowsCharge;
  if (!rowsCharge.Take(size)) {
    // Returning null keeps the bytes, so the next pixel access asks the account again.
    TellRefusal(name);
    return nullptr;
  }

  PixelFormat target = m_format;
  // Conversion happens only when the device cannot blend alpha, the display's format differs, and
  // both formats have channels. Otherwise the file's format is kept.
  if (!m_device->HasCapabilities(DisplayDevice::kCapsAlphaBlending)) {
    const PixelFormat display = m_device->GetPixelFormat();
    if (display != m_format && HasChannels(display) && HasChannels(m_format)) target = display;
  }
  int32_t maxWidth = 0;
  int32_t maxHeight = 0;
  GetMaxSurfaceSize(maxWidth, maxHeight);
  // An image larger than the largest device surface in either dimension is tiled through
  // MultiSurface instead.
  const bool single = m_width <= maxWidth && m_height <= maxHeight;

  // The common case inflates straight into the device surface: no buffer of its own, no copy.
  if (single && target == m_format) {
    // Set only when the callback actually reaches inflation, which tells a failed inflation apart
    // from a mismatched surface pitch.
    bool tried = false;
    DrawingSurface* inner = CreateFilledSurface(*m_device, m_width, m_height, m_format, m_kind, &m_colorKey,
                                                [this, size, &tried](uint8_t* bits, int pitch) {
                                                  // A device pitch that differs from the file's pitch
                                                  // stops the callback before inflating. That leaves
                                                  // tried false, so a null result falls through to the
                                                  // buffered path.
                                                  if (pitch != m_pitch) return false;
                                                  tried = true;
                                                  return InflateExactly(m_bytes.get(), m_length, bits, size);
                                                });
    if (inner) return Finish(std::unique_ptr<DrawingSurface>(inner), std::move(rowsCharge));
    // Once inflation into the device surface was attempted, a null result is not retried through a
    // buffer. The bytes are kept for the next call.
    if (tried) return nullptr;
  }

  // Reached for tiled images, for format conversion, and when the direct attempt never reached
  // inflation.
  std::unique_ptr<uint8_t[]> pixels = Allocate(size);
  // InflateExactly must produce exactly height x pitch bytes. Anything else returns null, with the
  // bytes kept.
  if (!pixels || !InflateExactly(m_bytes.get(), m_length, pixels.get(), size)) return nullptr;

  // Convert may replace this with the pitch of packed rows.
  int pitch = m_pitch;
  if (target != m_format) {
    if (single) {
      // Converted straight into the device surface.
      DrawingSurface* inner = CreateFilledSurface(
          *m_device, m_width, m_height, target, m_kind, &m_colorKey, [&](uint8_t* bits, int to) {
            ConvertPixels(m_width, m_height, pixels.get(), pitch, m_format, bits, to, target);
            return true;
          });
      if (inner) return Finish(std::unique_ptr<DrawingSurface>(inner), std::move(rowsCharge));
    }
    // Without room for a converted copy, target reverts so the surface is made from the pixels in
    // their own format.
    if (!Convert(pixels, pitch, target)) target = m_format;
  }

  std::unique_ptr<DrawingSurface> inner;
  if (single) {
    // pixels is freed when Decompress returns, after the surface has been made from it.
    inner.reset(m_device->CreateSurfaceFromPixels(pixels.get(), m_width, m_height, pitch, target, m_kind,
                                                  &m_colorKey));
  } else {
    inner = MultiSurface::Create(m_device, kTileSize, kTileSize, pixels.get(), m_width, m_height, pitch,
                                 target, m_kind, &m_colorKey);
  }
  // inner may be null here. Finish still moves the surface to its final state.
  return Finish(std::move(inner), std::move(rowsCharge));
}

bool CompressedSurface::CompressedState::Convert(std::unique_ptr<uint8_t[]>& pixels, int& pitch,
                                                 const PixelFormat& target) const {
  const int targetBytes = target.GetBytesPerPixel();
  // Same unit size: the conversion runs in place and the pitch is unchanged.
  if (targetBytes == m_format.GetBytesPerPixel()) {
    ConvertPixels(m_width, m_height, pixels.get(), pitch, m_format, pixels.get(), pitch, target);
    return true;
  }
  // The packed pitch must fit an int. For example, 600,000,000 pixels at 4 bytes needs 2.4e9,
  // which is refused.
  if (int64_t{m_width} * targetBytes > INT32_MAX) return false;
  // Rows are packed, so 100 pixels widened from 3 to 4 bytes get a pitch of 400.
  const int convertedPitch = m_width * targetBytes;
  std::unique_ptr<uint8_t[]> converted = Allocate(uint64_t(m_height) * uint64_t(convertedPitch));
  // Without room for the converted copy the pixels stay as they are; the device copes with them.
  if (!converted) return false;
  ConvertPixels(m_width, m_height, pixels.get(), pitch, m_format, converted.get(), convertedPitch, target);
  // The old buffer is freed, and the caller's pixels and pitch now describe the converted rows.
  pixels = std::move(converted);
  pitch = convertedPitch;
  return true;
}

std::unique_ptr<CompressedSurface::DataState> CompressedSurface::CompressedState::Finish(
    std::unique_ptr<DrawingSurface> inner, ImageCharge rowsCharge) {
  // The compressed bytes and their charge are released whether or not a surface was made.
  m_bytes.reset();
  m_length = 0;
  m_charge.GiveBack();
  // With no surface to hold the rows, their charge is given back at once. Otherwise it travels
  // with UncompressedState.
  if (!inner) rowsCharge.GiveBack();
  return std::make_unique<UncompressedState>(std::move(inner), std::move(rowsCharge));
}

void CompressedSurface::CompressedState::TellRefusal(const std::string& name) {
  // Only the first refusal warns; later refusals retry silently.
  if (m_refusalTold) return;
  m_refusalTold = true;
  // The account's reason is printed in parentheses in either message.
  const std::string why = HeldImagesPastLimit();
  // Without a name, the image is identified by its size.
  if (name.empty()) {
    Trace("WARN: an image of %d x %d could not be inflated (%s): it draws nothing\n", m_width, m_height,
          why.c_str());
  } else {
    Trace("WARN: %s could not be inflated (%s): frames showing it draw nothing\n", name.c_str(), why.c_str());
  }
}

}  // namespace Qel
