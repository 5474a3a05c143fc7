// The process-wide registry of stored-image palettes by id, and the reader of a palette block.
#pragma once

#include <cstdint>

class SquishFile;

namespace Qel {

class Palette;

// The registered palettes together hold no more colours than this: far beyond the few palettes of the
// game's older sprites, and far below what blocks read from a member's stream could claim. A palette
// stays registered after the last header lets it go, since a later block may name it by id alone; the
// next registration purges it, before it asks for room, so palettes of sprites read and freed one after
// another never add up.
inline constexpr uint64_t kMaxRegisteredPaletteBytes = 16u << 20;

// The registered palette with that id, with one more reference; null when there is none.
Palette* FindPalette(uint32_t id);
// The palette of these colours: an existing one of the same colour sum (one more reference), or a new
// one with no reference yet. Unreferenced palettes are purged first. Null when it cannot be made or
// would take the registered palettes past kMaxRegisteredPaletteBytes.
Palette* RegisterPalette(uint32_t count, const uint32_t* colors);
// Bytes of colours the registered palettes hold together, those no header holds any more among them
// until the next registration purges them.
uint64_t GetRegisteredPaletteBytes();
// Reads a palette block (u32 id, u32 entry count, the entries). Null when the block cannot be read,
// holds no entries for an unknown id, or counts more entries than the file holds. Entries of an unknown
// id are read only up to maxEntries (how many the image's depth can index): a block counting more is
// refused before anything is allocated, as is one that memory or the registry has no room for. A
// known id's entries are passed over, whatever their count.
Palette* ReadPalette(SquishFile& file, uint32_t maxEntries);

}  // namespace Qel
