// The software device: its back buffer, frames, clears, copies, gamma and the cursor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d8/FrameRecord.h"
#include "platform/d3d8/ID3DXSprite.h"
#include "platform/d3d8/IDirect3DDevice8.h"
#include "platform/d3d8/Surface.h"

namespace plat::d3d8 {

class Direct3D;

class Device final : public IDirect3DDevice8 {
public:
  // Holds a reference to the Direct3D object; Init makes the back buffer.
  Device(Direct3D* direct3D, const D3DDEVICE_CREATION_PARAMETERS& creation,
         const D3DPRESENT_PARAMETERS& parameters);
  ~Device() override;
  HRESULT Init();

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT TestCooperativeLevel() override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
  HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
  HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                  const void* dirtyRegion) override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil) override;
  HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) override;
  HRESULT CreateImageSurface(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) override;
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture8** texture) override;
  HRESULT CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, UINT count,
                    IDirect3DSurface8* destination, const POINT* destPoints) override;
  void SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) override;
  void GetGammaRamp(D3DGAMMARAMP* ramp) override;
  HRESULT SetCursorProperties(UINT hotspotX, UINT hotspotY, IDirect3DSurface8* image) override;
  BOOL ShowCursor(BOOL show) override;

  // A sprite's draw of a texture's pixels, checked against the back buffer.
  HRESULT DrawSprite(const Image& source, const RECT* sourceRect, const D3DXVECTOR2* scaling,
                     const D3DXVECTOR2* translation);
  // Called before a surface of this device is locked, loaded into, copied onto or freed.
  void SurfaceChanging(Surface& surface);
  // Called before a surface of this device is read other than by drawing it as a sprite.
  void SurfaceReading(Surface& surface);
  // The textures made until EndSharedStorage take their pixels from one block of this many bytes, in
  // the order made, where each would make its own: one allocation and one free for them all. One
  // that does not fit in what is left gets storage of its own. The block is freed with the last
  // texture holding a part of it; no block is made when there is no memory for it.
  void BeginSharedStorage(size_t bytes);
  void EndSharedStorage();
  // What a texture of the size and format takes of the block.
  static size_t SharedStorageBytes(UINT width, UINT height, D3DFORMAT format);

private:
  // The screen a present went to: on the same one, only what changed since is shown anew.
  struct ScreenState {
    const void* screen = nullptr;
    const void* pixels = nullptr;
    int width = 0;
    int height = 0;
    uint64_t palette = 0;
    bool operator==(const ScreenState&) const = default;
  };
  // Where the cursor was laid over the screen, and which image; an empty box when it was not.
  struct CursorState {
    RECT box{0, 0, 0, 0};
    uint64_t image = 0;
    bool operator==(const CursorState& other) const {
      return RectsEqual(box, other.box) && image == other.image;
    }
  };

  Image& Drawn() { return m_backBuffer->GetImage(); }
  // A full-screen device takes the screen for its focus window. One without a focus window (tests
  // and benchmarks that set a video mode of their own) presents into whatever mode is set.
  bool TakesScreen(const D3DPRESENT_PARAMETERS& parameters) const;
  static D3DDISPLAYMODE ScreenMode(const D3DPRESENT_PARAMETERS& parameters);
  // Shows the changed part of the back buffer, or all of it on a screen not shown before.
  void ShowOnScreen(const RECT& changed);

  Direct3D* m_direct3D;
  ULONG m_references = 1;
  D3DDEVICE_CREATION_PARAMETERS m_creation;
  D3DPRESENT_PARAMETERS m_parameters;
  Surface* m_backBuffer;
  bool m_inScene = false;
  // The screen this full-screen device took went back to the desktop: only a reset takes it again.
  bool m_screenLost = false;
  D3DGAMMARAMP m_ramp;
  std::vector<uint32_t> m_cursor;  // A8R8G8B8 rows
  int m_cursorWidth = 0;
  int m_cursorHeight = 0;
  int m_hotspotX = 0;
  int m_hotspotY = 0;
  bool m_cursorShown = false;
  uint64_t m_cursorImage = 0;  // counts the cursor images set
  FrameRecord m_record;
  std::shared_ptr<uint8_t[]> m_sharedStorage;
  size_t m_sharedStorageUsed = 0;
  size_t m_sharedStorageSize = 0;
  ScreenState m_shown;
  CursorState m_shownCursor;
  bool m_shownValid = false;
  // Screen pixels of every 16-bit value (or P8 index) of the back buffer's format, for a screen
  // whose format is not the back buffer's; 32-bit back buffers use it through R5G6B5 on an 8-bit
  // screen. Rebuilt when the screen's format, its palette or the back buffer's format changes.
  std::vector<uint32_t> m_screenTable;
  const void* m_tableScreenFormat = nullptr;
  D3DFORMAT m_tableSource = D3DFMT_UNKNOWN;
  uint64_t m_tablePalette = 0;
};

}  // namespace plat::d3d8
