// The software device. Frames are shown by converting the back buffer into SDL's video surface.
#include "platform/d3d8/Device.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/d3d8/AdapterProfile.h"
#include "platform/d3d8/Blend.h"
#include "platform/d3d8/Direct3D.h"
#include "platform/d3d8/ExclusiveScreen.h"
#include "platform/d3d8/PixelCodec.h"
#include "platform/d3d8/Texture.h"

namespace plat::d3d8 {

namespace {

// The SDL video surface's pixel of an A8R8G8B8 value.
uint32_t ToScreen(const SDL_PixelFormat* f, uint32_t argb) {
  // On a 1-byte screen, SDL_MapRGB picks the palette entry. Other depths pack the channels
  // directly by dropping each one's loss bits and shifting it into place. On R5G6B5 (Rloss 3,
  // Rshift 11) a red of 0xFF becomes 31 << 11 = 0xF800. Alpha is always dropped.
  const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  if (f->BytesPerPixel == 1) return SDL_MapRGB(const_cast<SDL_PixelFormat*>(f), r, g, b);
  return ((r >> f->Rloss) << f->Rshift) | ((g >> f->Gloss) << f->Gshift) | ((b >> f->Bloss) << f->Bshift);
}

// Always returns an opaque pixel. SDL_GetRGB does the palette lookup or channel widening for the
// screen's format.
uint32_t FromScreen(const SDL_PixelFormat* f, uint32_t pixel) {
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(pixel, const_cast<SDL_PixelFormat*>(f), &r, &g, &b);
  return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

// A 3-byte pixel is assembled low byte first. Widths 1, 2 and 4 copy their bytes into the start of
// a zeroed word.
uint32_t LoadScreenPixel(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  if (bytes == 3)
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
  std::memcpy(&v, p, static_cast<size_t>(bytes));
  return v;
}

// The inverse of LoadScreenPixel: 3 bytes are written low byte first, and other widths copy the
// start of v.
void StoreScreenPixel(uint8_t* p, int bytes, uint32_t v) {
  if (bytes == 3) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    return;
  }
  std::memcpy(p, &v, static_cast<size_t>(bytes));
}

// True only when back-buffer rows can be copied to the screen byte for byte. A8R8G8B8 matches a
// 32-bit screen of the same masks, since the screen ignores the alpha byte. Every other format
// gives false and is converted.
bool SameAsScreen(const SDL_PixelFormat* f, D3DFORMAT format) {
  if (format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8) {
    return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u && f->Bmask == 0xFFu;
  }
  if (format == D3DFMT_R5G6B5) {
    return f->BytesPerPixel == 2 && f->Rmask == 0xF800u && f->Gmask == 0x07E0u && f->Bmask == 0x001Fu;
  }
  if (format == D3DFMT_X1R5G5B5) {
    return f->BytesPerPixel == 2 && f->Rmask == 0x7C00u && f->Gmask == 0x03E0u && f->Bmask == 0x001Fu;
  }
  return false;
}

// Present and SetGammaRamp touch SDL only when video is up and a mode has been set, so a device
// with no screen still works.
bool VideoModeSet() {
  return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetVideoSurface() != nullptr;
}

}  // namespace

// The back buffer object is made here, but its pixels are only allocated by Init and Reset. The
// gamma ramp starts as the identity: i * 257 spreads 0..255 over 0..65535, since 255 * 257 =
// 65535.
Device::Device(Direct3D* direct3D, const D3DDEVICE_CREATION_PARAMETERS& creation,
               const D3DPRESENT_PARAMETERS& parameters)
    : m_direct3D(direct3D),
      m_creation(creation),
      m_parameters(parameters),
      m_backBuffer(
          new Surface(this, Surface::Owner::kDevice, nullptr, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET)) {
  // A reference held on the Direct3D object for the device's lifetime, released in the destructor.
  m_direct3D->AddRef();
  for (int i = 0; i < 256; ++i) {
    m_ramp.red[i] = m_ramp.green[i] = m_ramp.blue[i] = static_cast<WORD>(i * 257);
  }
}

Device::~Device() {
  GiveScreenBack(this);
  delete m_backBuffer;
  m_direct3D->Release();
}

HRESULT Device::Init() {
  // The back buffer first: its size is checked against the adapter's memory before SDL is asked for
  // a screen of that size.
  const HRESULT made = Drawn().Allocate(m_parameters.BackBufferWidth, m_parameters.BackBufferHeight,
                                        m_parameters.BackBufferFormat, D3DERR_OUTOFVIDEOMEMORY);
  // A windowed device, or one with no focus window, stops here with the allocation's result, so it
  // never asks SDL for a screen.
  if (FAILED(made) || !TakesScreen(m_parameters)) return made;
  return TakeScreen(this, ScreenMode(m_parameters));
}

ULONG Device::AddRef() {
  return ++m_references;
}

ULONG Device::Release() {
  const ULONG left = --m_references;
  // At zero the device deletes itself and returns 0, so the object must not be touched after that
  // last Release.
  if (left == 0) delete this;
  return left;
}

bool Device::TakesScreen(const D3DPRESENT_PARAMETERS& parameters) const {
  // The screen is taken only for a full-screen device that was given a focus window.
  return !parameters.Windowed && m_creation.hFocusWindow != nullptr;
}

D3DDISPLAYMODE Device::ScreenMode(const D3DPRESENT_PARAMETERS& parameters) {
  // A refresh rate of 0 asks for 60.
  return D3DDISPLAYMODE{parameters.BackBufferWidth, parameters.BackBufferHeight,
                        parameters.FullScreen_RefreshRateInHz ? parameters.FullScreen_RefreshRateInHz : 60,
                        parameters.BackBufferFormat};
}

HRESULT Device::TestCooperativeLevel() {
  // A level set in the adapter profile wins over everything else.
  const HRESULT level = GetAdapterProfile().cooperativeLevel;
  if (level != D3D_OK) return level;
  // Once the screen is found to be gone, m_screenLost stays set even if the screen comes back;
  // only a successful Reset clears it.
  if (TakesScreen(m_parameters) && !HoldsScreen(this)) m_screenLost = true;
  if (!m_screenLost) return D3D_OK;
  // The screen went back to the desktop with the focus; it may be taken again once the focus is back.
  return (SDL_GetAppState() & SDL_APPINPUTFOCUS) ? D3DERR_DEVICENOTRESET : D3DERR_DEVICELOST;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
  if (!parameters) return D3DERR_INVALIDCALL;
  AdapterProfile& profile = GetAdapterProfile();
  // A device that is still lost cannot be reset. Only a lost device whose focus has returned
  // (D3DERR_DEVICENOTRESET) goes on.
  if (TestCooperativeLevel() == D3DERR_DEVICELOST) return D3DERR_DEVICELOST;
  // The back buffer is made anew: nobody may keep the old one.
  if (m_backBuffer->References() != 0 || Drawn().locked) return D3DERR_INVALIDCALL;
  if (FAILED(profile.resetResult)) return profile.resetResult;
  D3DPRESENT_PARAMETERS kept = *parameters;
  // A windowed back buffer of unknown format takes the desktop mode's format from the adapter
  // profile.
  if (kept.Windowed && kept.BackBufferFormat == D3DFMT_UNKNOWN)
    kept.BackBufferFormat = profile.desktopMode.Format;
  if (!FindFormat(kept.BackBufferFormat) || kept.BackBufferWidth == 0 || kept.BackBufferHeight == 0) {
    return D3DERR_INVALIDCALL;
  }
  if (kept.BackBufferCount == 0) kept.BackBufferCount = 1;
  // The frame record is forgotten, and the shown screen is marked invalid so the next Present
  // copies the whole buffer. The old pixels are freed before the new ones are counted against the
  // adapter's memory. After this point a failure leaves the device without its old back buffer.
  m_record.Forget();
  m_shownValid = false;
  Drawn().Free();
  const HRESULT made = Drawn().Allocate(kept.BackBufferWidth, kept.BackBufferHeight, kept.BackBufferFormat,
                                        D3DERR_OUTOFVIDEOMEMORY);
  if (FAILED(made)) return made;
  if (TakesScreen(kept)) {
    // Until the screen is taken again the device stays lost, and the caller tries again later.
    if (FAILED(TakeScreen(this, ScreenMode(kept)))) return D3DERR_DEVICELOST;
  } else {
    GiveScreenBack(this);
  }
  // The parameters are stored only once all has succeeded, and the caller gets back the filled-in
  // format and count.
  m_parameters = kept;
  *parameters = kept;
  m_inScene = false;
  m_screenLost = false;
  // A lost state that the adapter profile had set is cleared by a successful Reset.
  profile.cooperativeLevel = D3D_OK;
  ++MutableAdapterCounters().resets;
  return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS8* caps) {
  return m_direct3D->GetDeviceCaps(m_creation.AdapterOrdinal, m_creation.DeviceType, caps);
}

HRESULT Device::GetDisplayMode(D3DDISPLAYMODE* mode) {
  if (!mode) return D3DERR_INVALIDCALL;
  // A windowed device reports adapter 0's display mode; a full-screen one reports the mode built
  // from its own parameters.
  if (m_parameters.Windowed) return m_direct3D->GetAdapterDisplayMode(0, mode);
  *mode = ScreenMode(m_parameters);
  return D3D_OK;
}

HRESULT Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) {
  if (!parameters) return D3DERR_INVALIDCALL;
  *parameters = m_creation;
  return D3D_OK;
}

