// The content set's sprites.
#include "fixture-content/SpriteContent.h"

#include <algorithm>

namespace fixture {

namespace {

// FNV-1a over the name's bytes, then over the animation number's four bytes, low byte first, so
// the same name gives different hashes for animations 0 and 1.
uint32_t Hash(const std::string& text, int animation) {
  uint32_t hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  for (int i = 0; i < 4; ++i)
    hash = (hash ^ ((static_cast<uint32_t>(animation) >> (8 * i)) & 0xFF)) * 16777619u;
  // A final mix, so that neighbouring animation numbers differ in every channel.
  hash ^= hash >> 15;
  hash *= 0x2C1B3C6Du;
  hash ^= hash >> 12;
  return hash;
}

// The frame of each click area, cut at the picture's edges.
void DrawOutlines(const SpriteSpec& spec, uint32_t colour, SpriteFileImage& image) {
  // Full alpha over the contrasting colour from OutlineColour.
  const uint32_t argb = 0xFF000000u | OutlineColour(colour);
  for (const OutlineSpec& area : spec.m_outlines) {
    // Clipping bounds only the loops. The band tests below still use the unclipped area, so a side
    // that lies outside the picture draws no line. An area with zero or negative width or height
    // draws nothing.
    const int32_t left = std::max(area.m_x, 0);
    const int32_t top = std::max(area.m_y, 0);
    const int32_t right = std::min(area.m_x + area.m_width, spec.m_width);
    const int32_t bottom = std::min(area.m_y + area.m_height, spec.m_height);
    for (int32_t y = top; y < bottom; ++y) {
      // A row within the area's top or bottom kOutlineWidth rows is painted across its whole
      // width. Any other row paints only the kOutlineWidth columns at each side.
      const bool band = y < area.m_y + kOutlineWidth || y >= area.m_y + area.m_height - kOutlineWidth;
      for (int32_t x = left; x < right; ++x) {
        if (band || x < area.m_x + kOutlineWidth || x >= area.m_x + area.m_width - kOutlineWidth)
          image
              .m_pixels[static_cast<size_t>(y) * static_cast<size_t>(spec.m_width) + static_cast<size_t>(x)] =
              argb;
      }
    }
  }
}

// The insets of the animation, cut at the picture's edges.
void DrawInsets(const SpriteSpec& spec, const AnimationSpec& animation, SpriteFileImage& image) {
  // Each inset is filled solid in its own colour, with later insets drawn over earlier ones.
  for (const InsetSpec& inset : animation.m_insets) {
    const int32_t right = std::min(inset.m_x + inset.m_width, spec.m_width);
    const int32_t bottom = std::min(inset.m_y + inset.m_height, spec.m_height);
    for (int32_t y = std::max(inset.m_y, 0); y < bottom; ++y) {
      for (int32_t x = std::max(inset.m_x, 0); x < right; ++x)
        image.m_pixels[static_cast<size_t>(y) * static_cast<size_t>(spec.m_width) + static_cast<size_t>(x)] =
            0xFF000000u | inset.m_colour;
    }
  }
}

SpriteFileImage FrameImage(const SpriteSpec& spec, const AnimationSpec& animation, uint32_t colour,
                           int frame) {
  // This placement is stored with every frame: the sprite's origin moved by the animation's
  // offset.
  const int32_t x0 = spec.m_originX + animation.m_offsetX;
  const int32_t y0 = spec.m_originY + animation.m_offsetY;
  // A transparent sprite is all zero pixels, alpha included, with no insets, outlines or mark.
  if (spec.m_transparent) return SpriteFileImage::Solid(spec.m_width, spec.m_height, 0, x0, y0);
  SpriteFileImage image = SpriteFileImage::Solid(spec.m_width, spec.m_height, 0xFF000000u | colour, x0, y0);
  // The mark goes on top: the frame number stays readable where an area reaches the corner.
  DrawInsets(spec, animation, image);
  DrawOutlines(spec, colour, image);
  // The mark is kMarkCells cells of kMarkCell pixels in a row, inside a one-pixel kMarkOff border
  // at the top-left corner, clipped to the picture.
  const int32_t markWidth = std::min(spec.m_width, kMarkCells * kMarkCell + 2);
  const int32_t markHeight = std::min(spec.m_height, kMarkCell + 2);
  for (int32_t y = 0; y < markHeight; ++y) {
    for (int32_t x = 0; x < markWidth; ++x) {
      uint32_t rgb = kMarkOff;
      const bool inside = x >= 1 && y >= 1 && y <= kMarkCell && x <= kMarkCells * kMarkCell;
      // Cell i, counted from the left, shows bit i of the frame number. Frame 5, binary 101,
      // lights cells 0 and 2; bits from kMarkCells up do not show.
      if (inside && ((frame >> ((x - 1) / kMarkCell)) & 1)) rgb = kMarkOn;
      image.m_pixels[static_cast<size_t>(y) * static_cast<size_t>(spec.m_width) + static_cast<size_t>(x)] =
          0xFF000000u | rgb;
    }
  }
  return image;
}

}  // namespace

uint32_t AnimationColour(const std::string& sprite, int animation) {
  const uint32_t hash = Hash(sprite, animation);
  // The hash is cut into 5, 6 and 5 bits and shifted to the top of each channel. Red and blue run
  // from 0 to 248 and green from 0 to 252.
  uint32_t red = (hash & 0x1F) << 3;
  const uint32_t green = ((hash >> 5) & 0x3F) << 2;
  const uint32_t blue = ((hash >> 11) & 0x1F) << 3;
  // Away from the marks' black and white.
  if (red + green + blue < 0x60) red = 0x80;
  if (red + green + blue > 0x2A0) red = 0x40;
  return (red << 16) | (green << 8) | blue;
}

uint32_t OutlineColour(uint32_t pictureColour) {
  // Flipping each channel's top bit moves it by 128, so 0x102030 gives 0x90A0B0. Mid-grey 0x808080
  // gives 0x000000, whose sum 0 is below 0x60, so the result becomes 0x400000.
  uint32_t outline = (pictureColour ^ 0x808080u) & 0xFFFFFFu;
  const uint32_t red = outline >> 16, green = (outline >> 8) & 0xFF, blue = outline & 0xFF;
  // A picture near mid-grey would give an outline near black or white: its red moves instead.
  if (red + green + blue < 0x60 || red + green + blue > 0x2A0) outline ^= 0x400000u;
  return outline;
}

SpriteFile MakeSprite(const SpriteSpec& spec) {
  SpriteFile file;
  file.m_version = 7;
  file.m_defaultDuration = 100;
  for (size_t a = 0; a < spec.m_animations.size(); ++a) {
    const AnimationSpec& animationSpec = spec.m_animations[a];
    // The colour depends only on the sprite's name and animation index, so ManifestOf computes the
    // same value without drawing any image.
    const uint32_t colour = AnimationColour(spec.m_name, static_cast<int>(a));
    SpriteFileAnimation animation;
    animation.m_playMode = static_cast<int16_t>(animationSpec.m_end);
    animation.m_nextAnimation = animationSpec.m_next;
    for (int16_t f = 0; f < animationSpec.m_frames; ++f) {
      // Images of all animations go into one shared table in order. A frame's m_image is the
      // table's size after the push, which is a 1-based index.
      file.m_images.push_back(FrameImage(spec, animationSpec, colour, f));
      SpriteFileFrame frame;
      frame.m_image = static_cast<int16_t>(file.m_images.size());
      animation.m_frames.push_back(frame);
    }
    file.m_animations.push_back(std::move(animation));
  }
  return file;
}

ManifestSprite ManifestOf(const SpriteSpec& spec) {
  ManifestSprite sprite;
  sprite.m_width = spec.m_width;
  sprite.m_height = spec.m_height;
  sprite.m_originX = spec.m_originX;
  sprite.m_originY = spec.m_originY;
  sprite.m_transparent = spec.m_transparent;
  // Outlines and insets are listed only for sprites whose images draw them, matching FrameImage's
  // transparent case.
  if (!spec.m_transparent) sprite.m_outlines = spec.m_outlines;
  for (size_t a = 0; a < spec.m_animations.size(); ++a) {
    const AnimationSpec& animation = spec.m_animations[a];
    const uint32_t colour = AnimationColour(spec.m_name, static_cast<int>(a));
    ManifestAnimation entry{animation.m_frames, animation.m_end, animation.m_next, colour};
    entry.m_offsetX = animation.m_offsetX;
    entry.m_offsetY = animation.m_offsetY;
    entry.m_outlineColour = OutlineColour(colour);
    if (!spec.m_transparent) entry.m_insets = animation.m_insets;
    sprite.m_animations.push_back(entry);
  }
  return sprite;
}

}  // namespace fixture
