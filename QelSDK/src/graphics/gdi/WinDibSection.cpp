// A device-independent bitmap whose pixels the program reads and writes directly.
#include "graphics/gdi/WinDibSection.h"

#include <cstdlib>

namespace Qel {
namespace {

plat::gdi::BITMAP ReadBitmap(plat::gdi::HGDIOBJ handle) {
  plat::gdi::BITMAP bitmap{};
  // On a null handle or a failed GetObjectA a zeroed BITMAP is returned, which is how the size
  // getters give 0.
  if (!handle || plat::gdi::GetObjectA(handle, sizeof(bitmap), &bitmap) == 0) return plat::gdi::BITMAP{};
  return bitmap;
}

}  // namespace

bool WinDibSection::Create(plat::gdi::HDC dc, int width, int height, int bitsPerPixel) {
  plat::gdi::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(plat::gdi::BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height asks GDI for top-down rows; the abs makes 480 and -480 both give 480 rows
  // top-down.
  info.bmiHeader.biHeight = -std::abs(height);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<plat::gdi::WORD>(bitsPerPixel);
  info.bmiHeader.biCompression = plat::gdi::BI_RGB;
  void* bits = nullptr;
  plat::gdi::HBITMAP bitmap =
      plat::gdi::CreateDIBSection(dc, &info, plat::gdi::DIB_RGB_COLORS, &bits, nullptr, 0);
  // A failed creation hands Attach null, which deletes the bitmap held before and leaves this
  // object empty.
  Attach(bitmap);
  // Cleared when creation fails, so the pointer never outlives its bitmap.
  m_bits = bitmap ? bits : nullptr;
  return bitmap != nullptr;
}

int WinDibSection::GetWidth() const {
  return ReadBitmap(GetHandle()).bmWidth;
}

int WinDibSection::GetHeight() const {
  // abs keeps the height positive whichever sign GDI reports for the top-down rows.
  return std::abs(ReadBitmap(GetHandle()).bmHeight);
}

}  // namespace Qel
