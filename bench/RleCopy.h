// The copy of an SDL surface that SDL blits fastest onto surfaces of a given format, with its run-length
// acceleration, so that a bare SDL reference can also be measured at its quickest, beside the plain one.
#pragma once

#include <SDL.h>

namespace bench {

// A keyed image is converted to the destination's format, as SDL_DisplayFormat would, since SDL encodes a
// key only for blits that copy pixels as they are; an image with per-pixel alpha keeps its own format.
// The copy keeps the source's alpha and key flags (SDL would otherwise turn on per-pixel alpha for every
// format with an alpha channel). Owned by the caller (SDL_FreeSurface); null when SDL cannot copy it.
inline SDL_Surface* RleCopy(SDL_Surface* source, const SDL_PixelFormat& destination) {
  const bool perPixelAlpha = (source->flags & SDL_SRCALPHA) && source->format->Amask;
  SDL_PixelFormat format = perPixelAlpha ? *source->format : destination;
  SDL_Surface* copy = SDL_ConvertSurface(source, &format, SDL_SWSURFACE);
  if (!copy) return nullptr;
  if (source->flags & SDL_SRCALPHA) {
    SDL_SetAlpha(copy, SDL_SRCALPHA | SDL_RLEACCEL, source->format->alpha);
  } else {
    SDL_SetAlpha(copy, 0, SDL_ALPHA_OPAQUE);
  }
  if (source->flags & SDL_SRCCOLORKEY)
    SDL_SetColorKey(copy, SDL_SRCCOLORKEY | SDL_RLEACCEL, copy->format->colorkey);
  return copy;
}

}  // namespace bench
