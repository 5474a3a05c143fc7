// The compressed surface's final state: the inner surface made at the first pixel access.
#pragma once

#include "graphics/surfaces/CompressedSurface.h"

namespace Qel {

class CompressedSurface::UncompressedState : public CompressedSurface::DataState {
public:
  // surface may be null when the device made none; the charge of its rows is kept as long as it is.
  UncompressedState(std::unique_ptr<DrawingSurface> surface, ImageCharge charge)
      : m_charge(std::move(charge)), m_surface(std::move(surface)) {}

  int GetWidth() const override { return m_surface ? m_surface->GetWidth() : 0; }
  int GetHeight() const override { return m_surface ? m_surface->GetHeight() : 0; }
  void GetPixelFormat(PixelFormat& format) const override;
  int SetColorKey(const Color& key) override { return m_surface ? m_surface->SetColorKey(key) : 1; }
  void GetColorKey(Color& key) const override;
  bool IsUncompressed() const override { return true; }
  DrawingSurface* GetSurface() const override { return m_surface.get(); }
  std::unique_ptr<DataState> Decompress(const std::string&) override { return nullptr; }

private:
  // Declared first, so that it is given back after the surface is freed.
  ImageCharge m_charge;
  std::unique_ptr<DrawingSurface> m_surface;
};

}  // namespace Qel
