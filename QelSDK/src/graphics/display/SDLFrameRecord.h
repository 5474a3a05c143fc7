// What the frame being made has drawn onto the SDL screen, and what the frame last shown drew.
//
// An idle game draws the same picture frame after frame, or one that moves in a corner of it. A frame
// that fills the whole screen first does not build on the last one, so its draws are held until it
// ends; there they are compared with the last frame's, and carried out only over the part of the screen
// that the draws that differ cover. The device hands the display only that part.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win/kernel/WinTypes.h"

namespace Qel {

class SDLSurface;

class SDLFrameRecord {
public:
  // The screen is not owned and outlives the record.
  explicit SDLFrameRecord(SDL_Surface* screen);
  // Lets go of the sources a held frame still names.
  ~SDLFrameRecord();
  SDLFrameRecord(const SDLFrameRecord&) = delete;
  SDLFrameRecord& operator=(const SDLFrameRecord&) = delete;

  // SDL_FillRect's and SDL_UpperBlit's results, carried out now or held (0 then: what would make SDL
  // refuse is checked first).
  int Fill(const SDL_Rect* area, uint32_t pixel);
  int Blit(SDLSurface& source, const SDL_Rect* sourceRect, const SDL_Rect* destinationRect);

  // Before the screen's pixels are read other than by this record: what is held is carried out.
  void Settle();
  // Before they may be written other than by this record: the frame can no longer be compared.
  void Forfeit();
  // Before a source's pixels change or it goes: a held draw of it is carried out while it still can be.
  void SourceChanging(const SDLSurface& source);

  // At the end of a frame: the part of the screen whose pixels may differ from those at the end of the
  // last frame, empty when none do; the whole screen when the frame could not be compared (compared is
  // false then). The next frame starts.
  plat::win::RECT EndFrame(bool& compared);

private:
  struct Op {
    bool fill = false;
    uint32_t pixel = 0;            // of a fill
    SDL_Rect area{0, 0, 0, 0};     // a fill's, clipped to the screen; a blit's source rectangle
    SDLSurface* source = nullptr;  // of a blit; dereferenced only while the frame holds it
    uint64_t stamp = 0;            // the source's content when the draw was asked for
    int16_t x = 0;
    int16_t y = 0;

    bool operator==(const Op& other) const;
  };

  // Frames of more ops are drawn as they come and not compared.
  static constexpr size_t kMostOps = 4096;

  int Record(const Op& op);
  int Run(const Op& op) const;
  void RunHeld();
  // Held sources are told no more about; the frame's ops are kept for comparison.
  void ReleaseSources();
  plat::win::RECT Whole() const;
  plat::win::RECT BoxOf(const Op& op) const;

  SDL_Surface* m_screen;
  // The ops of the last frame, valid only when m_lastKnown: the screen holds what they drew.
  std::vector<Op> m_last;
  bool m_lastKnown = false;
  // The ops of this frame, valid while m_known: every op of the frame so far.
  std::vector<Op> m_frame;
  bool m_known = true;
  // Every op of m_frame is held, none carried out yet.
  bool m_holding = false;
};

}  // namespace Qel
