// Frames onto the SDL screen compared draw by draw, so that an unchanged part costs neither drawing nor
// showing.
#include "graphics/display/SDLFrameRecord.h"

#include <algorithm>

#include "graphics/display/SDLSurface.h"
#include "platform/d3d8/ChangedBox.h"

namespace Qel {
namespace {

using plat::win::RECT;

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

bool SDLFrameRecord::Op::operator==(const Op& other) const {
  if (fill != other.fill || !SameRect(area, other.area)) return false;
  // Stamps are never shared between surfaces, so an equal one names the same source in the same state.
  return fill ? pixel == other.pixel : stamp == other.stamp && x == other.x && y == other.y;
}

SDLFrameRecord::SDLFrameRecord(SDL_Surface* screen) : m_screen(screen) {}

SDLFrameRecord::~SDLFrameRecord() {
  if (m_holding) ReleaseSources();
}

RECT SDLFrameRecord::Whole() const {
  return RECT{0, 0, m_screen->w, m_screen->h};
}

RECT SDLFrameRecord::BoxOf(const Op& op) const {
  if (op.fill) return RECT{op.area.x, op.area.y, op.area.x + op.area.w, op.area.y + op.area.h};
  // SDL clips the source rectangle to the source and moves the destination with it: what it writes
  // lies inside the source rectangle's size placed at the destination.
  return plat::d3d8::RectIntersection(RECT{op.x, op.y, op.x + op.area.w, op.y + op.area.h}, Whole());
}

int SDLFrameRecord::Fill(const SDL_Rect* area, uint32_t pixel) {
  Op op;
  op.fill = true;
  op.pixel = pixel;
  const RECT box = area ? plat::d3d8::RectIntersection(
                              RECT{area->x, area->y, area->x + area->w, area->y + area->h}, Whole())
                        : Whole();
  if (plat::d3d8::RectEmpty(box)) return 0;
  op.area = SDL_Rect{static_cast<Sint16>(box.left), static_cast<Sint16>(box.top),
                     static_cast<Uint16>(box.right - box.left), static_cast<Uint16>(box.bottom - box.top)};
  // Only a frame that begins by covering the whole screen is held: one that builds on the last frame
  // may leave other pixels drawn twice than drawn once (blends add up).
  if (m_known && m_frame.empty() && plat::d3d8::RectsEqual(box, Whole())) m_holding = m_lastKnown;
  return Record(op);
}

int SDLFrameRecord::Blit(SDLSurface& source, const SDL_Rect* sourceRect, const SDL_Rect* destinationRect) {
  SDL_Surface* from = source.GetSDLSurface();
  if (!from) return -1;
  // The screen onto itself reads what may be held: drawn at once, and no longer comparable.
  if (from == m_screen) {
    Forfeit();
    SDL_Rect s =
        sourceRect ? *sourceRect : SDL_Rect{0, 0, static_cast<Uint16>(from->w), static_cast<Uint16>(from->h)};
    SDL_Rect d = destinationRect ? *destinationRect : SDL_Rect{0, 0, 0, 0};
    return SDL_UpperBlit(from, &s, m_screen, &d);
  }
  // SDL refuses a locked surface and draws nothing.
  if (from->locked || m_screen->locked) return -1;
  Op op;
  op.area =
      sourceRect ? *sourceRect : SDL_Rect{0, 0, static_cast<Uint16>(from->w), static_cast<Uint16>(from->h)};
  op.source = &source;
  op.stamp = source.GetStamp();
  if (destinationRect) {
    op.x = destinationRect->x;
    op.y = destinationRect->y;
  }
  return Record(op);
}

int SDLFrameRecord::Record(const Op& op) {
  // A caller that draws without presenting would grow the record without end.
  if (m_known && m_frame.size() == kMostOps) Forfeit();
  if (m_known) m_frame.push_back(op);
  if (!m_holding) return Run(op);
  if (!op.fill) op.source->SetHeldBy(this);
  return 0;
}

int SDLFrameRecord::Run(const Op& op) const {
  SDL_Rect area = op.area;
  if (op.fill) return SDL_FillRect(m_screen, &area, op.pixel);
  SDL_Rect destination{op.x, op.y, 0, 0};
  // Through the source's blit twin, which draws what its plain blit draws, only faster.
  SDL_Surface* from = op.source->BlitSourceFor(*m_screen);
  const int result = SDL_UpperBlit(from, &area, m_screen, &destination);
  if (result == 0 && destination.w > 0 && destination.h > 0) op.source->Blitted(from);
  return result;
}

void SDLFrameRecord::ReleaseSources() {
  for (const Op& op : m_frame) {
    if (!op.fill) op.source->SetHeldBy(nullptr);
  }
}

void SDLFrameRecord::RunHeld() {
  if (!m_holding) return;
  m_holding = false;
  ReleaseSources();
  for (const Op& op : m_frame) Run(op);
}

void SDLFrameRecord::Settle() {
  RunHeld();
}

void SDLFrameRecord::Forfeit() {
  RunHeld();
  m_known = false;
  m_frame.clear();
}

void SDLFrameRecord::SourceChanging(const SDLSurface& source) {
  if (!m_holding) return;
  if (std::any_of(m_frame.begin(), m_frame.end(), [&](const Op& op) { return op.source == &source; }))
    RunHeld();
}

RECT SDLFrameRecord::EndFrame(bool& compared) {
  RECT changed = Whole();
  compared = m_holding;
  if (m_holding) {
    ReleaseSources();
    // Outside the box every op met the same pixels as in the last frame and drew the same ones.
    changed = plat::d3d8::ChangedBox(m_last, m_frame, [this](const Op& op) { return BoxOf(op); });
    if (!plat::d3d8::RectEmpty(changed)) {
      SDL_Rect clip{static_cast<Sint16>(changed.left), static_cast<Sint16>(changed.top),
                    static_cast<Uint16>(changed.right - changed.left),
                    static_cast<Uint16>(changed.bottom - changed.top)};
      SDL_SetClipRect(m_screen, &clip);
      for (const Op& op : m_frame) Run(op);
      SDL_SetClipRect(m_screen, nullptr);
    }
  }
  m_last.swap(m_frame);
  m_lastKnown = m_known;
  m_frame.clear();
  m_known = true;
  m_holding = false;
  return changed;
}

}  // namespace Qel
