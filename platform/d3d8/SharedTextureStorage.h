// One block of pixel storage shared by the textures made together, in place of one allocation each.
#pragma once

#include <utility>
#include <vector>

#include "platform/d3d8/IDirect3DDevice8.h"

namespace plat::d3d8 {

// The textures D3DXCreateTexture makes on the device until EndSharedTextureStorage, of these sizes
// (as asked of it) and format in this order, take their pixels from one block: one allocation and
// one free for them all, where each texture would make its own and free it apart. Each texture is
// still one of its own to lock, load, draw and release; the block goes with the last of them. A
// texture beyond the sizes given gets storage of its own, and a device of another kind shares none.
void BeginSharedTextureStorage(IDirect3DDevice8* device, const std::vector<std::pair<UINT, UINT>>& sizes,
                               D3DFORMAT format);
void EndSharedTextureStorage(IDirect3DDevice8* device);

}  // namespace plat::d3d8