HRESULT Device::BeginScene() {
  // Scenes do not nest. The flag is only checked by BeginScene and EndScene: no draw in this file
  // looks at it.
  if (m_inScene) return D3DERR_INVALIDCALL;
  m_inScene = true;
  return D3D_OK;
}

HRESULT Device::EndScene() {
  if (!m_inScene) return D3DERR_INVALIDCALL;
  m_inScene = false;
  return D3D_OK;
}

HRESULT Device::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                        const void* dirtyRegion) {
  // Only whole-buffer presents are taken. Any rectangle, window override or region is refused.
  if (sourceRect || destRect || destWindowOverride || dirtyRegion) return D3DERR_INVALIDCALL;
  // Every result other than D3D_OK, the profile's included, is reported as D3DERR_DEVICELOST.
  if (TestCooperativeLevel() != D3D_OK) return D3DERR_DEVICELOST;
  if (Drawn().locked) return D3DERR_INVALIDCALL;
  // Ends the record's frame even with no screen, and returns the box that may have changed since
  // the last frame. ShowOnScreen limits its copy to that box.
  const RECT changed = m_record.EndFrame(Drawn());
  if (VideoModeSet()) ShowOnScreen(changed);
  ++MutableAdapterCounters().presents;
  return D3D_OK;
}

