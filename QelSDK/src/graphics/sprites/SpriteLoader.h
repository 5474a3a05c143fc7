// The sprite loader: builds sprites from sprite resources, each file parsed once while it is in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/Periodical.h"
#include "graphics/sprites/SpriteData.h"

namespace Qel {

class DisplayDevice;
class Sprite;
class TimeSource;

// A periodical: each update drops the cached files that no built sprite uses any more. Whether a sprite
// uses a file is told by its first image, which every sprite of that file shares with the cache.
class SpriteLoader : public Periodical {
public:
  SpriteLoader();
  ~SpriteLoader() override = default;

  // The sprite resource of the name hash, from the cache or read afresh, built into the given sprite
  // (null: a new one), its animations on the clock and each frame track in the layer. keepCompressed
  // keeps version-7 images compressed until first drawn; it counts only when the file is read. When
  // dataOut is given it receives a copy of the file's data. Null when the resource cannot be opened or
  // the file is refused (an "ERROR:" trace line says why); nothing is cached then. The name, when the
  // caller has it, names the file in the trace beside its hash.
  std::shared_ptr<Sprite> LoadSprite(uint32_t nameHash, DisplayDevice* device, int layer, TimeSource* clock,
                                     bool useFrameTime, bool keepCompressed, std::shared_ptr<Sprite> into,
                                     SpriteData* dataOut, const char* name = nullptr);

  // Why the last LoadSprite gave null though the file is there: where it lies on disk and why it was
  // refused, in the words of the refusal's trace line ("<file, or archive/member> refused: <why>"); empty
  // after a load that gave a sprite or found no file. For the message of a caller that cannot go on
  // without the sprite, with the trace off as much as on.
  const std::string& GetRefusal() const { return m_refusal; }

  // The pruning of the cache.
  int Update() override;

  bool IsCached(uint32_t nameHash) const { return m_cache.count(nameHash) != 0; }
  size_t GetCacheSize() const { return m_cache.size(); }

private:
  // Traces that the file at where (in the engine's path form; empty when unknown) was refused and why,
  // naming it, and keeps that for GetRefusal; null, for the load to return.
  std::shared_ptr<Sprite> Refuse(uint32_t nameHash, const char* name, const std::string& where,
                                 std::string_view reason);
  // Keeps it for GetRefusal alone, for a refusal already traced where it was made. Memory may have run
  // out: when the words cannot be had, the reason alone is kept, as much as the room kept for it holds.
  void KeepRefusal(const std::string& where, std::string_view reason);

  std::map<uint32_t, SpriteData> m_cache;
  std::string m_refusal;
};

}  // namespace Qel
