// The process-wide account of the bytes that sprite images hold, and the charges made against it.
#include "graphics/surfaces/ImageCharge.h"

#include <atomic>

#include "core/ResourceLimits.h"
#include "graphics/surfaces/DrawingSurface.h"

namespace Qel {
namespace {

std::atomic<uint64_t> gHeld{0};
std::atomic<uint64_t> gLimit{kMaxHeldImageBytes};

// The surface and its charge in one block: the charge is given back once the surface is gone.
struct ChargedSurface {
  ChargedSurface(std::unique_ptr<DrawingSurface> surface, ImageCharge charge)
      : m_charge(std::move(charge)), m_surface(std::move(surface)) {}
  ImageCharge m_charge;
  std::unique_ptr<DrawingSurface> m_surface;
};

bool Passes(uint64_t held, uint64_t bytes, uint64_t limit) {
  return bytes > limit || held > limit - bytes;
}

}  // namespace

ImageCharge& ImageCharge::operator=(ImageCharge&& other) noexcept {
  if (this != &other) {
    GiveBack();
    m_bytes = std::exchange(other.m_bytes, 0);
  }
  return *this;
}

bool ImageCharge::Take(uint64_t bytes) {
  const uint64_t limit = gLimit.load();
  uint64_t held = gHeld.load();
  do {
    if (Passes(held, bytes, limit)) return false;
  } while (!gHeld.compare_exchange_weak(held, held + bytes));
  m_bytes += bytes;
  return true;
}

void ImageCharge::GiveBack() {
  if (m_bytes == 0) return;
  gHeld -= m_bytes;
  m_bytes = 0;
}

uint64_t GetHeldImageBytes() {
  return gHeld.load();
}

bool HeldImagesHaveRoomFor(uint64_t bytes) {
  return !Passes(gHeld.load(), bytes, gLimit.load());
}

uint64_t GetHeldImageBytesLimit() {
  return gLimit.load();
}

void SetHeldImageBytesLimitForTesting(uint64_t limit) {
  gLimit = limit ? limit : kMaxHeldImageBytes;
}

std::string HeldImagesPastLimit() {
  return "the images held together would pass " + std::to_string(gLimit.load() >> 20) + " MiB";
}

std::shared_ptr<DrawingSurface> HoldCharged(DrawingSurface* surface, ImageCharge charge) {
  // Owned before anything is allocated, so that a failed allocation frees it.
  std::unique_ptr<DrawingSurface> owned(surface);
  if (!owned) return nullptr;
  auto holder = std::make_shared<ChargedSurface>(std::move(owned), std::move(charge));
  return std::shared_ptr<DrawingSurface>(holder, holder->m_surface.get());
}

}  // namespace Qel
