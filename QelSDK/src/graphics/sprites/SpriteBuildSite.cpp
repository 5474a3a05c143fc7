// What the sprites built meanwhile are built for.
#include "graphics/sprites/SpriteBuildSite.h"

#include <utility>

namespace Qel {
namespace {

thread_local SpriteBuildSite* tInnermost = nullptr;

}  // namespace

SpriteBuildSite::SpriteBuildSite(std::function<std::string()> describe)
    : m_describe(std::move(describe)), m_outer(tInnermost) {
  tInnermost = this;
}

SpriteBuildSite::~SpriteBuildSite() {
  tInnermost = m_outer;
}

std::string SpriteBuildSite::Describe() {
  return tInnermost && tInnermost->m_describe ? tInnermost->m_describe() : std::string();
}

}  // namespace Qel