HRESULT Device::DrawSprite(const Image& source, const RECT* sourceRect, const D3DXVECTOR2* scaling,
                           const D3DXVECTOR2* translation) {
  Image& target = Drawn();
  if (target.locked || target.Size() == 0) return D3DERR_INVALIDCALL;
  Blit blit;
  bool drawn = false;
  const HRESULT made =
      MakeBlit(source, sourceRect, scaling, translation, target.Width(), target.Height(), blit, drawn);
  // MakeBlit reports drawn as false when nothing lands on the target. Such a sprite is not
  // recorded, but its result is still returned.
  if (SUCCEEDED(made) && drawn) m_record.Draw(target, blit);
  return made;
}

void Device::SurfaceChanging(Surface& surface) {
  Image& image = surface.GetImage();
  // A write into the back buffer itself costs the record its frame. Any other surface may be a
  // source of draws, so the record is told with both the target and the image. Changed comes last,
  // after the record has been told.
  if (&surface == m_backBuffer) {
    m_record.Forfeit(image);
  } else {
    m_record.SourceChanging(Drawn(), image);
  }
  image.Changed();
}

void Device::BeginSharedStorage(size_t bytes) {
  // The old block is let go first. Textures already made in it keep their views, since each view
  // shares ownership of the block. A size of 0, or an allocation that fails, leaves no block, and
  // later textures get storage of their own.
  EndSharedStorage();
  if (bytes == 0) return;
  uint8_t* block = new (std::nothrow) uint8_t[bytes];
  if (!block) return;
  m_sharedStorage.reset(block);
  m_sharedStorageSize = bytes;
}

