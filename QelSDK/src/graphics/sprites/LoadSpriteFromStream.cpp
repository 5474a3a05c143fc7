// Reads a sprite file from an open stream into a new sprite.
#include "graphics/sprites/LoadSpriteFromStream.h"

#include "core/Trace.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteBuilder.h"
#include "graphics/sprites/SpriteData.h"
#include "graphics/sprites/SpriteFileReader.h"

namespace Qel {

std::shared_ptr<Sprite> LoadSpriteFromStream(Stream& stream, DisplayDevice* device, int layer,
                                             TimeSource* clock, bool useFrameTime, SpriteData* dataOut) {
  SpriteData data;
  SpriteFileReader reader(stream, device, false, "sprite stream");
  if (!reader.Read(data)) {
    Trace("ERROR: sprite stream refused: %s\n", reader.GetFailure().c_str());
    return nullptr;
  }
  std::shared_ptr<Sprite> sprite = BuildSprite(data, layer, clock, useFrameTime, nullptr);
  if (dataOut) *dataOut = data;
  return sprite;
}

}  // namespace Qel
