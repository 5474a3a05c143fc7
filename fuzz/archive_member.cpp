// Fuzzes the readers of member streams: the input is a zip archive, opened in memory as a database of
// the resource manager, and each of its sprite members is read as the sprite loader reads one (images
// kept compressed and not) and as the cursor reads one (straight from its stream), and each lip-sync
// member as a voice line reads its track. A member inflates to as much as a thousand times its archive
// bytes: a length or a count that a reader bounds only by the bytes left would hold a thousand times
// the input, which the options' memory limits catch.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "FuzzArchive.h"
#include "FuzzDevice.h"
#include "FuzzRequire.h"
#include "core/Periodical.h"
#include "core/PixelFormat.h"
#include "core/ResourceAddress.h"
#include "core/ResourceLimits.h"
#include "core/ResourceManager.h"
#include "core/ResourceZipfile.h"
#include "framework/sound/LipSyncTrack.h"
#include "graphics/display/SDLDisplayDevice.h"
#include "graphics/sprites/LoadSpriteFromStream.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteLoader.h"

using fuzzcheck::Require;

namespace {

// Real archives hold a few hundred members; this keeps one input's run short.
constexpr size_t kMaxMembers = 16;

struct Stage {
  Stage() { ready = fuzzinput::OpenDummyDevice(device, 800, 600, Qel::kPixelFormatR5G6B5); }

  Qel::SDLDisplayDevice device;
  Qel::SpriteLoader loader;
  bool ready = false;
};

std::shared_ptr<Qel::Stream> OpenMember(uint32_t hash, uint32_t type) {
  std::shared_ptr<Qel::Stream> stream;
  Qel::ResourceManager::GetInstance()->OpenStream(hash, type, stream);
  // No stream is handed out larger than its kind may be.
  if (stream) Require(stream->GetSize() <= Qel::MaxStreamedResourceSize(type));
  return stream;
}

void ReadSprite(Stage& stage, uint32_t hash) {
  for (const bool keepCompressed : {false, true}) {
    auto sprite =
        stage.loader.LoadSprite(hash, &stage.device, 0, nullptr, false, keepCompressed, nullptr, nullptr);
    sprite.reset();
    // Nothing of this member is left in use: the cache must let it go.
    stage.loader.Update();
    Require(stage.loader.GetCacheSize() == 0);
  }
  if (const std::shared_ptr<Qel::Stream> stream = OpenMember(hash, Qel::kTypeSprite)) {
    Qel::LoadSpriteFromStream(*stream, &stage.device, 0, nullptr, true, nullptr, "sprite member");
  }
  Qel::Periodical::UpdateAll();
}

void ReadTrack(uint32_t hash) {
  const std::shared_ptr<Qel::Stream> stream = OpenMember(hash, Qel::kTypeLipSync);
  if (!stream) return;
  LipSyncTrack track;
  const bool read = track.Read(*stream);
  Require(read != track.IsEmpty());
  // A track holds a byte for each entry its stream held, and no more entries than a spoken line needs.
  if (read)
    Require(track.GetShapeCount() <= stream->GetSize() && track.GetShapeCount() <= LipSyncTrack::kMaxEntries);
  for (const uint32_t position : {0u, 1000u, 0xFFFFFFFFu}) {
    const int shape = track.ShapeAt(position);
    Require(shape >= 0 && shape < LipSyncTrack::kShapeLimit);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  static Stage stage;
  if (!stage.ready) return 0;
  const std::shared_ptr<Qel::ResourceZipfile> zip = fuzzarchive::ArchiveOver(data, size);
  if (!zip) return 0;

  std::vector<std::pair<uint32_t, uint32_t>> addresses;
  zip->GetAddresses(addresses);
  Qel::ResourceManager* resources = Qel::ResourceManager::GetInstance();
  resources->AddResourceFile(zip, 0);
  for (size_t i = 0; i < addresses.size() && i < kMaxMembers; ++i) {
    const auto [type, hash] = addresses[i];
    if (type == Qel::kTypeSprite) ReadSprite(stage, hash);
    if (type == Qel::kTypeLipSync) ReadTrack(hash);
  }
  resources->RemoveResourceFile(zip);
  return 0;
}
