// What the sprites built meanwhile are built for, named in the words of a build that is refused.
#pragma once

#include <functional>
#include <string>

namespace Qel {

// Made by a reader that builds sprites for what it reads (an object file's headers) for as long as it
// reads; sites nest, and the innermost names the builds. Its words are asked for only when a build is
// refused, so that naming where its file lies costs nothing otherwise.
class SpriteBuildSite {
public:
  explicit SpriteBuildSite(std::function<std::string()> describe);
  ~SpriteBuildSite();
  SpriteBuildSite(const SpriteBuildSite&) = delete;
  SpriteBuildSite& operator=(const SpriteBuildSite&) = delete;

  // The innermost site's words ("object file universal/Title.qel\Title.txt"); empty outside any site.
  static std::string Describe();

private:
  std::function<std::string()> m_describe;
  SpriteBuildSite* m_outer;
};

}  // namespace Qel
