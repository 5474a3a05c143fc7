// The rows the screen showed at the last present, and which rows of a new frame differ from them.
#include "graphics/display/ShownRows.h"

#include <cstring>

namespace Qel {

const std::vector<ShownRows::Run>& ShownRows::Take(const uint8_t* pixels, size_t pitch, size_t rowBytes,
                                                   int height) {
  m_runs.clear();
  if (!pixels || height <= 0 || rowBytes == 0) return m_runs;
  // Neither is ever 0 once a frame was taken.
  const bool known = m_rowBytes == rowBytes && m_height == height;
  if (!known) {
    m_shown.assign(rowBytes * static_cast<size_t>(height), 0);
    m_rowBytes = rowBytes;
    m_height = height;
  }
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + pitch * static_cast<size_t>(y);
    uint8_t* shown = m_shown.data() + rowBytes * static_cast<size_t>(y);
    if (known && std::memcmp(row, shown, rowBytes) == 0) continue;
    std::memcpy(shown, row, rowBytes);
    if (!m_runs.empty() && m_runs.back().first + m_runs.back().count == y) {
      ++m_runs.back().count;
    } else {
      m_runs.push_back({y, 1});
    }
  }
  return m_runs;
}

}  // namespace Qel
