// What the frame being made has drawn onto the back buffer, and what the frame last shown drew.
//
// An idle game draws the same picture frame after frame, or one that moves in a corner of it. A frame
// that clears the whole back buffer first does not build on the last one, so its draws are held until
// it ends; there they are compared with the last frame's, and carried out only over the part of the
// back buffer that the draws that differ cover. The device shows only that part anew.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/d3d8/Blit.h"
#include "platform/d3d8/Image.h"

namespace plat::d3d8 {

class FrameRecord {
public:
  // A clear of the whole target, and a sprite's blit: carried out now or held.
  void Clear(Image& target, D3DCOLOR color);
  void Draw(Image& target, const Blit& blit);

  // Before the target's pixels are read other than by this record: what is held is carried out.
  void Settle(Image& target);
  // Before they may be written other than by this record: the frame can no longer be compared.
  void Forfeit(Image& target);
  // Before a source's pixels change or are freed: a held draw of it is carried out while it still can be.
  void SourceChanging(Image& target, const Image& source);
  // Everything recorded is forgotten; the target's pixels are not what any frame drew.
  void Forget();

  // At the end of a frame: the part of the target whose pixels may differ from those at the end of the
  // last frame, empty when none do. The next frame starts.
  RECT EndFrame(Image& target);

private:
  struct Op {
    bool clear;
    D3DCOLOR color;  // of a clear
    Blit blit;       // otherwise

    bool operator==(const Op& other) const {
      return clear == other.clear && (clear ? color == other.color : blit == other.blit);
    }
  };

  // Frames of more ops are drawn as they come and not compared.
  static constexpr size_t kMostOps = 4096;

  void Record(Image& target, const Op& op);
  void Run(Image& target, const Op& op, const RECT& clip) const;
  void RunHeld(Image& target);
  // The box of the target that holds every op that differs from the last frame's at its place.
  RECT Difference(const Image& target) const;
  // The held frame's first op, its clear, carried out over the part of box that none of its opaque draws
  // covers: whatever it left under them, they overwrite.
  void ClearUncovered(Image& target, D3DCOLOR color, const RECT& box);

  // The ops of the last frame, valid only when m_lastKnown: the target holds what they drew.
  std::vector<Op> m_last;
  bool m_lastKnown = false;
  // The ops of this frame, valid while m_known: every op of the frame so far.
  std::vector<Op> m_frame;
  bool m_known = true;
  // Every op of m_frame is held, none carried out yet.
  bool m_holding = false;
  // Kept from frame to frame for ClearUncovered, which would otherwise allocate every frame.
  std::vector<RECT> m_covers;
  std::vector<LONG> m_edges;
  std::vector<std::pair<LONG, LONG>> m_spans;
};

// Fills a rectangle that lies inside the image with one colour, and clears its marks.
void FillRect(Image& image, D3DCOLOR color, const RECT& rect);

}  // namespace plat::d3d8
