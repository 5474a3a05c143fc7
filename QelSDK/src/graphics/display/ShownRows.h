// What the screen showed at the last present, row by row, so that a present hands the display only the
// rows that changed since. SDL converts what it is handed to the display's own format (a 16-bit screen
// on a 24-bit desktop, say): handed the whole screen at every frame, a still screen costs that
// conversion as often as it is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Qel {

class ShownRows {
public:
  struct Run {
    int first = 0;
    int count = 0;
    bool operator==(const Run&) const = default;
  };

  // Compares the frame's `height` rows (`rowBytes` bytes each, `pitch` bytes apart) with those shown
  // last, keeps them as shown, and gives the runs of rows that differ: every row when nothing is known
  // of the last frame or it had another shape.
  const std::vector<Run>& Take(const uint8_t* pixels, size_t pitch, size_t rowBytes, int height);
  // The screen was shown some other way: the next Take gives every row.
  void Forget() { m_height = 0; }

private:
  std::vector<uint8_t> m_shown;
  size_t m_rowBytes = 0;
  int m_height = 0;
  std::vector<Run> m_runs;
};

}  // namespace Qel
