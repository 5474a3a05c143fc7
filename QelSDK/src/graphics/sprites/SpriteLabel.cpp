// The words that name a sprite file.
#include "graphics/sprites/SpriteLabel.h"

#include <cstdio>

#include "platform/win/kernel/Path.h"

namespace Qel {

std::string SpriteLabel(uint32_t nameHash, const char* name, const std::string& where) {
  // Eight hex digits plus the terminating null, so snprintf never truncates the hash.
  char hash[9];
  // Zero-padded upper-case hex: a hash of 0x1A2B prints as 00001A2B.
  std::snprintf(hash, sizeof hash, "%08X", nameHash);
  std::string label =
      name ? std::string("sprite '") + name + "' (" + hash + ")" : std::string("sprite ") + hash;
  // An empty where leaves the label without the " in ..." part.
  if (!where.empty()) label += " in " + plat::win::LinuxPathAsWritten(where.c_str());
  return label;
}

}  // namespace Qel
