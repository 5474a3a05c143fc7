// The sprite loader and its cache of parsed sprite files.
#include "graphics/sprites/SpriteLoader.h"

#include <cstdio>
#include <new>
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

namespace Qel {
namespace {

// "sprite 'name' (hash)", or "sprite hash" when the name is not known: the hash alone is what the
// databases index, the name what the content's author wrote.
std::string Label(uint32_t nameHash, const char* name) {
  char hash[9];
  std::snprintf(hash, sizeof hash, "%08X", nameHash);
  if (!name) return std::string("sprite ") + hash;
  return std::string("sprite '") + name + "' (" + hash + ")";
}

}  // namespace

std::shared_ptr<Sprite> SpriteLoader::LoadSprite(uint32_t nameHash, DisplayDevice* device, int layer,
                                                 TimeSource* clock, bool useFrameTime, bool keepCompressed,
                                                 std::shared_ptr<Sprite> into, SpriteData* dataOut,
                                                 const char* name) {
  auto cached = m_cache.find(nameHash);
  if (cached == m_cache.end()) {
    std::shared_ptr<Stream> stream;
    ResourceManager::GetInstance()->OpenStream(nameHash, kTypeSprite, stream);
    if (!stream) return nullptr;
    SpriteData data;
    const std::string label = Label(nameHash, name);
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
  // The file is read within its limits; building its sprite may still find no memory.
  try {
    const SpriteData& data = cached->second;
    std::shared_ptr<Sprite> sprite = BuildSprite(data, layer, clock, useFrameTime, std::move(into));
    if (dataOut) *dataOut = data;
    return sprite;
  } catch (const std::bad_alloc&) {
    Trace("ERROR: %s refused: there is not enough memory to build it\n", Label(nameHash, name).c_str());
    return nullptr;
  }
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