void Device::EndSharedStorage() {
  m_sharedStorage.reset();
  m_sharedStorageUsed = 0;
  m_sharedStorageSize = 0;
}

size_t Device::SharedStorageBytes(UINT width, UINT height, D3DFORMAT format) {
  // Each part starts on a cache line of its own, so that two textures never share one.
  constexpr size_t kLine = 64;
  // Rounds up to a multiple of 64: 100 bytes take 128, and 128 stay 128.
  return (Image::StorageBytes(width, height, format) + kLine - 1) & ~(kLine - 1);
}

void Device::SurfaceReading(Surface& surface) {
  // Only the back buffer has a record to settle before its pixels are read.
  if (&surface == m_backBuffer) m_record.Settle(Drawn());
}

void Device::ShowOnScreen(const RECT& changed) {
  SDL_Surface* screen = SDL_GetVideoSurface();
  const Image& image = Drawn();
  const SDL_PixelFormat* f = screen->format;
  uint64_t palette = 0;
  if (f->palette) {
    for (int i = 0; i < f->palette->ncolors; ++i) {
      const SDL_Color& c = f->palette->colors[i];
      // Folds each colour into the hash, multiplying by the 64-bit FNV prime. The + 1 lets a run
      // of black entries still change the hash. A palette change thus both rebuilds the table and
      // forces a full redraw.
      palette = palette * 1099511628211ull + (static_cast<uint64_t>(c.r) << 16 | c.g << 8 | c.b) + 1;
    }
  }
  // If the surface, its pixel pointer, its size or its palette hash differ from the last shown,
  // the changed box is not trusted.
  const ScreenState state{screen, screen->pixels, screen->w, screen->h, palette};
  CursorState cursor;
  int mouseX = 0, mouseY = 0;
  // The cursor box is placed at the mouse minus the hotspot and clipped to the screen. image is
  // the counter bumped by SetCursorProperties, so a new picture in the same box still counts as a
  // change.
  if (m_cursorShown && !m_cursor.empty()) {
    SDL_GetMouseState(&mouseX, &mouseY);
    cursor.box =
        RectIntersection(RECT{mouseX - m_hotspotX, mouseY - m_hotspotY, mouseX - m_hotspotX + m_cursorWidth,
                              mouseY - m_hotspotY + m_cursorHeight},
                         RECT{0, 0, screen->w, screen->h});
    cursor.image = m_cursorImage;
  }
  // Only the overlap of the back buffer and the screen is ever copied.
  const int width = std::min(image.Width(), screen->w);
  const int height = std::min(image.Height(), screen->h);
  // The record's changed box is used only for the same screen shown last time; otherwise the whole
  // overlap is copied.
  const bool sameScreen = m_shownValid && state == m_shown;
  RECT area = RectIntersection(sameScreen ? changed : RECT{0, 0, width, height}, RECT{0, 0, width, height});
  // A cursor that moved, changed or went leaves the back buffer's pixels where it was.
  if (sameScreen && !(cursor == m_shownCursor))
    area = RectUnion(RectUnion(area, m_shownCursor.box), cursor.box);
  // New pixels under the cursor are shown with all of it laid over them again, never half of it twice.
  const bool cursorTouched = !RectEmpty(RectIntersection(area, cursor.box));
  if (cursorTouched) area = RectUnion(area, cursor.box);
  // With nothing to show, the screen is neither locked nor updated, and the shown state stays as
  // it was.
  if (RectEmpty(area)) return;
  // A lock that fails skips this frame's drawing, and the shown state is left unchanged.
  if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return;
  const int bytes = f->BytesPerPixel;
  auto* pixels = static_cast<uint8_t*>(screen->pixels);
  // The copy stays inside the back buffer; the cursor's box may reach past it on a larger screen.
  const RECT copied = RectIntersection(area, RECT{0, 0, width, height});
  const int left = copied.left, count = copied.right - copied.left;
  if (SameAsScreen(f, image.Format())) {
    for (int y = copied.top; y < copied.bottom; ++y) {
      std::memcpy(pixels + static_cast<size_t>(y) * screen->pitch + static_cast<size_t>(left) * bytes,
                  image.Row(y) + static_cast<size_t>(left) * bytes, static_cast<size_t>(count) * bytes);
    }
  } else {
    // Headless SDL gives an 8-bit paletted screen, where mapping each pixel alone would search the
    // palette: one table per format pair keeps the present a lookup a pixel.
    const int sourceBytes = image.BytesPerPixel();
    // Formats wider than 2 bytes are decoded a row at a time. They use the table, keyed by R5G6B5,
    // only on a 1-byte screen; otherwise each pixel goes through ToScreen.
    const bool wide = sourceBytes > 2;
    const D3DFORMAT tableSource = wide ? D3DFMT_R5G6B5 : image.Format();
    const bool useTable = !wide || bytes == 1;
    // The table is rebuilt when the screen format, the source format or the palette hash differs
    // from what it was built for.
    if (useTable && (m_tableScreenFormat != f || m_tableSource != tableSource || m_tablePalette != palette ||
                     m_screenTable.empty())) {
      // P8 needs 256 entries and the 2-byte formats 65536. Each entry decodes its index, read low
      // byte first, as a pixel of the source format.
      const int entries = tableSource == D3DFMT_P8 ? 256 : 65536;
      m_screenTable.resize(static_cast<size_t>(entries));
      for (int v = 0; v < entries; ++v) {
        const uint8_t raw[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        m_screenTable[static_cast<size_t>(v)] = ToScreen(f, DecodePixel(tableSource, raw, nullptr));
      }
      m_tableScreenFormat = f;
      m_tableSource = tableSource;
      m_tablePalette = palette;
    }
    std::vector<uint32_t> row(static_cast<size_t>(count));
    for (int y = copied.top; y < copied.bottom; ++y) {
      const uint8_t* in = image.Row(y) + static_cast<size_t>(left) * sourceBytes;
      if (!wide) {
        for (int x = 0; x < count; ++x) {
          // The key is the byte itself, or two bytes read low byte first.
          const uint32_t key =
              sourceBytes == 1 ? in[x] : static_cast<uint32_t>(in[2 * x] | in[2 * x + 1] << 8);
          row[static_cast<size_t>(x)] = m_screenTable[key];
        }
      } else {
        DecodeRow(image.Format(), in, count, row.data(), nullptr);
        for (int x = 0; x < count; ++x) {
          const uint32_t v = row[static_cast<size_t>(x)];
          row[static_cast<size_t>(x)] =
              useTable ? m_screenTable[((v >> 19) & 31) << 11 | ((v >> 10) & 63) << 5 | ((v >> 3) & 31)]
                       : ToScreen(f, v);
        }
      }
      uint8_t* out = pixels + static_cast<size_t>(y) * screen->pitch + static_cast<size_t>(left) * bytes;
      // Rows are written at the screen's depth. 3-byte screens go a pixel at a time through
      // StoreScreenPixel.
      switch (bytes) {
        case 1:
          for (int x = 0; x < count; ++x) out[x] = static_cast<uint8_t>(row[static_cast<size_t>(x)]);
          break;
        case 2:
          for (int x = 0; x < count; ++x) {
            const uint16_t v = static_cast<uint16_t>(row[static_cast<size_t>(x)]);
            std::memcpy(out + 2 * x, &v, 2);
          }
          break;
        case 4:
          std::memcpy(out, row.data(), static_cast<size_t>(count) * 4);
          break;
        default:
          for (int x = 0; x < count; ++x)
            StoreScreenPixel(out + x * bytes, bytes, row[static_cast<size_t>(x)]);
          break;
      }
    }
  }
  // The cursor is laid over what is shown, never drawn into the back buffer.
  if (cursorTouched) {
    // Walks the whole cursor and skips the pixels off the screen. All of the cursor box lies
    // within area, which was just rewritten, so each pixel blends over fresh back-buffer pixels
    // and not over an older cursor.
    for (int cy = 0; cy < m_cursorHeight; ++cy) {
      const int y = mouseY - m_hotspotY + cy;
      if (y < 0 || y >= screen->h) continue;
      for (int cx = 0; cx < m_cursorWidth; ++cx) {
        const int x = mouseX - m_hotspotX + cx;
        if (x < 0 || x >= screen->w) continue;
        const uint32_t c = m_cursor[static_cast<size_t>(cy) * m_cursorWidth + cx];
        // Fully transparent cursor pixels leave the screen as it is.
        if ((c >> 24) == 0) continue;
        uint8_t* p = pixels + static_cast<size_t>(y) * screen->pitch + x * bytes;
        // The screen pixel is read back as opaque X8R8G8B8 and blended with the cursor pixel, one
        // pixel at a time.
        uint32_t under = FromScreen(f, LoadScreenPixel(p, bytes));
        uint8_t mixed[4];
        std::memcpy(mixed, &under, 4);
        BlendSpanScalar(D3DFMT_A8R8G8B8, reinterpret_cast<const uint8_t*>(&c), nullptr, D3DFMT_X8R8G8B8,
                        mixed, 1);
        std::memcpy(&under, mixed, 4);
        StoreScreenPixel(p, bytes, ToScreen(f, under));
      }
    }
  }
  if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
  // SDL is told about the area rectangle alone.
  SDL_UpdateRect(screen, area.left, area.top, static_cast<Uint32>(area.right - area.left),
                 static_cast<Uint32>(area.bottom - area.top));
  // Remembered only after a frame was really drawn, so the next Present can compare against it.
  m_shown = state;
  m_shownCursor = cursor;
  m_shownValid = true;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float /*z*/,
                      DWORD /*stencil*/) {
  // A nonzero count with no rectangles is refused.
  if (count > 0 && !rects) return D3DERR_INVALIDCALL;
  Image& image = Drawn();
  if (image.locked) return D3DERR_INVALIDCALL;
  // z and stencil are ignored. Without D3DCLEAR_TARGET the call succeeds and does nothing.
  if (!(flags & D3DCLEAR_TARGET)) return D3D_OK;
  // A whole-target clear goes into the record, so the frame can still be compared. Clearing a list
  // of rectangles gives up the record first and fills the pixels directly.
  if (count == 0) {
    m_record.Clear(image, color);
    return D3D_OK;
  }
  m_record.Forfeit(image);
  for (DWORD i = 0; i < count; ++i) {
    const D3DRECT& r = rects[i];
    // Clear clips to the target, as the runtime does; what is left empty clears nothing.
    const RECT clipped =
        RectIntersection(RECT{r.x1, r.y1, r.x2, r.y2}, RECT{0, 0, image.Width(), image.Height()});
    if (!RectEmpty(clipped)) FillRect(image, color, clipped);
  }
  return D3D_OK;
}

HRESULT Device::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  // Only back buffer 0 of type mono exists. The caller gets its own reference to it.
  if (index != 0 || type != D3DBACKBUFFER_TYPE_MONO) return D3DERR_INVALIDCALL;
  m_backBuffer->AddRef();
  *surface = m_backBuffer;
  return D3D_OK;
}

