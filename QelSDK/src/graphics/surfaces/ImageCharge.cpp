// The process-wide account of the bytes that sprite images hold, and the charges made against it.
#include "graphics/surfaces/ImageCharge.h"

#include <utility>

#include "core/ByteAccount.h"
#include "core/ResourceLimits.h"
#include "graphics/surfaces/DrawingSurface.h"

namespace Qel {
namespace {

// Every image the program keeps.
constinit ByteAccount gHeldImages{kMaxHeldImageBytes};

// The surface and its charge in one block: the charge is given back once the surface is gone.
struct ChargedSurface {
  ChargedSurface(std::unique_ptr<DrawingSurface> surface, ImageCharge charge)
      : m_charge(std::move(charge)), m_surface(std::move(surface)) {}
  ImageCharge m_charge;
  std::unique_ptr<DrawingSurface> m_surface;
};

}  // namespace

ImageCharge::ImageCharge() : ByteCharge(gHeldImages) {}

uint64_t GetHeldImageBytes() {
  return gHeldImages.GetHeld();
}

bool HeldImagesHaveRoomFor(uint64_t bytes) {
  return gHeldImages.HasRoomFor(bytes);
}

uint64_t GetHeldImageBytesLimit() {
  return gHeldImages.GetLimit();
}

void SetHeldImageBytesLimitForTesting(uint64_t limit) {
  gHeldImages.SetLimitForTesting(limit);
}

std::string HeldImagesPastLimit() {
  return "the images held together would pass " + std::to_string(gHeldImages.GetLimit() >> 20) + " MiB";
}

std::shared_ptr<DrawingSurface> HoldCharged(DrawingSurface* surface, ImageCharge charge) {
  // Owned before anything is allocated, so that a failed allocation frees it.
  std::unique_ptr<DrawingSurface> owned(surface);
  if (!owned) return nullptr;
  auto holder = std::make_shared<ChargedSurface>(std::move(owned), std::move(charge));
  return std::shared_ptr<DrawingSurface>(holder, holder->m_surface.get());
}

}  // namespace Qel
