// Textures of one level.
#include "platform/d3d8/Texture.h"

#include "platform/d3d8/Device.h"

namespace plat::d3d8 {

// The single level surface is owned by the texture, so its references count on the texture; the
// texture holds a device reference of its own.
Texture::Texture(Device* device, D3DPOOL pool, DWORD usage)
    : m_device(device), m_level(device, Surface::Owner::kTexture, this, pool, usage) {
  m_device->AddRef();
}

Texture::~Texture() {
  // The device hears of the level before its pixels are freed.
  m_device->SurfaceChanging(m_level);
  m_level.GetImage().Free();
  m_device->Release();
}

ULONG Texture::AddRef() {
  return ++m_references;
}

ULONG Texture::Release() {
  const ULONG left = --m_references;
  if (left == 0) delete this;
  return left;
}

HRESULT Texture::GetDevice(IDirect3DDevice8** device) {
  return m_level.GetDevice(device);
}

// There is only ever level 0; every level call with another index is refused.
DWORD Texture::GetLevelCount() {
  return 1;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (level != 0) return D3DERR_INVALIDCALL;
  return m_level.GetDesc(desc);
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
  if (level != 0 || !surface) return D3DERR_INVALIDCALL;
  // The reference taken on the level is one on this texture.
  m_level.AddRef();
  *surface = &m_level;
  return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (level != 0) return D3DERR_INVALIDCALL;
  return m_level.LockRect(locked, rect, flags);
}

HRESULT Texture::UnlockRect(UINT level) {
  if (level != 0) return D3DERR_INVALIDCALL;
  return m_level.UnlockRect();
}

Texture* ToTexture(IDirect3DTexture8* texture) {
  return dynamic_cast<Texture*>(texture);
}

}  // namespace plat::d3d8
