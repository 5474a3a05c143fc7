// Builds a sprite's animations from what a sprite file yielded.
#pragma once

#include <memory>
#include <string>

namespace Qel {

class ByteAccount;
class Sprite;
class TimeSource;
struct SpriteData;

// One animation per record, each with one frame track under id 0 in the layer, added to the sprite under
// its position as id. into receives them when given, else a new sprite does. Frames share the data's
// surfaces.
std::shared_ptr<Sprite> BuildSprite(const SpriteData& data, int layer, TimeSource* clock, bool useFrameTime,
                                    std::shared_ptr<Sprite> into);
// BuildSprite, and dataOut (when given) a copy of data, when what the build holds is first charged to
// the account of built sprites; the sprite keeps the charge until it goes. Null, with why saying why,
// when the account has no room for the build (nothing is made then) or memory cannot be had for it:
// each file within its own limits, a screen of many builds could still hold gigabytes, and its caller
// refuses the file.
std::shared_ptr<Sprite> TryBuildSprite(const SpriteData& data, int layer, TimeSource* clock,
                                       bool useFrameTime, std::shared_ptr<Sprite> into, SpriteData* dataOut,
                                       std::string& why);
// What all the sprites built by TryBuildSprite hold together, within kMaxBuiltSpriteBytes.
ByteAccount& BuiltSpriteAccount();

}  // namespace Qel