HRESULT Device::CreateImageSurface(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  auto* made = new Surface(this, Surface::Owner::kSelf, nullptr, D3DPOOL_SYSTEMMEM, 0);
  const HRESULT result = made->GetImage().Allocate(width, height, format, E_OUTOFMEMORY);
  // If the allocation fails, the new surface is released and the caller gets null along with the
  // allocation's error.
  if (FAILED(result)) {
    made->Release();
    return result;
  }
  *surface = made;
  return D3D_OK;
}

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture8** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  // Accepts 0 or 1 levels.
  if (levels > 1) return D3DERR_INVALIDCALL;
  const D3DCAPS8& caps = GetAdapterProfile().caps;
  if (width > caps.MaxTextureWidth || height > caps.MaxTextureHeight) return D3DERR_INVALIDCALL;
  auto* made = new Texture(this, pool, usage);
  std::shared_ptr<uint8_t[]> storage;
  const size_t bytes = SharedStorageBytes(width, height, format);
  // Used only grows by the sizes that fitted, so Size - Used never goes below zero. A size of 0
  // never takes a part of the block.
  if (m_sharedStorage && bytes > 0 && bytes <= m_sharedStorageSize - m_sharedStorageUsed) {
    // A view into the block that shares its ownership.
    storage = std::shared_ptr<uint8_t[]>(m_sharedStorage, m_sharedStorage.get() + m_sharedStorageUsed);
  }
  const bool shared = storage != nullptr;
  const HRESULT result =
      made->Level().GetImage().Allocate(width, height, format, D3DERR_OUTOFVIDEOMEMORY, std::move(storage));
  // A refused texture leaves its part of the block to the next.
  if (shared && SUCCEEDED(result)) m_sharedStorageUsed += bytes;
  if (FAILED(result)) {
    made->Release();
    return result;
  }
  *texture = made;
  return D3D_OK;
}

