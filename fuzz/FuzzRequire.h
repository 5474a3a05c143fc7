// The fuzz targets' check: a broken promise ends the run as a crash, which libFuzzer reports with
// the input that broke it.
#pragma once

#include <cstdlib>

namespace fuzzcheck {

inline void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace fuzzcheck
