// The rows a present hands the display: those changed since the last, in runs.
#include "graphics/display/ShownRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Qel::ShownRows;
using Runs = std::vector<ShownRows::Run>;

// Eight rows of three bytes, four bytes apart: the pitch's padding byte is never compared.
constexpr size_t kPitch = 4;
constexpr size_t kRowBytes = 3;
constexpr int kRows = 8;

std::vector<uint8_t> Frame(uint8_t fill) {
  return std::vector<uint8_t>(kPitch * kRows, fill);
}

TEST(ShownRows, GivesEveryRowFirstThenTheRunsThatChanged) {
  ShownRows shown;
  std::vector<uint8_t> frame = Frame(1);
  EXPECT_EQ(shown.Take(frame.data(), kPitch, kRowBytes, kRows), Runs({{0, 8}}));
  EXPECT_EQ(shown.Take(frame.data(), kPitch, kRowBytes, kRows), Runs());

  // Rows 2 and 3, the last byte of row 5 and row 7 change; row 6's padding alone does not count.
  frame[2 * kPitch] = 9;
  frame[3 * kPitch + 1] = 9;
  frame[5 * kPitch + 2] = 9;
  frame[6 * kPitch + 3] = 9;
  frame[7 * kPitch] = 9;
  EXPECT_EQ(shown.Take(frame.data(), kPitch, kRowBytes, kRows), Runs({{2, 2}, {5, 1}, {7, 1}}));
  EXPECT_EQ(shown.Take(frame.data(), kPitch, kRowBytes, kRows), Runs());

  // Changed back: what was shown last is what counts.
  frame[5 * kPitch + 2] = 1;
  EXPECT_EQ(shown.Take(frame.data(), kPitch, kRowBytes, kRows), Runs({{5, 1}}));
}

TEST(ShownRows, AnotherShapeShowsEveryRowAgain) {
  ShownRows shown;
  const std::vector<uint8_t> frame = Frame(1);
  shown.Take(frame.data(), kPitch, kRowBytes, kRows);
  EXPECT_EQ(shown.Take(frame.data(), kPitch, kRowBytes, kRows - 2), Runs({{0, 6}}));
  EXPECT_EQ(shown.Take(frame.data(), kPitch, kRowBytes - 1, kRows - 2), Runs({{0, 6}}));
  EXPECT_EQ(shown.Take(frame.data(), kPitch, kRowBytes - 1, kRows - 2), Runs());
  // Nothing to show gives nothing, and forgets nothing.
  EXPECT_EQ(shown.Take(nullptr, kPitch, kRowBytes - 1, kRows - 2), Runs());
  EXPECT_EQ(shown.Take(frame.data(), kPitch, kRowBytes - 1, 0), Runs());
  EXPECT_EQ(shown.Take(frame.data(), kPitch, kRowBytes - 1, kRows - 2), Runs());
}

}  // namespace
