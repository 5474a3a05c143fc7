// Seeds of the C runtime's random numbers after which a test knows the game's next draws.
#pragma once

#include <cstdint>

#include "platform/win/kernel/Random.h"

namespace test {

// A seed after which the first two draws give r1 modulo m1 and r2 modulo m2.
inline uint32_t SeedForDraws(int r1, int m1, int r2 = 0, int m2 = 1) {
  for (uint32_t seed = 1;; ++seed) {
    plat::win::srand(seed);
    const int first = plat::win::rand() % m1;
    if (first == r1 && plat::win::rand() % m2 == r2) return seed;
  }
}

// A seed after which the first draw modulo m is r.
inline uint32_t SeedFor(int r, int m) {
  return SeedForDraws(r, m);
}

}  // namespace test
