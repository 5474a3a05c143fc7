// The utility library calls: texture and sprite creation, and the loads, all through one load routine.
#include "platform/d3d8/D3DX8.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/d3d8/AdapterProfile.h"
#include "platform/d3d8/Bitmap.h"
#include "platform/d3d8/Device.h"
#include "platform/d3d8/Load.h"
#include "platform/d3d8/PixelCodec.h"
#include "platform/d3d8/Sprite.h"
#include "platform/d3d8/Surface.h"
#include "platform/win/kernel/Path.h"

namespace plat::d3d8 {

namespace {

// Doubles from 1 until it reaches value, so 0 and 1 give 1, 200 gives 256 and 256 stays 256; the
// loop also stops at 0x80000000, so any larger value comes out as 0x80000000 rather than shifting
// past the top bit.
UINT RoundUpToPowerOfTwo(UINT value) {
  UINT p = 1;
  while (p < value && p < 0x80000000u) p <<= 1;
  return p;
}

// The destination surface and rectangle of a load, checked as the runtime checks them.
HRESULT Destination(IDirect3DSurface8* destination, const RECT* destRect, Surface*& surface, RECT& area) {
  surface = ToSurface(destination);
  if (!surface) return D3DERR_INVALIDCALL;
  Image& image = surface->GetImage();
  // A locked surface or one with no pixels refuses every load. A null destRect stands for the
  // whole surface, and a given one must pass RectInside against the surface's own size.
  if (image.locked || image.Size() == 0) return D3DERR_INVALIDCALL;
  area = destRect ? *destRect : RECT{0, 0, image.Width(), image.Height()};
  return RectInside(area, image.Width(), image.Height()) ? D3D_OK : D3DERR_INVALIDCALL;
}

// The surface's pixels, about to be loaded into.
Image& LoadTarget(Surface& surface) {
  // Called by each loader only after all of its checks have passed. For the device's back buffer
  // the device gives up its frame record; for any other surface it tells the record that a
  // possible draw source is changing; it then marks the image changed.
  surface.GetOwnerDevice()->SurfaceChanging(surface);
  return surface.GetImage();
}

bool KnownFilter(DWORD filter) {
  // Only the point filters are made; every caller asks for none.
  const DWORD kind = filter & 0xFFFF;
  return filter == D3DX_DEFAULT || kind == D3DX_FILTER_NONE || kind == D3DX_FILTER_POINT;
}

HRESULT LoadFromBitmap(IDirect3DSurface8* destination, const PALETTEENTRY* destPalette, const RECT* destRect,
                       const uint8_t* data, size_t size, const RECT* sourceRect, DWORD filter,
                       D3DCOLOR colorKey, D3DXIMAGE_INFO* info) {
  Surface* surface;
  RECT area;
  const HRESULT checked = Destination(destination, destRect, surface, area);
  if (FAILED(checked)) return checked;
  if (!KnownFilter(filter)) return D3DERR_INVALIDCALL;
  Bitmap bitmap;
  // The last argument is true here, where the pixels are used; the info-only reader passes false.
  if (!ReadBitmap(data, size, bitmap, true)) return D3DXERR_INVALIDDATA;
  const RECT whole{0, 0, bitmap.width, bitmap.height};
  const RECT from = sourceRect ? *sourceRect : whole;
  if (!RectInside(from, bitmap.width, bitmap.height)) return D3DERR_INVALIDCALL;
  PixelSource source;
  // The decoded bitmap is handed on as tightly packed A8R8G8B8 rows at 4 bytes a pixel, so a
  // 10-pixel-wide bitmap gives a pitch of 40.
  source.bits = reinterpret_cast<const uint8_t*>(bitmap.pixels.data());
  source.pitch = bitmap.width * 4;
  source.format = D3DFMT_A8R8G8B8;
  LoadRect(LoadTarget(*surface), destPalette, area, source, from, colorKey);
  // Only filled once the load has been done, and it reports the whole bitmap's size and format,
  // not the source rectangle's.
  if (info)
    *info = D3DXIMAGE_INFO{UINT(bitmap.width), UINT(bitmap.height), 1,          1,
                           bitmap.format,      D3DRTYPE_TEXTURE,    D3DXIFF_BMP};
  return D3D_OK;
}

// A null name, a name that ToLinuxPath cannot convert and a file that does not open all give
// D3DERR_NOTAVAILABLE. The whole file is read into bytes, and an empty file counts as read.
HRESULT ReadFile(const char* file, std::vector<uint8_t>& bytes) {
  std::string path;
  if (!file || !plat::win::ToLinuxPath(file, path)) return D3DERR_NOTAVAILABLE;
  std::ifstream in(path, std::ios::binary);
  if (!in) return D3DERR_NOTAVAILABLE;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.bad() ? D3DERR_NOTAVAILABLE : D3D_OK;
}

}  // namespace

// The usage, format and pool go unused, so the format is never changed. The sizes are fitted in
// place: 0 or D3DX_DEFAULT becomes 256, then powers of two, then square, then the caps' limits. A
// limit of 0 clamps nothing. With POW2 and SQUAREONLY set and both limits at 256, a request of 300
// by 100 becomes 512 by 128, then 512 by 512, then 256 by 256.
HRESULT D3DXCheckTextureRequirements(IDirect3DDevice8* device, UINT* width, UINT* height, UINT* mipLevels,
                                     DWORD, D3DFORMAT*, D3DPOOL) {
  if (!device || !width || !height) return D3DERR_INVALIDCALL;
  if (*width == D3DX_DEFAULT || *width == 0) *width = 256;
  if (*height == D3DX_DEFAULT || *height == 0) *height = 256;
  D3DCAPS8 caps;
  const HRESULT got = device->GetDeviceCaps(&caps);
  if (FAILED(got)) return got;
  if (caps.TextureCaps & D3DPTEXTURECAPS_POW2) {
    *width = RoundUpToPowerOfTwo(*width);
    *height = RoundUpToPowerOfTwo(*height);
  }
  if (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) *width = *height = std::max(*width, *height);
  if (caps.MaxTextureWidth && *width > caps.MaxTextureWidth) *width = caps.MaxTextureWidth;
  if (caps.MaxTextureHeight && *height > caps.MaxTextureHeight) *height = caps.MaxTextureHeight;
  // The one level is all the callers ask for; a request for a chain gets that level alone.
  if (mipLevels) *mipLevels = 1;
  return D3D_OK;
}

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
  // The out pointer is set to null before anything can fail, so every failure leaves null behind.
  if (!device || !texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  const HRESULT fitted =
      D3DXCheckTextureRequirements(device, &width, &height, &mipLevels, usage, &format, pool);
  if (FAILED(fitted)) return fitted;
  // The level count is always passed as 1, whatever mipLevels asked for.
  return device->CreateTexture(width, height, 1, usage, format, pool, texture);
}

HRESULT D3DXCreateSprite(IDirect3DDevice8* device, ID3DXSprite** sprite) {
  if (!sprite) return D3DERR_INVALIDCALL;
  *sprite = nullptr;
  // Only this platform's Device is accepted. Any other object behind the interface gets
  // D3DERR_INVALIDCALL.
  auto* ours = dynamic_cast<Device*>(device);
  if (!ours) return D3DERR_INVALIDCALL;
  // The adapter profile can make sprite creation fail with whatever result it holds.
  const HRESULT refused = GetAdapterProfile().createSpriteResult;
  if (FAILED(refused)) return refused;
  *sprite = new Sprite(ours);
  return D3D_OK;
}

HRESULT D3DXLoadSurfaceFromMemory(IDirect3DSurface8* destination, const PALETTEENTRY* destPalette,
                                  const RECT* destRect, const void* source, D3DFORMAT sourceFormat,
                                  UINT sourcePitch, const PALETTEENTRY* sourcePalette, const RECT* sourceRect,
                                  DWORD filter, D3DCOLOR colorKey) {
  Surface* surface;
  RECT area;
  const HRESULT checked = Destination(destination, destRect, surface, area);
  if (FAILED(checked)) return checked;
  const FormatInfo* format = FindFormat(sourceFormat);
  // Memory has no size of its own: the source rectangle is required, and its rows must fit the pitch.
  if (!source || !format || !sourceRect || !KnownFilter(filter)) return D3DERR_INVALIDCALL;
  const RECT& r = *sourceRect;
  // The rectangle must start at a non-negative point and be non-empty. Only its right edge is held
  // against the pitch, multiplied out in 64 bits so a huge right edge cannot wrap. For example, at
  // 2 bytes a pixel and a pitch of 640, right may be at most 320.
  if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom ||
      static_cast<uint64_t>(r.right) * format->bytes > sourcePitch) {
    return D3DERR_INVALIDCALL;
  }
  PixelSource pixels;
  pixels.bits = static_cast<const uint8_t*>(source);
  pixels.pitch = static_cast<int>(sourcePitch);
  pixels.format = sourceFormat;
  pixels.palette = sourcePalette;
  LoadRect(LoadTarget(*surface), destPalette, area, pixels, r, colorKey);
  return D3D_OK;
}

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface8* destination, const PALETTEENTRY* destPalette,
                                   const RECT* destRect, IDirect3DSurface8* source,
                                   const PALETTEENTRY* sourcePalette, const RECT* sourceRect, DWORD filter,
                                   D3DCOLOR colorKey) {
  Surface* surface;
  RECT area;
  const HRESULT checked = Destination(destination, destRect, surface, area);
  if (FAILED(checked)) return checked;
  // The source may be the destination surface itself. That case is handled by the copy below.
  Surface* from = ToSurface(source);
  if (!from || !KnownFilter(filter)) return D3DERR_INVALIDCALL;
  const Image& in = from->GetImage();
  if (in.locked || in.Size() == 0) return D3DERR_INVALIDCALL;
  const RECT r = sourceRect ? *sourceRect : RECT{0, 0, in.Width(), in.Height()};
  if (!RectInside(r, in.Width(), in.Height())) return D3DERR_INVALIDCALL;
  // If the source is its device's back buffer, the device settles the frame record into that image
  // before its pixels are read.
  from->GetOwnerDevice()->SurfaceReading(*from);
  PixelSource pixels;
  pixels.bits = in.Row(0);
  pixels.pitch = in.Pitch();
  pixels.format = in.Format();
  pixels.palette = sourcePalette;
  // Marks are one byte per pixel, and their pitch is the width. They are carried with the pixels,
  // so keyed pixels stay transparent through the load.
  if (in.HasMarks()) {
    pixels.marks = in.MarkRow(0);
    pixels.marksPitch = in.Width();
  }
  // A load within one surface reads a copy, so that what it writes is never read again.
  std::vector<uint8_t> bits, marks;
  if (from == surface) {
    bits.assign(in.Row(0), in.Row(0) + in.Size());
    pixels.bits = bits.data();
    if (in.HasMarks()) {
      marks.assign(in.MarkRow(0), in.MarkRow(0) + static_cast<size_t>(in.Width()) * in.Height());
      pixels.marks = marks.data();
    }
  }
  LoadRect(LoadTarget(*surface), destPalette, area, pixels, r, colorKey);
  return D3D_OK;
}

