// Guards for the C library's directory streams and text converters, closed however a call leaves.
#pragma once

#include <dirent.h>
#include <iconv.h>

#include <memory>

namespace plat::win::detail {

struct DirClose {
  void operator()(DIR* dir) const { closedir(dir); }
};
// A directory stream from opendir or fdopendir; null when the open failed.
using UniqueDir = std::unique_ptr<DIR, DirClose>;

// A text converter from iconv_open, which tells a failed open by (iconv_t)-1 rather than null, so a
// unique_ptr's null test would take it for an open one.
class UniqueIconv {
public:
  UniqueIconv(const char* to, const char* from) : m_converter(iconv_open(to, from)) {}
  ~UniqueIconv() {
    if (IsOpen()) iconv_close(m_converter);
  }
  UniqueIconv(const UniqueIconv&) = delete;
  UniqueIconv& operator=(const UniqueIconv&) = delete;

  bool IsOpen() const { return m_converter != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return m_converter; }

private:
  iconv_t m_converter;
};

}  // namespace plat::win::detail
