// Little-endian fields appended to a file being written: the generator's one writer of record
// fields, over the engine's own, so that every file it makes stores its numbers the same way.
#pragma once

#include <cstdint>
#include <string>

#include "core/LittleEndian.h"

namespace fixture {

inline void AppendLE16(std::string& out, uint16_t value) {
  uint8_t bytes[2];
  Qel::WriteLE16(bytes, value);
  out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

inline void AppendLE32(std::string& out, uint32_t value) {
  uint8_t bytes[4];
  Qel::WriteLE32(bytes, value);
  out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

}  // namespace fixture
