// Reads a sprite file from an open stream into a new sprite.
#include "graphics/sprites/LoadSpriteFromStream.h"

#include <string>

#include "core/Trace.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteBuilder.h"
#include "graphics/sprites/SpriteData.h"
#include "graphics/sprites/SpriteFileReader.h"

namespace Qel {

// Reads the file into local data with a SpriteFileReader, then hands that data to TryBuildSprite
// for a new sprite; a refusal at either step traces the label with the reader's or the builder's
// reason and answers null.
std::shared_ptr<Sprite> LoadSpriteFromStream(Stream& stream, DisplayDevice* device, int layer,
                                             TimeSource* clock, bool useFrameTime, SpriteData* dataOut,
                                             const std::string& label) {
  SpriteData data;
  SpriteFileReader reader(stream, device, false, label);
  if (!reader.Read(data)) {
    Trace("ERROR: %s refused: %s\n", label.c_str(), reader.GetFailure().c_str());
    return nullptr;
  }
  std::string why;
  // No target sprite is passed, so a new one is made; dataOut is filled only when the build
  // succeeds.
  std::shared_ptr<Sprite> sprite = TryBuildSprite(data, layer, clock, useFrameTime, nullptr, dataOut, why);
  if (!sprite) Trace("ERROR: %s refused: %s\n", label.c_str(), why.c_str());
  return sprite;
}

}  // namespace Qel
