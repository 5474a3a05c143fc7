// The part of a target that a frame's draws may change against the last frame's, found from the two
// frames' lists of draws: both this device's frame record and the SDL display's compare frames so.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/d3d8/Image.h"

namespace plat::d3d8 {

// Draws of equal value draw equal pixels over equal pixels; boxOf(draw) is where a draw may write,
// clipped to the target. Outside the box both frames' draws met the same pixels and left the same
// ones; empty when no draw differs.
template <typename Draw, typename BoxOf>
RECT ChangedBox(const std::vector<Draw>& last, const std::vector<Draw>& frame, BoxOf boxOf) {
  RECT box{0, 0, 0, 0};
  const auto add = [&](const Draw& draw) { box = RectUnion(box, boxOf(draw)); };
  if (frame.size() == last.size()) {
    // Both where a changed draw wrote before and where it writes now.
    for (size_t i = 0; i < frame.size(); ++i) {
      if (frame[i] == last[i]) continue;
      add(frame[i]);
      add(last[i]);
    }
    return box;
  }
  // Draws came or went: what lies between the draws both frames begin with and those they end with.
  size_t first = 0;
  while (first < frame.size() && first < last.size() && frame[first] == last[first]) ++first;
  size_t end = 0;
  while (end < frame.size() - first && end < last.size() - first &&
         frame[frame.size() - 1 - end] == last[last.size() - 1 - end]) {
    ++end;
  }
  for (size_t i = first; i < frame.size() - end; ++i) add(frame[i]);
  for (size_t i = first; i < last.size() - end; ++i) add(last[i]);
  return box;
}

}  // namespace plat::d3d8
