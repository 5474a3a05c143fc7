// The sprite loader and its cache of parsed sprite files.
#include "graphics/sprites/SpriteLoader.h"

#include <string>
#include <utility>

#include "core/ReadAheadStream.h"
#include "core/ResourceAddress.h"
#include "core/ResourceManager.h"
#include "core/Stream.h"
#include "core/Trace.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteBuilder.h"
#include "graphics/sprites/SpriteFileReader.h"
#include "graphics/sprites/SpriteLabel.h"

namespace Qel {
std::shared_ptr<Sprite> SpriteLoader::LoadSprite(uint32_t nameHash, DisplayDevice* device, int layer,
                                                 TimeSource* clock, bool useFrameTime, bool keepCompressed,
                                                 std::shared_ptr<Sprite> into, SpriteData* dataOut,
                                                 const char* name) {
  auto cached = m_cache.find(nameHash);
  if (cached == m_cache.end()) {
    std::shared_ptr<Stream> stream;
    // Where it lies is told by the open itself: a second open to name it would cost every load.
    std::string where;
    ResourceManager::GetInstance()->OpenStreamAndLocate(nameHash, kTypeSprite, name ? name : "", stream,
                                                        where);
    if (!stream) return nullptr;
    SpriteData data;
    const std::string label = SpriteLabel(nameHash, name, where);
    // Its records are read a field at a time.
    ReadAheadStream buffered(*stream);
    SpriteFileReader reader(buffered, device, keepCompressed, label);
    const bool read = reader.Read(data);
    stream.reset();
    if (!read) {
      Trace("ERROR: %s refused: %s\n", label.c_str(), reader.GetFailure().c_str());
      return nullptr;
    }
    cached = m_cache.emplace(nameHash, std::move(data)).first;
  }
  std::string why;
  std::shared_ptr<Sprite> sprite =
      TryBuildSprite(cached->second, layer, clock, useFrameTime, std::move(into), dataOut, why);
  if (!sprite) {
    // Rare enough to ask the resources again where the cached file lies.
    const std::string where =
        ResourceManager::GetInstance()->GetResourceLocation(nameHash, kTypeSprite, name ? name : "");
    Trace("ERROR: %s refused: %s\n", SpriteLabel(nameHash, name, where).c_str(), why.c_str());
  }
  return sprite;
}

int SpriteLoader::Update() {
  for (auto entry = m_cache.begin(); entry != m_cache.end();) {
    const auto& images = entry->second.m_images;
    // Held by the cache alone, or nothing to hold: no built sprite needs the entry. A file without
    // images, or whose first image could not be made, cannot tell, and goes as well.
    const bool unused = images.empty() || images.front().m_surface.use_count() <= 1;
    entry = unused ? m_cache.erase(entry) : std::next(entry);
  }
  return 0;
}

}  // namespace Qel
