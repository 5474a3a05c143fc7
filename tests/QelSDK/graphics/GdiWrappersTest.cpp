// The GDI wrappers: each owns its handle, and a context draws the display's shapes through them.
#include <gtest/gtest.h>

#include "graphics/gdi/WinBrush.h"
#include "graphics/gdi/WinDC.h"
#include "graphics/gdi/WinDibSection.h"
#include "graphics/gdi/WinGdiObject.h"
#include "graphics/gdi/WinPen.h"
#include "graphics/gdi/WinSelectGuard.h"

namespace {

// A handle counts as alive while GetObjectA still reports a size for it; once deleted it answers
// zero, which is how the tests see that a wrapper let its object go.
bool Alive(plat::gdi::HGDIOBJ object) {
  return plat::gdi::GetObjectA(object, 0, nullptr) != 0;
}

// A default WinDC holds no context, so each drawing call answers zero instead of drawing, and
// Delete on it still reports success.
TEST(GdiWrappers, AContextlessDcDrawsNothingAndAnswersZero) {
  Qel::WinDC dc;
  const plat::gdi::POINT points[] = {{0, 0}, {4, 4}, {0, 4}};
  const plat::gdi::RECT rect{0, 0, 2, 2};
  EXPECT_EQ(dc.Polyline(points, 3), 0);
  EXPECT_EQ(dc.Polygon(points, 3), 0);
  EXPECT_EQ(dc.Ellipse(0, 0, 4, 4), 0);
  EXPECT_EQ(dc.Rectangle(0, 0, 4, 4), 0);
  EXPECT_EQ(dc.FillRect(&rect, nullptr), 0);
  EXPECT_TRUE(dc.Delete());
}

TEST(GdiWrappers, ADibSectionReadsItsSizeBackAndIsDeletedWithItsHolder) {
  Qel::WinDC dc;
  // The memory context made here is what Create is given to make each section.
  ASSERT_TRUE(dc.CreateCompatible(nullptr));
  plat::gdi::HGDIOBJ first = nullptr;
  {
    Qel::WinDibSection dib;
    EXPECT_EQ(dib.GetWidth(), 0);
    EXPECT_EQ(dib.GetBits(), nullptr);
    ASSERT_TRUE(dib.Create(dc.GetHandle(), 7, 3, 32));
    EXPECT_EQ(dib.GetWidth(), 7);
    EXPECT_EQ(dib.GetHeight(), 3);
    EXPECT_NE(dib.GetBits(), nullptr);
    first = dib.GetHandle();
    // A negative height reads back as its magnitude, and making a new section deletes the bitmap
    // held before, so the handle kept in first no longer answers.
    ASSERT_TRUE(dib.Create(dc.GetHandle(), 2, -5, 32)) << "rows are top-down whatever the sign";
    EXPECT_FALSE(Alive(first)) << "the bitmap held before is deleted";
    EXPECT_EQ(dib.GetHeight(), 5);
    // A depth of 16 is refused, and the failed Create leaves the wrapper empty, with no handle and
    // no bits, rather than keeping the 2 x 5 bitmap.
    EXPECT_FALSE(dib.Create(dc.GetHandle(), 2, 2, 16));
    EXPECT_FALSE(dib.IsValid());
    EXPECT_EQ(dib.GetBits(), nullptr);
    ASSERT_TRUE(dib.Create(dc.GetHandle(), 1, 1, 32));
    first = dib.GetHandle();
  }
  // Leaving the scope destroyed the wrapper, which deleted the last bitmap it made.
  EXPECT_FALSE(Alive(first));
}

TEST(GdiWrappers, AttachDeletesTheHeldObjectAndDetachGivesItUp) {
  Qel::WinGdiObject holder;
  EXPECT_FALSE(holder.Delete());
  Qel::WinBrush brush;
  ASSERT_TRUE(brush.CreateSolid(0x0000FF));
  // Detach hands the handle out, so the brush will not delete it; from here the holder owns it.
  plat::gdi::HGDIOBJ first = brush.Detach();
  holder.Attach(first);
  Qel::WinPen pen;
  ASSERT_TRUE(pen.Create(plat::gdi::PS_SOLID, 2, 0));
  holder.Attach(pen.Detach());
  // DeleteObject fails on first because attaching the pen deleted the brush already held.
  EXPECT_FALSE(plat::gdi::DeleteObject(first)) << "attaching deleted it";
  EXPECT_TRUE(holder.Delete());
  EXPECT_FALSE(holder.IsValid());
}

TEST(GdiWrappers, TheSelectGuardPutsThePreviousObjectBack) {
  Qel::WinDC dc;
  ASSERT_TRUE(dc.CreateCompatible(nullptr));
  Qel::WinPen outer;
  Qel::WinPen inner;
  outer.Create(plat::gdi::PS_SOLID, 1, 0);
  inner.Create(plat::gdi::PS_SOLID, 1, 0);
  Qel::WinSelectGuard first(dc.GetHandle(), outer.GetHandle());
  ASSERT_TRUE(first.IsValid());
  {
    Qel::WinSelectGuard second(dc.GetHandle(), inner.GetHandle());
    EXPECT_EQ(second.GetPrevious(), outer.GetHandle());
  }
  // When second went out of scope it put outer back, so third finds outer selected, not inner.
  Qel::WinSelectGuard third(dc.GetHandle(), inner.GetHandle());
  EXPECT_EQ(third.GetPrevious(), outer.GetHandle());
  // With no context nothing is selected and the guard is not valid.
  Qel::WinSelectGuard refused(nullptr, inner.GetHandle());
  EXPECT_FALSE(refused.IsValid());
}

// The display's primitives: a zero-filled box, a pen and a brush, the shape, then the pixels.
TEST(GdiWrappers, ShapesDrawnThroughTheWrappersLandInTheDib) {
  Qel::WinDC dc;
  ASSERT_TRUE(dc.CreateCompatible(nullptr));
  Qel::WinDibSection dib;
  ASSERT_TRUE(dib.Create(dc.GetHandle(), 6, 4, 32));
  Qel::WinSelectGuard bitmap(dc.GetHandle(), dib.GetHandle());
  ASSERT_TRUE(bitmap.IsValid());
  Qel::WinPen pen;
  ASSERT_TRUE(pen.Create(plat::gdi::PS_SOLID, 1, 0x0000FF));
  Qel::WinBrush brush;
  ASSERT_TRUE(brush.CreateSolid(0x00FF00));
  // The section is 6 pixels wide at 4 bytes each, so (x, y) is pixels[y * 6 + x]: row 3, column 5
  // is index 23. Colours are given as 0x00BBGGRR and read back as 0x00RRGGBB, so the pen 0x0000FF
  // reads 0xFF0000.
  const auto* pixels = static_cast<const uint32_t*>(dib.GetBits());
  {
    Qel::WinSelectGuard usePen(dc.GetHandle(), pen.GetHandle());
    Qel::WinSelectGuard useBrush(dc.GetHandle(), brush.GetHandle());
    EXPECT_NE(dc.Rectangle(0, 0, 6, 4), 0);
  }
  EXPECT_EQ(pixels[0], 0xFF0000u);
  EXPECT_EQ(pixels[6 + 1], 0x00FF00u);
  const plat::gdi::RECT corner{4, 2, 6, 4};
  // FillRect takes its brush directly and leaves out the right and bottom edges, so {4, 2, 6, 4}
  // fills columns 4 and 5 of rows 2 and 3.
  EXPECT_EQ(dc.FillRect(&corner, brush.GetBrush()), 1);
  EXPECT_EQ(pixels[3 * 6 + 5], 0x00FF00u);
  const plat::gdi::POINT line[] = {{0, 3}, {3, 3}};
  {
    Qel::WinSelectGuard usePen(dc.GetHandle(), pen.GetHandle());
    EXPECT_NE(dc.Polyline(line, 2), 0);
    EXPECT_NE(dc.Ellipse(1, 1, 3, 3), 0);
    EXPECT_NE(dc.Polygon(line, 2), 0);
  }
}

}  // namespace
