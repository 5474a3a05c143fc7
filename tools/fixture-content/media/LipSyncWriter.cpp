// Lip-sync tracks from loudness.
#include "fixture-content/media/LipSyncWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "fixture-content/ByteAppend.h"
#include "framework/sound/LipSyncTrack.h"

namespace fixture {

namespace {

// Windows quieter than this (root mean square, of full scale 32768) count as silence however quiet the
// loudest one is.
constexpr double kSilenceLevel = 200.0;

}  // namespace

// Splits the samples into windows of kLipSyncMsPerShape milliseconds, takes each window's root
// mean square, and turns it into one mouth shape scaled against the loudest window, with 0 for
// closed.
std::vector<uint8_t> LipSyncShapes(const std::vector<int16_t>& samples, int sampleRate) {
  // At least one sample per window, so a zero or tiny sample rate cannot stall the loop.
  const size_t window =
      std::max<size_t>(1, static_cast<size_t>(std::lround(sampleRate * kLipSyncMsPerShape / 1000.0)));
  std::vector<double> levels;
  for (size_t start = 0; start < samples.size(); start += window) {
    // The last window may be shorter, so its level divides by its own length.
    const size_t end = std::min(samples.size(), start + window);
    double sum = 0;
    for (size_t i = start; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    levels.push_back(std::sqrt(sum / static_cast<double>(end - start)));
  }
  // No samples still yields one closed shape.
  if (levels.empty()) return {0};
  const double loudest = *std::max_element(levels.begin(), levels.end());
  std::vector<uint8_t> shapes;
  shapes.reserve(levels.size());
  for (const double level : levels) {
    // A window under 200 or under a sixteenth of the loudest stays closed: with a loudest of 4800,
    // anything under 300 is closed.
    if (level < kSilenceLevel || level < loudest / 16) {
      shapes.push_back(0);
      continue;
    }
    const long open = std::lround(level / loudest * (kMouthShapeCount - 1));
    // The loudest window rounds to the widest shape; the clamp keeps a quiet but open window from
    // rounding down to the closed shape 0.
    shapes.push_back(static_cast<uint8_t>(std::clamp<long>(open, 1, kMouthShapeCount - 1)));
  }
  return shapes;
}

std::string WriteLipSyncTrack(const std::vector<uint8_t>& shapes, float msPerShape) {
  std::string out;
  // The header is the magic, the shape count and the float's raw bits, all little-endian, followed
  // by one byte per shape.
  AppendLE32(out, LipSyncTrack::kMagic);
  AppendLE32(out, static_cast<uint32_t>(shapes.size()));
  AppendLE32(out, std::bit_cast<uint32_t>(msPerShape));
  out.append(shapes.begin(), shapes.end());
  return out;
}

}  // namespace fixture
