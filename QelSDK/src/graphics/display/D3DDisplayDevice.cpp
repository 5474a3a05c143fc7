// The Direct3D 8 display device: the device for the game window, its back buffer, frames with recovery of
// a lost device, gamma, surfaces made through the utility library, and the hardware cursor.
#include "graphics/display/D3DDisplayDevice.h"

#include <algorithm>
#include <climits>
#include <new>

#include "graphics/display/CursorClientPosition.h"
#include "graphics/display/D3DBackBuffer.h"
#include "graphics/display/D3DFormats.h"
#include "graphics/display/D3DSurface.h"
#include "graphics/display/D3DTexture.h"
#include "graphics/display/GammaRamp.h"
#include "graphics/display/LastDisplayError.h"
#include "graphics/surfaces/SurfaceRegistry.h"
#include "platform/d3d8/SharedTextureStorage.h"
#include "platform/win/user/Gamma.h"

namespace d3d = plat::d3d8;

namespace Qel {
namespace {

// Both the general out-of-memory code and the video-memory code count as running out of memory, so
// surface creation reports one error for either.
bool IsOutOfMemory(d3d::HRESULT result) {
  return result == d3d::E_OUTOFMEMORY || result == d3d::D3DERR_OUTOFVIDEOMEMORY;
}

// The cursor sizes the device takes: 32 up to 32, 64 above.
int CursorSide(int side) {
  // Sides above 32 take 64 and smaller ones take 32, so a 20 by 40 image gets a 32 by 64 cursor
  // surface. Sides above 64 are rejected before this is reached.
  return side > 32 ? 64 : 32;
}

}  // namespace

D3DDisplayDevice::D3DDisplayDevice() = default;

// The back buffer goes first because its surface, sprite and scratch texture were all made from
// the device that is released next.
D3DDisplayDevice::~D3DDisplayDevice() {
  m_backBuffer.reset();
  if (m_device) m_device->Release();
  m_device = nullptr;
}

// The device is made only once; a second Open fails while a device is held. Any exception is
// turned into kResultOther.
int D3DDisplayDevice::DoOpen(int width, int height, const PixelFormat& format, bool fullScreen,
                             const void* openParameters) {
  if (m_device) return kResultFailed;
  const auto* record = static_cast<const D3DDeviceParameters*>(openParameters);
  if (!record || !record->direct3D) return kResultFailed;
  try {
    d3d::D3DPRESENT_PARAMETERS parameters;
    parameters.BackBufferWidth = static_cast<d3d::UINT>(width);
    parameters.BackBufferHeight = static_cast<d3d::UINT>(height);
    parameters.BackBufferFormat = D3DFormatFromPixelFormat(format);
    parameters.BackBufferCount = record->backBufferCount;
    parameters.MultiSampleType = record->multiSampleType;
    parameters.SwapEffect = record->swapEffect;
    parameters.hDeviceWindow = record->deviceWindow;
    // Full screen maps to Windowed being false.
    parameters.Windowed = fullScreen ? d3d::FALSE : d3d::TRUE;
    parameters.EnableAutoDepthStencil = static_cast<d3d::BOOL>(record->enableAutoDepthStencil);
    parameters.AutoDepthStencilFormat = record->autoDepthStencilFormat;
    parameters.Flags = record->flags;
    parameters.FullScreen_RefreshRateInHz = record->fullScreenRefreshRate;
    parameters.FullScreen_PresentationInterval = record->fullScreenPresentationInterval;
    // The size is checked only after the parameters are filled, but still before the device is
    // touched, so a bad size leaves nothing to undo.
    if (width <= 0 || height <= 0) return kResultFailed;

    d3d::IDirect3DDevice8* device = nullptr;
    const d3d::HRESULT created =
        record->direct3D->CreateDevice(record->adapter, record->deviceType, record->focusWindow,
                                       record->behaviorFlags, &parameters, &device);
    // Out of video memory and not available get their own result codes; any other failure is
    // kResultFailed, and success without a device is kResultOther.
    if (created == d3d::D3DERR_OUTOFVIDEOMEMORY) return kResultOutOfVideoMemory;
    if (created == d3d::D3DERR_NOTAVAILABLE) return kResultNotAvailable;
    if (d3d::FAILED(created)) return kResultFailed;
    if (!device) return kResultOther;
    m_device = device;
    // The parameters are kept so that DoBeginFrame can reset a lost device with the same settings.
    m_presentParameters = parameters;
    // Without a back buffer the new device is released again, so a failed Open holds nothing.
    if (!BuildBackBuffer()) {
      m_device->Release();
      m_device = nullptr;
      return kResultOther;
    }
    // The focus window is stored only on success; DoGetMousePosition measures the cursor against
    // it.
    m_focusWindow = record->focusWindow;
    return 0;
  } catch (...) {
    return kResultOther;
  }
}

// Returns true at once when a back buffer already exists, so DoBeginFrame can call it every frame.
// Resources are made in the order surface, sprite, scratch, and each failure releases what was
// made before it, in reverse order.
bool D3DDisplayDevice::BuildBackBuffer() {
  if (!m_device) return false;
  if (m_backBuffer) return true;
  d3d::IDirect3DSurface8* surface = nullptr;
  if (d3d::FAILED(m_device->GetBackBuffer(0, d3d::D3DBACKBUFFER_TYPE_MONO, &surface)) || !surface)
    return false;
  d3d::ID3DXSprite* sprite = nullptr;
  if (d3d::FAILED(d3d::D3DXCreateSprite(m_device, &sprite)) || !sprite) {
    surface->Release();
    return false;
  }
  d3d::IDirect3DTexture8* scratch = nullptr;
  if (d3d::FAILED(d3d::D3DXCreateTexture(m_device, kScratchSize, kScratchSize, 1, 0, d3d::D3DFMT_A8R8G8B8,
                                         d3d::D3DPOOL_MANAGED, &scratch)) ||
      !scratch) {
    sprite->Release();
    surface->Release();
    return false;
  }
  m_backBuffer.reset(new (std::nothrow) D3DBackBuffer(surface, sprite, scratch));
  if (!m_backBuffer) {
    scratch->Release();
    sprite->Release();
    surface->Release();
    return false;
  }
  // Only a fully built back buffer is registered with the surface registry.
  SurfaceRegistry::Instance()->Register(m_backBuffer.get());
  return true;
}

int D3DDisplayDevice::GetWidth() const {
  return m_backBuffer ? m_backBuffer->GetWidth() : 0;
}

int D3DDisplayDevice::GetHeight() const {
  return m_backBuffer ? m_backBuffer->GetHeight() : 0;
}

PixelFormat D3DDisplayDevice::DoGetPixelFormat() const {
  return m_backBuffer ? m_backBuffer->GetPixelFormat() : kPixelFormatNone;
}

// Both sizes are 0 without a device, when the caps cannot be read, or for any kind other than the
// two texture kinds.
void D3DDisplayDevice::GetLargestSurface(int kind, int& width, int& height) const {
  width = 0;
  height = 0;
  d3d::D3DCAPS8 caps;
  if ((kind != kSurfaceDefault && kind != kSurfaceManaged) || !m_device ||
      d3d::FAILED(m_device->GetDeviceCaps(&caps)))
    return;
  // The caps are unsigned, so they are clamped to INT_MAX before the cast: a reported 0xFFFFFFFF
  // becomes INT_MAX instead of a negative width.
  width = static_cast<int>(std::min(caps.MaxTextureWidth, static_cast<d3d::DWORD>(INT_MAX)));
  height = static_cast<int>(std::min(caps.MaxTextureHeight, static_cast<d3d::DWORD>(INT_MAX)));
}

// Gives 0 without a device or when the caps cannot be read.
uint32_t D3DDisplayDevice::GetCapabilities() const {
  d3d::D3DCAPS8 caps;
  if (!m_device || d3d::FAILED(m_device->GetDeviceCaps(&caps))) return 0;
  uint32_t capabilities = 0;
  if (caps.TextureCaps & d3d::D3DPTEXTURECAPS_ALPHA) capabilities |= kCapsAlphaBlending;
  if (caps.CursorCaps != 0) capabilities |= kCapsHardwareCursor;
  return capabilities;
}

int D3DDisplayDevice::DoFillRect(const Rect* area, const Color& color) {
  if (!m_device) return kResultNoDevice;
  Color packed;
  // The colour is converted to A8R8G8B8 because Clear takes a packed 32-bit colour.
  color.ConvertTo(packed, kPixelFormatA8R8G8B8);
  const d3d::D3DRECT rect =
      area ? d3d::D3DRECT{area->Left(), area->Top(), area->Right(), area->Bottom()} : d3d::D3DRECT{};
  // A null area clears with a count of 0 and no rectangle, which clears the whole render target.
  // Otherwise the one rectangle runs from left and top to right and bottom.
  const d3d::HRESULT cleared = m_device->Clear(area ? 1 : 0, area ? &rect : nullptr, d3d::D3DCLEAR_TARGET,
                                               packed.GetPacked(), 1.0f, 0);
  return d3d::FAILED(cleared) ? kResultFailed : 0;
}

int D3DDisplayDevice::DoBeginFrame() {
  if (!m_device) return kResultNoDevice;
  const d3d::HRESULT level = m_device->TestCooperativeLevel();
  // Only a device that reports it can be reset is reset. The back buffer is dropped first, since
  // Direct3D refuses Reset while references to the back buffer are held.
  if (level == d3d::D3DERR_DEVICENOTRESET) {
    m_backBuffer.reset();
    // Reset gets a copy because it takes a writable pointer, so the stored parameters stay as Open
    // set them.
    d3d::D3DPRESENT_PARAMETERS parameters = m_presentParameters;
    if (d3d::FAILED(m_device->Reset(&parameters))) return kResultNoDevice;
    // The result is not checked here; the call below retries the build and skips the frame if it
    // still fails.
    BuildBackBuffer();
  } else if (d3d::FAILED(level)) {
    return kResultNoDevice;  // lost: tried again next frame
  }
  // A back buffer whose rebuild failed is tried again each frame; without one nothing can be drawn.
  if (!BuildBackBuffer()) return kResultNoDevice;
  if (d3d::FAILED(m_device->BeginScene())) return kResultNoDevice;
  // The sprite batch is opened after BeginScene and closed in DoEndFrame before EndScene, so every
  // sprite draw of the frame falls inside the scene.
  m_backBuffer->BeginSpriteBatch();
  return 0;
}

int D3DDisplayDevice::DoEndFrame() {
  if (!m_device) return kResultNoDevice;
  // The back buffer can be missing if it was dropped for a reset, so the batch is closed only when
  // one is held.
  if (m_backBuffer) m_backBuffer->EndSpriteBatch();
  return d3d::FAILED(m_device->EndScene()) ? kResultFailed : 0;
}

// Null whenever no back buffer is held, for example after a rebuild has failed.
DrawingSurface* D3DDisplayDevice::DoGetBackBuffer() {
  return m_backBuffer.get();
}

int D3DDisplayDevice::DoPresent() {
  if (!m_device) return kResultNoDevice;
  // All four arguments are null, so the whole back buffer is shown in the device window. A failed
  // Present is reported as having no device.
  return d3d::FAILED(m_device->Present(nullptr, nullptr, nullptr, nullptr)) ? kResultNoDevice : 0;
}

int D3DDisplayDevice::DoSetGamma(float red, float green, float blue) {
  if (!m_device) return kResultNoDevice;
  d3d::D3DGAMMARAMP ramp;
  BuildGammaRamp(red, ramp.red);
  BuildGammaRamp(green, ramp.green);
  BuildGammaRamp(blue, ramp.blue);
  // The result of SetGammaRamp is not used; success is judged by whether the device is in a usable
  // state.
  m_device->SetGammaRamp(d3d::D3DSGR_NO_CALIBRATION, &ramp);
  if (d3d::SUCCEEDED(m_device->TestCooperativeLevel())) return 0;
  // A lost device cannot show its ramp, so the screen takes it through the window.
  d3d::D3DDEVICE_CREATION_PARAMETERS creation;
  if (d3d::FAILED(m_device->GetCreationParameters(&creation))) return kResultNoDevice;
  // The ramp goes to the focus window's screen through GDI, and the window's device context is
  // released again whichever way the call turns out.
  plat::win::HDC dc = plat::win::GetDC(creation.hFocusWindow);
  const plat::win::BOOL applied = plat::win::SetDeviceGammaRamp(dc, &ramp);
  plat::win::ReleaseDC(creation.hFocusWindow, dc);
  return applied ? 0 : kResultNoDevice;
}

D3DSurface* D3DDisplayDevice::NewImageSurface(int width, int height, const PixelFormat& format, int& error) {
  if (!m_device) {
    error = kDisplayErrorNoDevice;
    return nullptr;
  }
  d3d::IDirect3DSurface8* surface = nullptr;
  // A size of zero or less is treated as an invalid call, so it takes the same path as a failure
  // reported by Direct3D.
  const d3d::HRESULT created =
      width <= 0 || height <= 0
          ? d3d::D3DERR_INVALIDCALL
          : m_device->CreateImageSurface(static_cast<d3d::UINT>(width), static_cast<d3d::UINT>(height),
                                         D3DFormatFromPixelFormat(format), &surface);
  if (IsOutOfMemory(created)) {
    error = kDisplayErrorOutOfMemory;
    return nullptr;
  }
  if (d3d::FAILED(created) || !surface) {
    error = kDisplayErrorOther;
    return nullptr;
  }
  // If the wrapper cannot be allocated, the Direct3D surface is released and null is returned with
  // the out-of-memory error.
  auto* wrapper = new (std::nothrow) D3DSurface(surface);
  if (!wrapper) {
    surface->Release();
    error = kDisplayErrorOutOfMemory;
  }
  return wrapper;
}

D3DTexture* D3DDisplayDevice::NewTexture(int width, int height, const PixelFormat& format, int& error) {
  if (!m_device) {
    error = kDisplayErrorNoDevice;
    return nullptr;
  }
  d3d::IDirect3DTexture8* texture = nullptr;
  const d3d::HRESULT created =
      width <= 0 || height <= 0
          ? d3d::D3DERR_INVALIDCALL
          : d3d::D3DXCreateTexture(m_device, static_cast<d3d::UINT>(width), static_cast<d3d::UINT>(height), 1,
                                   0, D3DFormatFromPixelFormat(format), d3d::D3DPOOL_MANAGED, &texture);
  if (IsOutOfMemory(created)) {
    error = kDisplayErrorOutOfMemory;
    return nullptr;
  }
  if (d3d::FAILED(created) || !texture) {
    error = kDisplayErrorOther;
    return nullptr;
  }
  auto* wrapper = new (std::nothrow) D3DTexture(texture, width, height);
  if (!wrapper) {
    texture->Release();
    error = kDisplayErrorOutOfMemory;
    return nullptr;
  }
  // A texture shrunk to the device's largest side cannot hold the image: no part of it is handed out.
  if (wrapper->GetWidth() < width || wrapper->GetHeight() < height) {
    delete wrapper;
    error = kDisplayErrorOther;
    return nullptr;
  }
  return wrapper;
}

DrawingSurface* D3DDisplayDevice::DoCreateSurface(int width, int height, const PixelFormat& format,
                                                  int kind) {
  int error = 0;
  DrawingSurface* surface = nullptr;
  // Both texture kinds become textures and the image kind becomes an image surface. Any other kind
  // fails with kDisplayErrorBadKind without touching the device.
  switch (kind) {
    case kSurfaceDefault:
    case kSurfaceManaged:
      surface = NewTexture(width, height, format, error);
      break;
    case kSurfaceImage:
      surface = NewImageSurface(width, height, format, error);
      break;
    default:
      error = kDisplayErrorBadKind;
      break;
  }
  // The last display error is set only on failure; a success leaves it unchanged.
  if (!surface) SetLastDisplayError(error);
  return surface;
}

void D3DDisplayDevice::BeginSurfaceGroup(const std::vector<std::pair<int, int>>& sizes,
                                         const PixelFormat& format, int kind) {
  // Only the two texture kinds take part in a group. Entries with a side of zero or less are
  // dropped before the sizes are handed to the shared storage.
  if (!m_device || (kind != kSurfaceDefault && kind != kSurfaceManaged)) return;
  std::vector<std::pair<d3d::UINT, d3d::UINT>> textures;
  textures.reserve(sizes.size());
  for (const auto& [width, height] : sizes) {
    if (width > 0 && height > 0)
      textures.emplace_back(static_cast<d3d::UINT>(width), static_cast<d3d::UINT>(height));
  }
  d3d::BeginSharedTextureStorage(m_device, textures, D3DFormatFromPixelFormat(format));
}

void D3DDisplayDevice::EndSurfaceGroup() {
  if (m_device) d3d::EndSharedTextureStorage(m_device);
}

DrawingSurface* D3DDisplayDevice::DoCreateSurfaceFromPixels(const void* pixels, int width, int height,
                                                            int pitch, const PixelFormat& format, int kind,
                                                            const Color* colorKey) {
  int error = 0;
  // The unique_ptr deletes the new surface on every failure path below.
  std::unique_ptr<DrawingSurface> surface;
  d3d::IDirect3DSurface8* target = nullptr;
  switch (kind) {
    case kSurfaceDefault:
    case kSurfaceManaged: {
      D3DTexture* texture = NewTexture(width, height, format, error);
      surface.reset(texture);
      if (texture) {
        // A texture whose level-0 surface cannot be had leaves target null, so the surface is
        // deleted and kDisplayErrorOther is reported.
        target = texture->GetLevelSurface();
        if (!target) error = kDisplayErrorOther;
      }
      break;
    }
    case kSurfaceImage: {
      D3DSurface* image = NewImageSurface(width, height, format, error);
      surface.reset(image);
      if (image) {
        target = image->GetD3DSurface();
        // This reference matches the single Release after loading, so both kinds leave the load
        // with the same reference count.
        target->AddRef();
      }
      break;
    }
    default:
      error = kDisplayErrorBadKind;
      break;
  }
  if (!target) {
    SetLastDisplayError(error);
    return nullptr;
  }
  // Without a colour key the key is 0, which the utility library reads as no colour key.
  const uint32_t key = colorKey ? PackD3DColorKey(*colorKey) : 0;
  // The whole width by height of the pixels is loaded, read with the given pitch. Null pixels or a
  // pitch of zero or less count as an invalid call.
  const d3d::RECT source{0, 0, width, height};
  const d3d::HRESULT loaded =
      !pixels || pitch <= 0
          ? d3d::D3DERR_INVALIDCALL
          : d3d::D3DXLoadSurfaceFromMemory(target, nullptr, nullptr, pixels, D3DFormatFromPixelFormat(format),
                                           static_cast<d3d::UINT>(pitch), nullptr, &source,
                                           d3d::D3DX_FILTER_NONE, key);
  target->Release();
  if (d3d::FAILED(loaded)) {
    SetLastDisplayError(kDisplayErrorBadKind);
    return nullptr;
  }
  // The keyed pixels are transparent now; the surface still says which colour they were, as every
  // display's surfaces do.
  if (colorKey && *colorKey != Color::TransparentBlack(kPixelFormatA8R8G8B8)) surface->SetColorKey(*colorKey);
  return surface.release();
}

DrawingSurface* D3DDisplayDevice::NewSurfaceFromImage(const d3d::D3DXIMAGE_INFO& info, const Color* colorKey,
                                                      bool fromFile, const char* fileName, const void* data,
                                                      uint32_t size) {
  int error = 0;
  // The surface is made at the size and in the format the image reports, so no scaling or format
  // change is asked for; the load uses no filter.
  std::unique_ptr<D3DSurface> surface(NewImageSurface(static_cast<int>(info.Width),
                                                      static_cast<int>(info.Height),
                                                      PixelFormatFromD3DFormat(info.Format), error));
  if (!surface) {
    SetLastDisplayError(error);
    return nullptr;
  }
  const uint32_t key = colorKey ? PackD3DColorKey(*colorKey) : 0;
  const d3d::HRESULT loaded =
      fromFile ? d3d::D3DXLoadSurfaceFromFile(surface->GetD3DSurface(), nullptr, nullptr, fileName, nullptr,
                                              d3d::D3DX_FILTER_NONE, key, nullptr)
               : d3d::D3DXLoadSurfaceFromFileInMemory(surface->GetD3DSurface(), nullptr, nullptr, data, size,
                                                      nullptr, d3d::D3DX_FILTER_NONE, key, nullptr);
  if (d3d::FAILED(loaded)) {
    SetLastDisplayError(kDisplayErrorBadKind);
    return nullptr;
  }
  return surface.release();
}

DrawingSurface* D3DDisplayDevice::CreateSurfaceFromImageFile(const char* fileName, int,
                                                             const Color* colorKey) {
  if (!m_device) {
    SetLastDisplayError(kDisplayErrorNoDevice);
    return nullptr;
  }
  d3d::D3DXIMAGE_INFO info;
  // A null name fails before the file is read. The image header is read first to size the surface.
  if (!fileName || d3d::FAILED(d3d::D3DXGetImageInfoFromFile(fileName, &info))) {
    SetLastDisplayError(kDisplayErrorBadKind);
    return nullptr;
  }
  return NewSurfaceFromImage(info, colorKey, true, fileName, nullptr, 0);
}

DrawingSurface* D3DDisplayDevice::CreateSurfaceFromImageData(const void* data, uint32_t size, int,
                                                             const Color* colorKey) {
  if (!m_device) {
    SetLastDisplayError(kDisplayErrorNoDevice);
    return nullptr;
  }
  d3d::D3DXIMAGE_INFO info;
  // The size is passed on unchecked; only null data is refused here.
  if (!data || d3d::FAILED(d3d::D3DXGetImageInfoFromFileInMemory(data, size, &info))) {
    SetLastDisplayError(kDisplayErrorBadKind);
    return nullptr;
  }
  return NewSurfaceFromImage(info, colorKey, false, nullptr, data, size);
}

Point2 D3DDisplayDevice::DoGetMousePosition() const {
  if (!m_device) return Point2(0, 0);
  // The position is relative to the focus window recorded at Open; without a device it is 0,0.
  return GetCursorClientPosition(m_focusWindow);
}

int D3DDisplayDevice::SetCursorImage(DrawingSurface* image, const Point2& hotspot) {
  if (!m_device || !image) return kResultFailed;
  const int width = image->GetWidth();
  const int height = image->GetHeight();
  const auto hotspotX = static_cast<d3d::UINT>(hotspot.X());
  const auto hotspotY = static_cast<d3d::UINT>(hotspot.Y());
  // An A8R8G8B8 Direct3D surface with sides of 32 or 64 is handed to the device as it is; any
  // other image is copied into a new surface of cursor size.
  auto* surface = dynamic_cast<D3DSurface*>(image);
  if (surface && image->GetPixelFormat() == kPixelFormatA8R8G8B8 && (width == 32 || width == 64) &&
      (height == 32 || height == 64)) {
    return d3d::FAILED(m_device->SetCursorProperties(hotspotX, hotspotY, surface->GetD3DSurface()))
               ? kResultFailed
               : 0;
  }
  if (width > 64 || height > 64) return kResultFailed;
  int error = 0;
  std::unique_ptr<D3DSurface> cursor(
      NewImageSurface(CursorSide(width), CursorSide(height), kPixelFormatA8R8G8B8, error));
  if (!cursor) return kResultFailed;
  // The copy lands at the top left of the padded surface, so the hotspot still points at the same
  // pixel. The copy's result is returned, and the cursor is set only when it is 0.
  const int copied = image->CopyTo(cursor.get(), Point2(0, 0));
  if (copied == 0) m_device->SetCursorProperties(hotspotX, hotspotY, cursor->GetD3DSurface());
  return copied;
}

// Gives 1 whether or not a device is held.
int D3DDisplayDevice::ShowCursor() {
  if (m_device) m_device->ShowCursor(d3d::TRUE);
  return 1;
}

int D3DDisplayDevice::HideCursor() {
  if (m_device) m_device->ShowCursor(d3d::FALSE);
  return 1;
}

}  // namespace Qel
