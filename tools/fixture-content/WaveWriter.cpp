// WAV files and tones.
#include "fixture-content/WaveWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fixture-content/ByteAppend.h"

namespace fixture {

std::string WriteWave(const std::vector<int16_t>& samples, int32_t sampleRate) {
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  // The RIFF size counts everything after its own field: 4 bytes for "WAVE", 8 and 16 for the fmt
  // chunk, 8 for the data header, then the samples.
  AppendLE32(out, 4 + 8 + 16 + 8 + dataBytes);
  out += "WAVEfmt ";
  AppendLE32(out, 16);
  AppendLE16(out, 1);  // PCM
  AppendLE16(out, 1);  // mono
  AppendLE32(out, static_cast<uint32_t>(sampleRate));
  // The byte rate and the block align of 2 follow from 16-bit mono, which takes 2 bytes a frame.
  AppendLE32(out, static_cast<uint32_t>(sampleRate) * 2);
  AppendLE16(out, 2);
  AppendLE16(out, 16);
  out += "data";
  AppendLE32(out, dataBytes);
  for (const int16_t sample : samples) AppendLE16(out, static_cast<uint16_t>(sample));
  return out;
}

int32_t SampleFrames(int32_t milliseconds, int32_t sampleRate) {
  // Widened so that milliseconds times rate cannot overflow. The result truncates, so 250 ms at
  // 22050 Hz gives 5512 frames.
  return static_cast<int32_t>(static_cast<int64_t>(milliseconds) * sampleRate / 1000);
}

std::vector<int16_t> Tone(int32_t milliseconds, double frequency, bool loopable, int32_t sampleRate) {
  const int32_t frames = SampleFrames(milliseconds, sampleRate);
  if (loopable && frames > 0) {
    // A whole number of periods in the loop.
    const double periods = std::max(1.0, std::round(frequency * frames / sampleRate));
    // For example, 4000 ms at 22050 Hz is 88200 frames. 440.3 Hz gives 1761.2 periods, which
    // rounds to 1761, so the tone becomes 440.25 Hz.
    frequency = periods * sampleRate / frames;
  }
  // Tones that do not loop ramp in and out over sampleRate / 200 frames (5 ms), or over half the
  // tone if it is shorter. Loops keep full gain to the ends.
  const int32_t fade = loopable ? 0 : std::min(frames / 2, sampleRate / 200);
  std::vector<int16_t> samples(static_cast<size_t>(std::max(frames, 0)));
  for (int32_t i = 0; i < frames; ++i) {
    double gain = 0.3;
    if (fade > 0)
      gain *= std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(frames - 1 - i) / fade});
    const double value = gain * std::sin(2.0 * std::numbers::pi * frequency * i / sampleRate);
    samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(value * 32767.0));
  }
  return samples;
}

double ToneFrequency(const std::string& name) {
  uint32_t hash = 2166136261u;
  // hash % 25 picks 0 to 24 semitones above 220 Hz, so every tone lies between 220 and 880 Hz.
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  // Two octaves in semitones.
  return 220.0 * std::pow(2.0, static_cast<double>(hash % 25) / 12.0);
}

}  // namespace fixture