// Reads the whole file, then leaves the parsing to the in-memory reader.
HRESULT D3DXGetImageInfoFromFile(const char* file, D3DXIMAGE_INFO* info) {
  std::vector<uint8_t> bytes;
  const HRESULT read = ReadFile(file, bytes);
  if (FAILED(read)) return read;
  return D3DXGetImageInfoFromFileInMemory(bytes.data(), static_cast<UINT>(bytes.size()), info);
}

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info) {
  if (!data || !info) return D3DERR_INVALIDCALL;
  Bitmap bitmap;
  // Passes false, since only the header's facts are reported.
  if (!ReadBitmap(static_cast<const uint8_t*>(data), size, bitmap, false)) return D3DXERR_INVALIDDATA;
  *info = D3DXIMAGE_INFO{UINT(bitmap.width), UINT(bitmap.height), 1,          1,
                         bitmap.format,      D3DRTYPE_TEXTURE,    D3DXIFF_BMP};
  return D3D_OK;
}

HRESULT D3DXLoadSurfaceFromFile(IDirect3DSurface8* destination, const PALETTEENTRY* destPalette,
                                const RECT* destRect, const char* file, const RECT* sourceRect, DWORD filter,
                                D3DCOLOR colorKey, D3DXIMAGE_INFO* info) {
  std::vector<uint8_t> bytes;
  const HRESULT read = ReadFile(file, bytes);
  if (FAILED(read)) return read;
  // Both file loaders share LoadFromBitmap. A file that fails to read returns before the
  // destination is even checked.
  return LoadFromBitmap(destination, destPalette, destRect, bytes.data(), bytes.size(), sourceRect, filter,
                        colorKey, info);
}

HRESULT D3DXLoadSurfaceFromFileInMemory(IDirect3DSurface8* destination, const PALETTEENTRY* destPalette,
                                        const RECT* destRect, const void* data, UINT size,
                                        const RECT* sourceRect, DWORD filter, D3DCOLOR colorKey,
                                        D3DXIMAGE_INFO* info) {
  // Null data is refused here, before the destination is checked, so it gives D3DERR_INVALIDCALL
  // whatever the destination is.
  if (!data) return D3DERR_INVALIDCALL;
  return LoadFromBitmap(destination, destPalette, destRect, static_cast<const uint8_t*>(data), size,
                        sourceRect, filter, colorKey, info);
}

}  // namespace plat::d3d8
