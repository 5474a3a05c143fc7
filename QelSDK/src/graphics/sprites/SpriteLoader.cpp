// The sprite loader and its cache of parsed sprite files.
#include "graphics/sprites/SpriteLoader.h"

#include <cstddef>
#include <new>
#include <string>
#include <string_view>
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
#include "platform/win/kernel/Path.h"

namespace Qel {

namespace {
// Room for a refusal's words that no load gives back, so that one made when memory has run out is
// still kept: far more than any reason.
constexpr size_t kRefusalRoom = 256;
}  // namespace

SpriteLoader::SpriteLoader() {
  m_refusal.reserve(kRefusalRoom);
}

std::shared_ptr<Sprite> SpriteLoader::LoadSprite(uint32_t nameHash, DisplayDevice* device, int layer,
                                                 TimeSource* clock, bool useFrameTime, bool keepCompressed,
                                                 std::shared_ptr<Sprite> into, SpriteData* dataOut,
                                                 const char* name) {
  m_refusal.clear();
  auto cached = m_cache.find(nameHash);
  if (cached == m_cache.end()) {
    std::shared_ptr<Stream> stream;
    // Where it lies is told by the open itself: a second open to name it would cost every load.
    std::string where;
    std::string refused;
    ResourceManager::GetInstance()->OpenStreamAndLocate(nameHash, kTypeSprite, name ? name : "", stream,
                                                        where, &refused);
    if (!stream) {
      // An archive that refused the member has said so, naming it.
      if (!refused.empty()) KeepRefusal(where, refused);
      return nullptr;
    }
    SpriteData data;
    const std::string label = SpriteLabel(nameHash, name, where);
    // Its records are read a field at a time.
    ReadAheadStream buffered(*stream);
    SpriteFileReader reader(buffered, device, keepCompressed, label);
    const bool read = reader.Read(data);
    stream.reset();
    if (!read) return Refuse(nameHash, name, where, reader.GetFailure());
    cached = m_cache.emplace(nameHash, std::move(data)).first;
  }
  std::string why;
  std::shared_ptr<Sprite> sprite =
      TryBuildSprite(cached->second, layer, clock, useFrameTime, std::move(into), dataOut, why);
  if (!sprite) {
    // Rare enough to ask the resources again where the cached file lies. The sprites built before
    // may hold what memory there was: the file goes unnamed rather than end the game.
    std::string where;
    try {
      where = ResourceManager::GetInstance()->GetResourceLocation(nameHash, kTypeSprite, name ? name : "");
    } catch (const std::bad_alloc&) {
      where.clear();
    }
    return Refuse(nameHash, name, where, why);
  }
  return sprite;
}

std::shared_ptr<Sprite> SpriteLoader::Refuse(uint32_t nameHash, const char* name, const std::string& where,
                                             std::string_view reason) {
  const int length = static_cast<int>(reason.size());
  try {
    Trace("ERROR: %s refused: %.*s\n", SpriteLabel(nameHash, name, where).c_str(), length, reason.data());
  } catch (const std::bad_alloc&) {
    Trace("ERROR: sprite %08X refused: %.*s\n", nameHash, length, reason.data());
  }
  KeepRefusal(where, reason);
  return nullptr;
}

void SpriteLoader::KeepRefusal(const std::string& where, std::string_view reason) {
  try {
    // The caller names the sprite already. A full path names the file where it lies on disk, which the
    // player can find: the settings' paths reach the engine in lower case, and the trace names them so.
    // A relative one stays as the trace has it, from the game's folder. Assigned, not moved, so that
    // the room kept stays.
    std::string path = plat::win::LinuxPathAsWritten(where.c_str());
    std::string onDisk;
    if (!path.empty() && path.front() == '/' && plat::win::ToLinuxPath(where.c_str(), onDisk)) path = onDisk;
    if (path.empty()) {
      m_refusal.assign(reason);
    } else {
      m_refusal.assign(path + " refused: " + std::string(reason));
    }
  } catch (const std::bad_alloc&) {
    m_refusal.assign(reason.substr(0, m_refusal.capacity()));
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