HRESULT Device::CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, UINT count,
                          IDirect3DSurface8* destination, const POINT* destPoints) {
  // The two surfaces must be different, share a format, be unlocked and hold pixels.
  Surface* from = ToSurface(source);
  Surface* to = ToSurface(destination);
  if (!from || !to || from == to) return D3DERR_INVALIDCALL;
  Image& in = from->GetImage();
  Image& out = to->GetImage();
  if (in.Format() != out.Format() || in.locked || out.locked || in.Size() == 0 || out.Size() == 0) {
    return D3DERR_INVALIDCALL;
  }
  if (count > 0 && !sourceRects) return D3DERR_INVALIDCALL;
  // Only after every check: a refused copy must not cost the frame its comparison.
  const auto beforeCopy = [&] {
    SurfaceReading(*from);
    SurfaceChanging(*to);
  };
  const RECT whole{0, 0, in.Width(), in.Height()};
  // A count of 0 copies the whole source once, to (0, 0). Without destPoints, each rectangle lands
  // at its own position.
  const UINT n = count ? count : 1;
  // Every rectangle is checked before anything is copied, so a bad one leaves the surface untouched.
  for (UINT pass = 0; pass < 2; ++pass) {
    for (UINT i = 0; i < n; ++i) {
      const RECT& r = count ? sourceRects[i] : whole;
      const POINT at = destPoints ? destPoints[i] : (count ? POINT{r.left, r.top} : POINT{0, 0});
      if (pass == 0) {
        // The target is checked in 64 bits: a point near the end of the range must not wrap around.
        const int64_t right = int64_t{at.x} + (int64_t{r.right} - r.left);
        const int64_t bottom = int64_t{at.y} + (int64_t{r.bottom} - r.top);
        if (!RectInside(r, in.Width(), in.Height()) || at.x < 0 || at.y < 0 || right > out.Width() ||
            bottom > out.Height()) {
          return D3DERR_INVALIDCALL;
        }
        continue;
      }
      // The device is told once, just before the first rectangle is copied.
      if (i == 0) beforeCopy();
      const RECT target{at.x, at.y, at.x + (r.right - r.left), at.y + (r.bottom - r.top)};
      const int bytes = in.BytesPerPixel();
      const int width = r.right - r.left;
      for (LONG y = 0; y < r.bottom - r.top; ++y) {
        std::memcpy(out.Row(target.top + y) + static_cast<size_t>(target.left) * bytes,
                    in.Row(r.top + y) + static_cast<size_t>(r.left) * bytes,
                    static_cast<size_t>(width) * bytes);
        // Marks travel with the pixels. A source without marks clears the target's marks over the
        // rectangle, so pixels once keyed there do not stay transparent.
        if (in.HasMarks()) {
          std::memcpy(out.MarkRowForWriting(target.top + y) + target.left, in.MarkRow(r.top + y) + r.left,
                      static_cast<size_t>(width));
        }
      }
      if (!in.HasMarks()) out.ClearMarks(target);
    }
  }
  return D3D_OK;
}

