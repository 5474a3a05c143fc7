// A sprite draw reduced to what it puts on the back buffer: a rectangle of a texture, scaled to the
// nearest pixel, at a place.
#pragma once

#include <cstdint>

#include "platform/d3d8/D3D8Types.h"
#include "platform/d3d8/ID3DXSprite.h"
#include "platform/d3d8/Image.h"

namespace plat::d3d8 {

struct Blit {
  const Image* source = nullptr;
  // The source's content when the draw was asked for; blits of equal fields draw equal pixels.
  uint64_t version = 0;
  RECT area{};
  // The destination rectangle, which may reach past the back buffer.
  int64_t left = 0;
  int64_t top = 0;
  int64_t width = 0;
  int64_t height = 0;

  bool operator==(const Blit& other) const {
    return version == other.version && RectsEqual(area, other.area) && left == other.left &&
           top == other.top && width == other.width && height == other.height;
  }
};

// Checks a sprite draw as the runtime does and makes its blit onto a target of the size. D3D_OK with
// drawn false when nothing of it would reach the target.
HRESULT MakeBlit(const Image& source, const RECT* sourceRect, const D3DXVECTOR2* scaling,
                 const D3DXVECTOR2* translation, int targetWidth, int targetHeight, Blit& blit, bool& drawn);

// Draws the part of the blit inside clip, which lies inside the target.
void RunBlit(const Blit& blit, Image& target, const RECT& clip);

// The part of a target of the size that the blit draws on; empty when it misses it.
RECT BlitBox(const Blit& blit, int targetWidth, int targetHeight);

}  // namespace plat::d3d8
