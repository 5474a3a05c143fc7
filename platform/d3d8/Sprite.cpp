// The sprite object: its batch and the checks of a draw that belong to the texture.
#include "platform/d3d8/Sprite.h"

#include "platform/d3d8/Device.h"
#include "platform/d3d8/Texture.h"

namespace plat::d3d8 {

// The sprite holds a reference on its device for its whole life, and the destructor drops it.
Sprite::Sprite(Device* device) : m_device(device) {
  m_device->AddRef();
}

Sprite::~Sprite() {
  m_device->Release();
}

ULONG Sprite::AddRef() {
  return ++m_references;
}

ULONG Sprite::Release() {
  const ULONG left = --m_references;
  if (left == 0) delete this;
  return left;
}

HRESULT Sprite::GetDevice(IDirect3DDevice8** device) {
  if (!device) return D3DERR_INVALIDCALL;
  m_device->AddRef();
  *device = m_device;
  return D3D_OK;
}

// Begin and End only track whether a batch is open: a second Begin, or an End with none open, is
// refused.
HRESULT Sprite::Begin() {
  if (m_begun) return D3DERR_INVALIDCALL;
  m_begun = true;
  return D3D_OK;
}

HRESULT Sprite::End() {
  if (!m_begun) return D3DERR_INVALIDCALL;
  m_begun = false;
  return D3D_OK;
}

HRESULT Sprite::Draw(IDirect3DTexture8* texture, const RECT* sourceRect, const D3DXVECTOR2* scaling,
                     const D3DXVECTOR2* /*rotationCenter*/, float rotation, const D3DXVECTOR2* translation,
                     D3DCOLOR color) {
  Texture* from = ToTexture(texture);
  // Only a texture of this implementation made on this same device can be drawn; any other is
  // refused.
  if (!from || from->Level().GetOwnerDevice() != m_device) return D3DERR_INVALIDCALL;
  // Rotation and colour modulation are not done, so anything but rotation 0 and full white fails;
  // rotationCenter is never read.
  if (rotation != 0.0f || color != 0xFFFFFFFFu) return E_NOTIMPL;
  return m_device->DrawSprite(from->Level().GetImage(), sourceRect, scaling, translation);
}

}  // namespace plat::d3d8
