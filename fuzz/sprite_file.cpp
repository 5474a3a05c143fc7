// Fuzzes the sprite reader: the bytes are read by the stream loader (images decompressed at once, then
// again under a low limit of held images) and by the sprite loader (images kept compressed, tiled beyond
// 128 x 128); every image is drawn onto the back buffer of a dummy SDL screen, and every animation is
// played and ticked. An input that is a zip archive holds the file as its member Fuzz.qela, read both
// ways through the member's stream, as the game reads its archived sprites: a few bytes of the archive
// can inflate to a member a thousand times longer, whose counts and lengths must still be bounded by
// what a sprite can need (fuzz/sprite_file.options holds the fuzzer to a low malloc limit).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzDevice.h"
#include "core/IResourceFile.h"
#include "core/MemStream.h"
#include "core/MemoryBlock.h"
#include "core/Periodical.h"
#include "core/PixelFormat.h"
#include "core/ResourceAddress.h"
#include "core/ResourceManager.h"
#include "core/ResourceZipfile.h"
#include "graphics/animations/Animation.h"
#include "graphics/display/SDLDisplayDevice.h"
#include "graphics/sprites/LoadSpriteFromStream.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteData.h"
#include "graphics/sprites/SpriteFileReader.h"
#include "graphics/sprites/SpriteLoader.h"
#include "graphics/surfaces/DrawingSurface.h"
#include "graphics/surfaces/ImageCharge.h"
#include "graphics/surfaces/MaxSurfaceSize.h"

namespace {

constexpr uint32_t kName = 0x5157;
constexpr uint64_t kLowHeldLimit = 256u << 10;

std::shared_ptr<Qel::MemStream> StreamOver(const uint8_t* data, size_t size) {
  auto block = std::make_shared<Qel::MemoryBlock>();
  if (!block->Allocate(static_cast<uint32_t>(size))) return nullptr;
  if (size) std::memcpy(block->GetData(), data, size);
  auto stream = std::make_shared<Qel::MemStream>();
  stream->SetMemoryBlock(block);
  return stream;
}

// The one sprite resource: whatever bytes the current input holds.
class InputDatabase : public Qel::IResourceFile {
public:
  void Load(uint32_t, uint32_t, std::shared_ptr<Qel::IMemoryBlock>&) override {}
  void OpenStream(uint32_t nameHash, uint32_t type, std::shared_ptr<Qel::Stream>& out) override {
    if (nameHash == kName && type == Qel::kTypeSprite) out = StreamOver(m_data, m_size);
  }
  const uint8_t* m_data = nullptr;
  size_t m_size = 0;
};

struct Stage {
  Stage() {
    ready = fuzzinput::OpenDummyDevice(device, 800, 600, Qel::kPixelFormatR5G6B5);
    Qel::ResourceManager::GetInstance()->AddResourceFile(database, 0);
  }

  Qel::SDLDisplayDevice device;
  std::shared_ptr<InputDatabase> database = std::make_shared<InputDatabase>();
  Qel::SpriteLoader loader;
  bool ready = false;
};

void Exercise(Stage& stage, Qel::Sprite* sprite, const Qel::SpriteData& data) {
  Qel::DrawingSurface* back = stage.device.GetBackBuffer();
  for (const auto& image : data.m_images) {
    if (image.m_surface) image.m_surface->BlitTo(back, image.m_offset + Qel::Point2(300, 200));
  }
  if (sprite == nullptr) return;
  const int count = sprite->GetAnimationCount();
  for (uint32_t id = 0; id < static_cast<uint32_t>(count) && id < 64; ++id) {
    sprite->PlayAnimation(id, static_cast<int>(id % 3));
    for (int tick = 0; tick < 3; ++tick) Qel::Periodical::UpdateAll();
    sprite->Render(*back, Qel::Box3(-400, -300, 0, 400, 300, 0), Qel::Point2(400, 300));
  }
}

// Which images of a file were made.
std::vector<bool> Made(const Qel::SpriteData& data) {
  std::vector<bool> made;
  for (const auto& image : data.m_images) made.push_back(image.m_surface != nullptr);
  return made;
}

// The member Fuzz.qela of the archive, read decoded at load and kept compressed.
void ReadMember(Stage& stage, const uint8_t* data, size_t size) {
  Qel::ResourceZipfile zip;
  const std::shared_ptr<Qel::MemStream> archive = StreamOver(data, size);
  if (!archive || !zip.OpenArchive(archive)) return;
  for (const bool keepCompressed : {false, true}) {
    std::shared_ptr<Qel::Stream> member;
    zip.OpenStream(Qel::NameHash("Fuzz"), Qel::kTypeSprite, member);
    if (!member) return;
    Qel::SpriteData read;
    if (!keepCompressed) {
      auto sprite =
          Qel::LoadSpriteFromStream(*member, &stage.device, 0, nullptr, false, &read, "sprite member");
      Exercise(stage, sprite.get(), read);
      continue;
    }
    Qel::SpriteFileReader reader(*member, &stage.device, true, "sprite member");
    if (reader.Read(read)) Exercise(stage, nullptr, read);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  static Stage stage;
  if (!stage.ready) return 0;
  if (size >= 4 && std::memcmp(data, "PK\x03\x04", 4) == 0) {
    ReadMember(stage, data, size);
    return 0;
  }

  Qel::SetMaxSurfaceSize(0, 0);
  std::vector<bool> made;
  if (auto stream = StreamOver(data, size)) {
    Qel::SpriteData read;
    auto sprite = Qel::LoadSpriteFromStream(*stream, &stage.device, 0, nullptr, false, &read, "sprite input");
    Exercise(stage, sprite.get(), read);
    made = Made(read);
  }

  // Under a limit that a few kilobytes of records can pass, the reader reads the records to their ends
  // before it makes any image: it then makes the images the reading above made, or none, and the limit
  // holds.
  Qel::SetHeldImageBytesLimitForTesting(kLowHeldLimit);
  if (auto stream = StreamOver(data, size)) {
    Qel::SpriteData read;
    auto sprite = Qel::LoadSpriteFromStream(*stream, &stage.device, 0, nullptr, false, &read, "sprite input");
    const std::vector<bool> limited = Made(read);
    const bool none = std::find(limited.begin(), limited.end(), true) == limited.end();
    if (Qel::GetHeldImageBytes() > kLowHeldLimit || !(limited == made || none)) std::abort();
  }
  Qel::SetHeldImageBytesLimitForTesting(0);

  Qel::SetMaxSurfaceSize(128, 128);
  stage.database->m_data = data;
  stage.database->m_size = size;
  {
    Qel::SpriteData read;
    auto sprite = stage.loader.LoadSprite(kName, &stage.device, 0, nullptr, false, true, nullptr, &read);
    Exercise(stage, sprite.get(), read);
  }
  // Nothing of this input is left in use: the cache must let it go.
  stage.loader.Update();
  Qel::Periodical::UpdateAll();
  return stage.loader.GetCacheSize() == 0 ? 0 : (std::abort(), 0);
}
