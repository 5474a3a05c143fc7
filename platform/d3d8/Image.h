// The pixel storage behind every surface: rows in one format, and the marks of keyed pixels in
// formats that cannot store transparency themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d8/D3D8Types.h"

namespace plat::d3d8 {

class Image {
public:
  Image() = default;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  ~Image();

  // Storage for width × height pixels, all bits zero. outOfMemory is the code when the adapter
  // profile's memory would be exceeded; D3DERR_INVALIDCALL for a size of 0 or an unknown format.
  // The zeros are written only when a row is first reached, and not at all when WillOverwrite comes
  // first: most storage is loaded whole at once.
  // With storage given (at least StorageBytes long), the pixels are kept there instead, and the
  // storage is held until they are freed: images made together can share one block, one allocation
  // and one free in place of one each, and each is still an image of its own.
  HRESULT Allocate(UINT width, UINT height, D3DFORMAT format, HRESULT outOfMemory,
                   std::shared_ptr<uint8_t[]> storage = {});
  void Free();
  // The bytes Allocate keeps for an image of the size and format; 0 where it would refuse them.
  static size_t StorageBytes(UINT width, UINT height, D3DFORMAT format);
  // The caller writes every pixel of rect before anything reads one: when that is the whole image,
  // its zeros are never written.
  void WillOverwrite(const RECT& rect);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  D3DFORMAT Format() const { return m_format; }
  int BytesPerPixel() const { return m_bytes; }
  int Pitch() const { return m_pitch; }
  bool HasAlpha() const { return m_alpha; }
  size_t Size() const { return m_size; }
  uint8_t* Row(int y) { return Bits() + static_cast<size_t>(y) * m_pitch; }
  const uint8_t* Row(int y) const { return Bits() + static_cast<size_t>(y) * m_pitch; }

  // No other content of any image, now or before, has had this number: it is new with every
  // allocation and every Changed, so two draws of the same number drew the same pixels.
  uint64_t Version() const { return m_version; }
  // Called before the pixels or marks change other than by drawing onto a back buffer.
  void Changed();

  // Every pixel hides what it is drawn over: the format stores no alpha or every alpha is full, and no
  // pixel is marked. Worked out once for each version, which every change of a source makes new.
  bool Opaque() const;
  // Told by whoever has just written every pixel of this version and seen whether each alpha is full,
  // so that Opaque() need not read them all again.
  void KnowOpaque(bool everyAlphaFull);

  // The pixels as an opaque draw stores them on a target of the format: rows of Width() pixels, pitch
  // apart, made once for each version and format, so that a background kept in another format than
  // the back buffer's costs a copy of rows per draw rather than a conversion of every pixel. Null when
  // the image is not Opaque or no memory is left for the copy.
  const uint8_t* OpaqueRowsIn(D3DFORMAT format, int& pitch) const;

  // Test seam: the bytes of storage zeroed so far in this process.
  static size_t ZeroedBytesForTesting();

  // One byte per pixel, 1 where a keyed pixel was loaded into a format without alpha; empty while
  // no pixel is marked.
  bool HasMarks() const { return !m_marks.empty(); }
  const uint8_t* MarkRow(int y) const { return m_marks.data() + static_cast<size_t>(y) * m_width; }
  // The row of marks, made (all clear) when there were none.
  uint8_t* MarkRowForWriting(int y);
  // Clears the marks of a rectangle (the rectangle must lie inside).
  void ClearMarks(const RECT& rect);

  bool locked = false;

private:
  // The storage, its zeros written first if they are still owed.
  uint8_t* Bits() const;
  // Whether every pixel decodes to alpha 255, read row by row up to the first that does not.
  bool EveryAlphaFull() const;

  int m_width = 0;
  int m_height = 0;
  D3DFORMAT m_format = D3DFMT_UNKNOWN;
  int m_bytes = 0;
  int m_pitch = 0;
  bool m_alpha = false;
  // m_bits points into storage of its own or into a block shared with other images.
  uint8_t* m_bits = nullptr;
  std::unique_ptr<uint8_t[]> m_ownBits;
  std::shared_ptr<uint8_t[]> m_sharedBits;
  size_t m_size = 0;
  // The storage is new and no pixel of it has been written or read: it still owes its zeros.
  mutable bool m_zerosOwed = false;
  std::vector<uint8_t> m_marks;
  uint64_t m_version = 0;
  // The version whose pixels m_opaque describes; versions start at 1.
  mutable uint64_t m_opaqueVersion = 0;
  mutable bool m_opaque = false;
  // The last OpaqueRowsIn, for this version in this format.
  mutable std::unique_ptr<uint8_t[]> m_opaqueRows;
  mutable uint64_t m_opaqueRowsVersion = 0;
  mutable D3DFORMAT m_opaqueRowsFormat = D3DFMT_UNKNOWN;
  mutable int m_opaqueRowsPitch = 0;
  mutable size_t m_opaqueRowsCapacity = 0;
};

// Whether rect is non-empty and lies inside a surface of the size.
bool RectInside(const RECT& rect, int width, int height);
bool RectEmpty(const RECT& rect);
bool RectsEqual(const RECT& a, const RECT& b);
// The smallest rectangle holding both; an empty one adds nothing.
RECT RectUnion(const RECT& a, const RECT& b);
// Empty when they do not meet.
RECT RectIntersection(const RECT& a, const RECT& b);

}  // namespace plat::d3d8