void Device::SetGammaRamp(DWORD /*flags*/, const D3DGAMMARAMP* ramp) {
  if (!ramp) return;
  // The ramp is kept whatever SDL makes of it, and the flags are ignored.
  m_ramp = *ramp;
  if (VideoModeSet()) {
    // A display that takes no ramp (the headless driver) keeps the one stored here for GetGammaRamp.
    Uint16 red[256], green[256], blue[256];
    std::memcpy(red, m_ramp.red, sizeof red);
    std::memcpy(green, m_ramp.green, sizeof green);
    std::memcpy(blue, m_ramp.blue, sizeof blue);
    // SDL's result is not looked at.
    SDL_SetGammaRamp(red, green, blue);
  }
}

void Device::GetGammaRamp(D3DGAMMARAMP* ramp) {
  if (ramp) *ramp = m_ramp;
}

HRESULT Device::SetCursorProperties(UINT hotspotX, UINT hotspotY, IDirect3DSurface8* image) {
  Surface* surface = ToSurface(image);
  if (!surface) return D3DERR_INVALIDCALL;
  const Image& pixels = surface->GetImage();
  // The cursor must be A8R8G8B8, 32 or 64 pixels on each side (32 by 64 is allowed), unlocked,
  // with its hotspot inside it.
  const int w = pixels.Width(), h = pixels.Height();
  if (pixels.Format() != D3DFMT_A8R8G8B8 || (w != 32 && w != 64) || (h != 32 && h != 64) || pixels.locked ||
      hotspotX >= static_cast<UINT>(w) || hotspotY >= static_cast<UINT>(h)) {
    return D3DERR_INVALIDCALL;
  }
  // The pixels are copied now, so later writes to the surface do not show until this is called
  // again.
  m_cursor.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::memcpy(&m_cursor[static_cast<size_t>(y) * w], pixels.Row(y), static_cast<size_t>(w) * 4);
  m_cursorWidth = w;
  m_cursorHeight = h;
  // Makes ShowOnScreen see a new cursor even when its box has not moved.
  ++m_cursorImage;
  m_hotspotX = static_cast<int>(hotspotX);
  m_hotspotY = static_cast<int>(hotspotY);
  return D3D_OK;
}

BOOL Device::ShowCursor(BOOL show) {
  const BOOL before = m_cursorShown ? TRUE : FALSE;
  // Returns the previous state. The screen changes only at the next Present.
  m_cursorShown = show != FALSE;
  return before;
}

}  // namespace plat::d3d8
