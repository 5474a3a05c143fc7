// A whole sprite file to write: its version, default frame duration, animations and image table.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "fixture-content/SpriteFileAnimation.h"
#include "fixture-content/SpriteFileImage.h"

namespace fixture {

struct SpriteFile {
  int32_t m_version = 7;
  int16_t m_defaultDuration = 100;
  std::vector<SpriteFileAnimation> m_animations;
  std::vector<SpriteFileImage> m_images;
  // Counts to store other than the true ones: animations, images, and (below version 7) image sets.
  std::optional<int16_t> m_animationCountField;
  std::optional<int16_t> m_imageCountField;
  std::optional<int16_t> m_setCountField;

  // One animation that shows each image in turn, a frame each.
  static SpriteFile ShowingInTurn(std::vector<SpriteFileImage> images) {
    SpriteFile file;
    SpriteFileAnimation animation;
    for (size_t i = 0; i < images.size(); ++i) {
      SpriteFileFrame frame;
      frame.m_image = static_cast<int16_t>(i + 1);
      animation.m_frames.push_back(frame);
    }
    file.m_animations = {animation};
    file.m_images = std::move(images);
    return file;
  }
};

}  // namespace fixture
