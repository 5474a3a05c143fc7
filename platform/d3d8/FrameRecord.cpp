// Frames compared draw by draw, so that an unchanged part costs neither drawing nor showing.
#include "platform/d3d8/FrameRecord.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d8/ChangedBox.h"
#include "platform/d3d8/PixelCodec.h"

namespace plat::d3d8 {

namespace {

RECT Whole(const Image& image) {
  return RECT{0, 0, image.Width(), image.Height()};
}

}  // namespace

void FrameRecord::Clear(Image& target, D3DCOLOR color) {
  // Only a frame that begins by covering the whole target is held: one that builds on the last frame
  // may leave other pixels drawn twice than drawn once (blends add up).
  if (m_known && m_frame.empty()) m_holding = m_lastKnown;
  Record(target, Op{true, color, Blit{}});
}

void FrameRecord::Draw(Image& target, const Blit& blit) {
  Record(target, Op{false, 0, blit});
}

void FrameRecord::Record(Image& target, const Op& op) {
  // A caller that draws without presenting would grow the record without end.
  if (m_known && m_frame.size() == kMostOps) Forfeit(target);
  if (m_known) m_frame.push_back(op);
  if (!m_holding) Run(target, op, Whole(target));
}

void FrameRecord::Run(Image& target, const Op& op, const RECT& clip) const {
  if (op.clear) {
    FillRect(target, op.color, clip);
  } else {
    RunBlit(op.blit, target, clip);
  }
}

void FrameRecord::RunHeld(Image& target) {
  if (!m_holding) return;
  m_holding = false;
  for (const Op& op : m_frame) Run(target, op, Whole(target));
}

void FrameRecord::Settle(Image& target) {
  RunHeld(target);
}

void FrameRecord::Forfeit(Image& target) {
  RunHeld(target);
  m_known = false;
  m_frame.clear();
}

void FrameRecord::SourceChanging(Image& target, const Image& source) {
  if (!m_holding) return;
  for (const Op& op : m_frame) {
    if (!op.clear && op.blit.source == &source) {
      RunHeld(target);
      return;
    }
  }
}

void FrameRecord::Forget() {
  m_last.clear();
  m_lastKnown = false;
  m_frame.clear();
  m_known = true;
  m_holding = false;
}

RECT FrameRecord::Difference(const Image& target) const {
  const RECT whole = Whole(target);
  // Where the op drew, clipped to the target; a clear covers all of it.
  return ChangedBox(m_last, m_frame, [&](const Op& op) {
    return op.clear ? whole : BlitBox(op.blit, whole.right, whole.bottom);
  });
}

void FrameRecord::ClearUncovered(Image& target, D3DCOLOR color, const RECT& box) {
  // Only the clear takes marks off the target. (A held frame's target has none to take: whatever
  // brings marks onto it gives up the comparison, and the next frame's clear is carried out whole.)
  if (target.HasMarks()) return FillRect(target, color, box);
  m_covers.clear();
  for (size_t i = 1; i < m_frame.size(); ++i) {
    const Op& op = m_frame[i];
    if (op.clear || !op.blit.source->Opaque()) continue;
    const RECT cover = RectIntersection(box, BlitBox(op.blit, target.Width(), target.Height()));
    if (!RectEmpty(cover)) m_covers.push_back(cover);
  }
  // Band by band between the covers' edges, what lies between the covers that span the band.
  m_edges.assign({box.top, box.bottom});
  for (const RECT& cover : m_covers) {
    m_edges.push_back(cover.top);
    m_edges.push_back(cover.bottom);
  }
  std::sort(m_edges.begin(), m_edges.end());
  m_edges.erase(std::unique(m_edges.begin(), m_edges.end()), m_edges.end());
  for (size_t band = 0; band + 1 < m_edges.size(); ++band) {
    const LONG top = m_edges[band], bottom = m_edges[band + 1];
    m_spans.clear();
    for (const RECT& cover : m_covers) {
      if (cover.top <= top && cover.bottom >= bottom) m_spans.emplace_back(cover.left, cover.right);
    }
    std::sort(m_spans.begin(), m_spans.end());
    LONG x = box.left;
    for (const auto& [left, right] : m_spans) {
      if (left > x) FillRect(target, color, RECT{x, top, left, bottom});
      x = std::max(x, right);
    }
    if (x < box.right) FillRect(target, color, RECT{x, top, box.right, bottom});
  }
}

RECT FrameRecord::EndFrame(Image& target) {
  RECT changed = Whole(target);
  if (m_holding) {
    // Outside the box every op met the same pixels as in the last frame and drew the same ones.
    changed = Difference(target);
    if (!RectEmpty(changed)) {
      // A held frame begins with its clear.
      ClearUncovered(target, m_frame.front().color, changed);
      for (size_t i = 1; i < m_frame.size(); ++i) Run(target, m_frame[i], changed);
    }
  }
  m_last.swap(m_frame);
  m_lastKnown = m_known;
  m_frame.clear();
  m_known = true;
  m_holding = false;
  return changed;
}

void FillRect(Image& image, D3DCOLOR color, const RECT& rect) {
  const int bytes = image.BytesPerPixel();
  uint8_t pixel[4] = {};
  EncodePixel(image.Format(), color, pixel, nullptr);
  const int width = rect.right - rect.left;
  uint8_t* first = image.Row(rect.top) + static_cast<size_t>(rect.left) * bytes;
  // A copy of a size known here is a store; of the pixel's size, a call for every pixel.
  switch (bytes) {
    case 4:
      for (int x = 0; x < width; ++x) std::memcpy(first + 4 * x, pixel, 4);
      break;
    case 2:
      for (int x = 0; x < width; ++x) std::memcpy(first + 2 * x, pixel, 2);
      break;
    default:
      for (int x = 0; x < width; ++x) std::memcpy(first + x * bytes, pixel, static_cast<size_t>(bytes));
      break;
  }
  for (LONG y = rect.top + 1; y < rect.bottom; ++y) {
    std::memcpy(image.Row(y) + static_cast<size_t>(rect.left) * bytes, first,
                static_cast<size_t>(width) * bytes);
  }
  image.ClearMarks(rect);
}

}  // namespace plat::d3d8
