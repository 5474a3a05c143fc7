// The process-wide account of the bytes that sprite images hold, and the charges made against it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ByteCharge.h"

namespace Qel {

class DrawingSurface;

// Bytes charged to the account of held images before an image's bytes are allocated: its pixels once
// decoded, its compressed bytes while it is kept compressed. They are given back when the charge goes,
// which is when the image's bytes go, so that what one screen leaves behind is free for the next.
class ImageCharge : public ByteCharge {
public:
  ImageCharge();
};

// What all charges hold together now.
uint64_t GetHeldImageBytes();
// The most they may hold: kMaxHeldImageBytes unless a test set less.
uint64_t GetHeldImageBytesLimit();
// Lets a test reach the limit with small images; 0 restores kMaxHeldImageBytes.
void SetHeldImageBytesLimitForTesting(uint64_t limit);
// Whether a charge of bytes would be taken now. Another charge may come between the answer and a Take:
// a reader asks this to refuse early what a Take would refuse later, and still takes each charge.
bool HeldImagesHaveRoomFor(uint64_t bytes);
// Why a charge was refused, for the warnings: "the images held together would pass 256 MiB".
std::string HeldImagesPastLimit();

// Shares the surface (which may be null) the way out.reset(surface) would, and keeps the charge until
// the last owner lets the surface go.
std::shared_ptr<DrawingSurface> HoldCharged(DrawingSurface* surface, ImageCharge charge);

}  // namespace Qel
