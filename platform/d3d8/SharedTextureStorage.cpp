// One block of pixel storage shared by the textures made together, in place of one allocation each.
#include "platform/d3d8/SharedTextureStorage.h"

#include <cstddef>

#include "platform/d3d8/D3DX8.h"
#include "platform/d3d8/Device.h"

namespace plat::d3d8 {

void BeginSharedTextureStorage(IDirect3DDevice8* device, const std::vector<std::pair<UINT, UINT>>& sizes,
                               D3DFORMAT format) {
  auto* ours = dynamic_cast<Device*>(device);
  if (!ours) return;
  size_t bytes = 0;
  for (auto [width, height] : sizes) {
    // Sized as the textures will be made, after any rounding the adapter asks for.
    if (FAILED(D3DXCheckTextureRequirements(device, &width, &height, nullptr, 0, &format, D3DPOOL_MANAGED)))
      continue;
    bytes += Device::SharedStorageBytes(width, height, format);
  }
  ours->BeginSharedStorage(bytes);
}

void EndSharedTextureStorage(IDirect3DDevice8* device) {
  if (auto* ours = dynamic_cast<Device*>(device)) ours->EndSharedStorage();
}

}  // namespace plat::d3d8
